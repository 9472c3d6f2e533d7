// What the plain-lines game costs the processor when its answers are all
// waiting in a file: the whole road to the true ending (about 7.6 s of pauses)
// played by the built game from a file of answers, and its CPU time against
// the wall time it lasted. Input is read only when the game wants a key, so
// the lines waiting in the file must not wake a pause.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "posix/monotonic.hpp"
#include "shell/game.hpp"
#include "sim/sim_machine.hpp"
#include "sim/walks.hpp"
#include "story/story.hpp"

namespace {

// Every key the simulated game reads on the walk, one a line; a footer's key
// is an empty line (Enter).
std::string answers_of(std::string_view walk_keys) {
    dormak::sim::SimMachine m{std::string(walk_keys)};
    m.auto_footers = true;
    dormak::run_game(m, dormak::play_story);
    std::string lines;
    for (const char k : m.keys_read())
        lines += k == ' ' ? std::string("\n") : std::string(1, k) + "\n";
    return lines;
}

}  // namespace

int main() {
    std::string_view walk;
    for (const auto& w : dormak::sim::game_walks())
        if (std::string(w.name) == "presidency") walk = w.keys;
    if (walk.empty()) {
        std::fprintf(stderr, "bench_plain_cpu: no walk named presidency\n");
        return 2;
    }
    char path[] = "/tmp/dormak-plain-cpu-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return 2;
    close(fd);
    std::ofstream(path) << answers_of(walk);

    const std::int64_t wall0 = dormak::monotonic_ns();
    const pid_t pid = fork();
    if (pid == 0) {
        const int in = open(path, O_RDONLY);
        const int out = open("/dev/null", O_WRONLY);
        if (in < 0 || out < 0) _exit(127);
        dup2(in, STDIN_FILENO);
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        unsetenv("TERM");
        execl(DORMAK_BINARY, "dormak", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    const double wall = static_cast<double>(dormak::monotonic_ns() - wall0) / 1e9;
    unlink(path);
    const double cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
                       static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    const double percent = 100.0 * cpu / wall;
    const bool ended = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    std::printf(
        "plain lines from a file, the whole road: CPU %.2f %% of %.2f s (goal <= 2 %%), %s%s\n",
        percent, wall, ended ? "exit 0" : "did not end with 0",
        percent <= 2.0 && ended ? "" : "  ** over the goal **");
    return percent <= 2.0 && ended ? 0 : 1;
}
