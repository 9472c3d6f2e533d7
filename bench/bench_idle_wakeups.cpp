// What the game costs while it waits for a key: the built game on a
// pseudo-terminal of 80x25, played to its first question; a second after the
// question's beep, every thread's context switches (voluntary and not, from
// /proc/<pid>/task/*/status) are counted over 10 seconds. Once with a paced
// sound device (a private PulseAudio on a null sink, recorded by parec as a
// card would play it), once with none. The goal is 0 for every thread.
#include <dirent.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "game_on_pty.hpp"
#include "speaker/private_pulse.hpp"

namespace {

using bench::Clock;
using namespace std::chrono_literals;

struct Thread {
    std::string name;
    long switches = 0;
};

// Every thread of the process: its name and its context switches so far.
std::map<int, Thread> threads_of(pid_t pid) {
    std::map<int, Thread> out;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* d = opendir(tasks.c_str());
    if (d == nullptr) return out;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        std::ifstream status(tasks + "/" + e->d_name + "/status");
        Thread t;
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("Name:", 0) == 0) t.name = line.substr(line.find_first_not_of(" \t", 5));
            if (line.find("ctxt_switches:") != std::string::npos)
                t.switches += std::atol(line.c_str() + line.find(':') + 1);
        }
        out[std::atoi(e->d_name)] = t;
    }
    closedir(d);
    return out;
}

// The game at its first question with this environment, and its threads'
// context switches over 10 s from a second after the question came; empty
// when the question never came.
std::vector<std::pair<Thread, long>> at_a_question(const std::vector<std::string>& env) {
    const bench::PtyGame game = bench::start_on_pty(env);
    if (game.pid < 0) return {};
    // The title, answer B; the street's pages, a space each once the game
    // has stopped writing (they have no pauses of their own), until the
    // question's prompt.
    std::string out;
    const auto deadline = Clock::now() + 30s;
    bool asked = false;
    for (char key = 'b'; !asked && Clock::now() < deadline; key = ' ') {
        asked = bench::read_until(game.master, out, "??? -", deadline, 700ms);
        if (!asked && write(game.master, &key, 1) != 1) break;
    }
    std::vector<std::pair<Thread, long>> figures;
    if (asked) {
        // The question's beep, and the second of silence after it.
        std::this_thread::sleep_for(1s);
        const auto before = threads_of(game.pid);
        std::this_thread::sleep_for(10s);
        const auto after = threads_of(game.pid);
        for (const auto& [tid, t] : after) {
            const auto b = before.find(tid);
            figures.push_back({t, t.switches - (b == before.end() ? 0 : b->second.switches)});
        }
    }
    bench::end_with_ctrl_c(game, 1000);
    return figures;
}

bool report(const char* what, const std::vector<std::pair<Thread, long>>& figures) {
    if (figures.empty()) {
        std::printf("wakeups at a question, %s: the question never came\n", what);
        return false;
    }
    bool ok = true;
    std::string each;
    for (const auto& [t, n] : figures) {
        each += (each.empty() ? "" : ", ") + t.name + " " + std::to_string(n);
        ok = ok && n == 0;
    }
    std::printf("wakeups at a question over 10 s, %s (goal 0 per thread): %zu threads: %s%s\n",
                what, figures.size(), each.c_str(), ok ? "" : "  ** over the goal **");
    return ok;
}

}  // namespace

int main() {
    char dir_template[] = "/tmp/dormak-wakeups.XXXXXX";
    const char* dir = mkdtemp(dir_template);
    if (dir == nullptr) return 1;
    bool ok = true;
    {
        dormak::private_pulse::Server server(dir);
        dormak::private_pulse::Recorder recorder(server, std::string(dir) + "/rec.raw");
        if (!server.up() || !recorder.recording()) {
            std::printf("wakeups at a question: the private PulseAudio did not start\n");
            ok = false;
        } else {
            ok = report("paced sound device", at_a_question(server.client_env())) && ok;
        }
    }
    const std::string no_card = std::string(dir) + "/no-card.conf";
    std::ofstream(no_card) << "pcm.!default { type hw card 31 }\n";
    ok = report("no sound device", at_a_question({"ALSA_CONFIG_PATH=" + no_card})) && ok;
    std::system((std::string("rm -rf ") + dir).c_str());
    return ok ? 0 : 1;
}
