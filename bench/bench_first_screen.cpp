// How soon the game shows its title, and how much memory it holds while it
// waits at the title menu: the built game on a pseudo-terminal of 80x25,
// timed from its start until the title's last row has arrived.
#include <sys/types.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game_on_pty.hpp"

namespace {

using bench::Clock;

// The title screen's bottom row: forty asterisks a space apart.
std::string title_last_row() {
    std::string s = "*";
    for (int i = 1; i < 40; ++i) s += " *";
    return s;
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
    const auto start = Clock::now();
    const bench::PtyGame game = bench::start_on_pty();
    if (game.pid < 0) return r;
    std::string out;
    if (bench::read_until(game.master, out, "D O R M A K", start + std::chrono::seconds(5)) &&
        bench::read_until(game.master, out, title_last_row(), start + std::chrono::seconds(5))) {
        r.first_screen_ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        // Waiting at the menu, the sound device opened (or given up) meanwhile.
        bench::drain(game.master, 700);
        r.peak_kib = peak_kib(game.pid);
    }
    r.exit_code = bench::end_with_ctrl_c(game, 200);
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
