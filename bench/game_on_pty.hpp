// The built game on a pseudo-terminal of 80x25, as the benchmarks run it:
// TERM=xterm-256color in the C.UTF-8 locale, with the caller's variables
// over them; what it writes read until a text arrives; ended by Ctrl-C.
#pragma once

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

struct PtyGame {
    pid_t pid = -1;  // -1 when it could not be started
    int master = -1;
};

// `env`: NAME=value entries set in the game's environment.
inline PtyGame start_on_pty(const std::vector<std::string>& env = {}) {
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    PtyGame g;
    g.pid = forkpty(&g.master, nullptr, nullptr, &ws);
    if (g.pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
        execl(DORMAK_BINARY, DORMAK_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    return g;
}

// Reads what the game writes into `out` until `until` has come (true), or
// the deadline has passed, or, with `quiet`, the game has written nothing
// for that long.
inline bool read_until(int fd, std::string& out, const std::string& until,
                       Clock::time_point deadline,
                       std::chrono::milliseconds quiet = std::chrono::milliseconds::max()) {
    while (out.find(until) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int n = poll(&p, 1, static_cast<int>(std::min(left, quiet).count()));
        if (n == 0 && quiet != std::chrono::milliseconds::max()) return false;
        if (n <= 0) continue;
        char buf[4096];
        const ssize_t got = read(fd, buf, sizeof buf);
        if (got <= 0) return false;
        out.append(buf, static_cast<std::size_t>(got));
    }
    return true;
}

// Reads and drops what the game writes for `ms`.
inline void drain(int fd, int ms) {
    std::string ignored;
    read_until(fd, ignored, "\x01never\x01", Clock::now() + std::chrono::milliseconds(ms));
}

// Ctrl-C, then `ms` for the game to end before it is killed; its exit code,
// 128 and the signal's number when a signal ended it.
inline int end_with_ctrl_c(const PtyGame& g, int ms) {
    const char ctrl_c = 3;
    if (write(g.master, &ctrl_c, 1) != 1) kill(g.pid, SIGTERM);
    drain(g.master, ms);
    int status = 0;
    if (waitpid(g.pid, &status, WNOHANG) == 0) {
        kill(g.pid, SIGKILL);
        waitpid(g.pid, &status, 0);
    }
    close(g.master);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace bench
