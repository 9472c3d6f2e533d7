// How soon a request of the game leaves the sound library: from tone() to the
// moment the period holding the tone's first sample has been handed to ALSA's
// `default` device, with the speaker's default settings. Measured on a paced
// device (a private PulseAudio on a null sink, as the device tests use), for
// beeps that wake the sleeping speaker and for beeps while it still plays.
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "posix/monotonic.hpp"
#include "speaker/pc_speaker.hpp"
#include "speaker/private_pulse.hpp"

namespace {

using namespace std::chrono_literals;

template <class F>
bool eventually(F done, std::chrono::milliseconds limit = 10s) {
    const auto give_up = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        std::this_thread::sleep_for(200us);
    }
    return true;
}

// One beep: the time from the request to the handing on of its first sample,
// in ms; negative when it never came.
double beep(dormak::PcSpeaker& speaker) {
    const std::int64_t asked = dormak::monotonic_ns();
    speaker.tone(1000);
    const bool heard = eventually([&] { return speaker.sound_handed_on_ns() > asked; }, 2000ms);
    std::this_thread::sleep_for(10ms);
    speaker.off();
    return heard ? static_cast<double>(speaker.sound_handed_on_ns() - asked) / 1e6 : -1;
}

struct Figures {
    double median = 0, worst = 0;
};

Figures of(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.back()};
}

}  // namespace

int main() {
    char dir_template[] = "/tmp/dormak-latency.XXXXXX";
    const char* dir = mkdtemp(dir_template);
    if (dir == nullptr) return 1;
    int code = 0;
    {
        dormak::private_pulse::Server server(dir);
        if (!server.up()) {
            std::printf("sound latency: the private PulseAudio did not start\n");
            return 1;
        }
        server.route_here();
        // A recording client keeps the null sink's clock ticking at 10 ms,
        // as a sound card's would; an idle null sink renders in blocks of
        // up to 2 s, and a new stream would wait for the next one.
        dormak::private_pulse::Recorder recorder(server, std::string(dir) + "/rec.raw");
        if (!recorder.recording()) {
            std::printf("sound latency: parec recorded nothing\n");
            return 1;
        }
        dormak::PcSpeaker speaker;
        if (!eventually([&] { return speaker.settled(); }) || !speaker.has_device()) {
            std::printf("sound latency: no device through the private PulseAudio\n");
            return 1;
        }
        std::vector<double> waking, playing;
        for (int i = 0; i < 15; ++i) {
            // Asleep with the device stopped, then a beep; another one 100 ms
            // later, while the device still plays the silence after it.
            if (!eventually([&] { return speaker.asleep(); })) return 1;
            std::this_thread::sleep_for(50ms);
            waking.push_back(beep(speaker));
            std::this_thread::sleep_for(100ms);
            playing.push_back(beep(speaker));
        }
        const auto missing = [](const std::vector<double>& v) {
            return std::any_of(v.begin(), v.end(), [](double x) { return x < 0; });
        };
        if (missing(waking) || missing(playing)) {
            std::printf("sound latency: a beep never reached the device\n");
            return 1;
        }
        const Figures w = of(waking), p = of(playing);
        const bool ok = w.worst <= 15 && p.worst <= 15;
        std::printf(
            "sound latency, request to the library's device (goal <= 15 ms): waking the "
            "speaker median %.1f ms, worst %.1f ms; while it plays median %.1f ms, worst "
            "%.1f ms (15 beeps each)%s\n",
            w.median, w.worst, p.median, p.worst, ok ? "" : "  ** over the goal **");
        code = ok ? 0 : 1;
    }
    std::system((std::string("rm -rf ") + dir).c_str());
    return code;
}
