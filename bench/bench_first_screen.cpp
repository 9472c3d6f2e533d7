// How soon the game shows its title, and how much memory it holds while it
// waits at the title menu: the built game on a pseudo-terminal of 80x25,
// timed from its start until the title's last row has arrived.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The title screen's bottom row: forty asterisks a space apart.
std::string title_last_row() {
    std::string s = "*";
    for (int i = 1; i < 40; ++i) s += " *";
    return s;
}

// Reads from the terminal into `out` until `until` or the deadline.
bool read_until(int fd, std::string& out, const std::string& until, Clock::time_point deadline) {
    while (out.find(until) == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

void drain(int fd, int ms) {
    const auto until = Clock::now() + std::chrono::milliseconds(ms);
    std::string ignored;
    read_until(fd, ignored, "\x01never\x01", until);
}

long peak_kib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return -1;
}

struct Run {
    double first_screen_ms = -1;
    long peak_kib = -1;
    int exit_code = -1;
};

Run run_once() {
    Run r;
    winsize ws{};
    ws.ws_row = 25;
    ws.ws_col = 80;
    int master = -1;
    const auto start = Clock::now();
    const pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid < 0) return r;
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        execl(DORMAK_BINARY, DORMAK_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    std::string out;
    if (read_until(master, out, "D O R M A K", start + std::chrono::seconds(5)) &&
        read_until(master, out, title_last_row(), start + std::chrono::seconds(5))) {
        r.first_screen_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Waiting at the menu, the sound device opened (or given up) meanwhile.
        drain(master, 700);
        r.peak_kib = peak_kib(pid);
    }
    // Ctrl-C ends the game.
    const char ctrl_c = 3;
    if (write(master, &ctrl_c, 1) != 1) kill(pid, SIGTERM);
    drain(master, 200);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(master);
    return r;
}

}  // namespace

int main() {
    std::vector<double> times;
    long peak = 0;
    for (int i = 0; i < 7; ++i) {
        const Run r = run_once();
        if (r.first_screen_ms < 0) {
            std::printf("first screen: the title never arrived (exit code %d)\n", r.exit_code);
            return 1;
        }
        if (r.exit_code != 130)
            std::printf("note: Ctrl-C ended the game with code %d, not 130\n", r.exit_code);
        times.push_back(r.first_screen_ms);
        peak = std::max(peak, r.peak_kib);
    }
    std::sort(times.begin(), times.end());
    const double median = times[times.size() / 2];
    const double peak_mib = static_cast<double>(peak) / 1024.0;
    std::printf(
        "first screen: %.1f ms from start to the title, median of %zu runs, worst %.1f ms "
        "(goal <= 30 ms)%s\n",
        median, times.size(), times.back(), median <= 30 ? "" : "  ** over the goal **");
    std::printf("memory at the title menu: peak resident %.1f MiB (VmHWM, goal <= 16 MiB)%s\n",
                peak_mib, peak_mib <= 16 ? "" : "  ** over the goal **");
    return median <= 30 && peak_mib <= 16 ? 0 : 1;
}
