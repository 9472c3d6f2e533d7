// How soon a key's beep is heard, measured in the sound itself: the built
// game on a pseudo-terminal, played by the README's road to an ending (B,
// Space three times, 4, Space, 1, Space) again and again, on a paced device
// (a private PulseAudio on a null sink, as the device tests use), with what
// the server played recorded by parec. The recording comes through a pipe,
// each block stamped with the clock as it arrives, so every sample has a
// clock time: the stream's own, pinned by the blocks of the 50 ms after it,
// each sample no later than its block came. A
// key's delay runs from writing its byte to the first sample of its beep.
// Beeps that wake the sleeping speaker (the key comes after a second of
// silence) and beeps while it still plays (the key comes soon after the one
// before) are counted apart; each run is made idle and again with every core
// loaded by `stress-ng --cpu 15`.
//
// The same load then plays the story's long sounds (the battle, the falling
// tone, the ending's flash) on the speaker in this process, which counts the
// device's underruns; in the recording, a sound that stutters shows as a
// silence inside a stretch of tone.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/machine.hpp"
#include "game_on_pty.hpp"
#include "posix/monotonic.hpp"
#include "shell/game.hpp"
#include "speaker/pc_speaker.hpp"
#include "speaker/private_pulse.hpp"
#include "speaker/square_wave_synth.hpp"
#include "story/story.hpp"

namespace {

using namespace std::chrono_literals;
using dormak::monotonic_ns;
constexpr int rate = dormak::SquareWaveSynth::sample_rate;

// parec's samples through a named pipe, read on a thread of its own, each
// read stamped with the clock.
class StampedRecording {
  public:
    StampedRecording(const dormak::private_pulse::Server& server, const std::string& dir) {
        const std::string fifo = dir + "/rec.fifo";
        mkfifo(fifo.c_str(), 0600);
        pid_ = dormak::private_pulse::spawn({"parec", "-d", "spk.monitor", "--rate=48000",
                                             "--channels=1", "--format=s16le", "--latency-msec=10"},
                                            server.client_env(), fifo, "");
        fd_ = open(fifo.c_str(), O_RDONLY);
        reader_ = std::thread([this] { read_all(); });
    }
    ~StampedRecording() {
        dormak::private_pulse::end_child(pid_);
        reader_.join();
        if (fd_ >= 0) close(fd_);
    }

    // Waits up to 10 s for the first samples.
    bool recording() const {
        for (int i = 0; i < 1000; ++i) {
            if (size() > 0) return true;
            std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    std::size_t size() const {
        std::lock_guard lock(m_);
        return samples_.size();
    }
    std::vector<std::int16_t> samples() const {
        std::lock_guard lock(m_);
        return samples_;
    }
    // The clock time of sample n: the stream's clock as the blocks of the
    // 50 ms after it pin it, each sample no later than it arrived. (Farther
    // blocks would pin it earlier still where the server renders further
    // ahead, as it does while nothing plays.)
    double time_ns(std::size_t n) const {
        std::lock_guard lock(m_);
        double best = 1e300;
        for (const Stamp& s : stamps_) {
            if (s.samples <= n || s.samples > n + rate / 20) continue;
            best = std::min(best, static_cast<double>(s.at_ns) -
                                      static_cast<double>(s.samples - n) * 1e9 / rate);
        }
        return best;
    }

  private:
    struct Stamp {
        std::int64_t at_ns;
        std::size_t samples;  // received by then
    };
    void read_all() {
        std::vector<char> buf(1 << 16);
        std::string odd;
        for (;;) {
            const ssize_t got = read(fd_, buf.data(), buf.size());
            const std::int64_t at = monotonic_ns();
            if (got <= 0) return;
            odd.append(buf.data(), static_cast<std::size_t>(got));
            std::lock_guard lock(m_);
            std::size_t i = 0;
            for (; i + 1 < odd.size(); i += 2)
                samples_.push_back(
                    static_cast<std::int16_t>(static_cast<std::uint8_t>(odd[i]) |
                                              static_cast<std::uint8_t>(odd[i + 1]) << 8));
            odd.erase(0, i);
            stamps_.push_back({at, samples_.size()});
        }
    }
    pid_t pid_ = -1;
    int fd_ = -1;
    std::thread reader_;
    mutable std::mutex m_;
    std::vector<std::int16_t> samples_;
    std::vector<Stamp> stamps_;
};

constexpr int loud = dormak::SquareWaveSynth::amplitude / 2;

// The first sample from `from` on that sounds; the recording's size when
// none does.
std::size_t next_onset(const std::vector<std::int16_t>& v, std::size_t from) {
    for (std::size_t i = from; i < v.size(); ++i)
        if (std::abs(v[i]) > loud) return i;
    return v.size();
}

// Silences inside the sound: runs of 0.5 to 30 ms of zero samples with sound
// less than 30 ms before and after. The story's sounds follow one another
// without a gap or after a wait of 42 ms and more (the falling tone's silent
// steps), so such a silence is the device running dry.
int stutters(const std::vector<std::int16_t>& v) {
    constexpr std::size_t shortest = rate / 2000, longest = rate * 30 / 1000;
    int count = 0;
    std::size_t last_sound = SIZE_MAX;
    for (std::size_t i = 0; i < v.size();) {
        if (v[i] != 0) {
            last_sound = i++;
            continue;
        }
        std::size_t j = i;
        while (j < v.size() && v[j] == 0) ++j;
        const bool sound_before = last_sound != SIZE_MAX && i - last_sound <= longest;
        const bool sound_after = j < v.size() && j - i <= longest;
        if (j - i >= shortest && j - i <= longest && sound_before && sound_after) ++count;
        i = j;
    }
    return count;
}

struct Figures {
    std::vector<double> waking, playing;
    int missing = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}
double worst(const std::vector<double>& v) {
    return v.empty() ? -1 : *std::max_element(v.begin(), v.end());
}

// A key of the road, and whether it beeps at once (the title's B and a
// footer's key do; an answer's digit does not).
struct Key {
    char byte;
    bool beeps;
};

// One game to its ending, each key once the game has gone quiet; each key's
// beep found in the recording and its delay counted.
void play_game(const dormak::private_pulse::Server& server, const StampedRecording& rec,
               Figures& f) {
    const Key road[] = {{'b', true},  {' ', true}, {' ', true},  {' ', true},
                        {'4', false}, {' ', true}, {'1', false}, {' ', true}};
    const bench::PtyGame game = bench::start_on_pty(server.client_env());
    if (game.pid < 0) return;
    std::string out;
    bench::read_until(game.master, out, "\x01never\x01", bench::Clock::now() + 1500ms, 1000ms);
    struct Pressed {
        std::int64_t at_ns;
        bool waking;
    };
    std::vector<Pressed> pressed;
    bool waking = true;
    for (const Key& k : road) {
        // Quiet for 350 ms: the game waits for the key (its longest pause
        // on this road is 300 ms); then a second more for a beep that wakes
        // the speaker, whose device closes half a second after a sound.
        bench::read_until(game.master, out, "\x01never\x01", bench::Clock::now() + 3s, 350ms);
        if (waking) std::this_thread::sleep_for(1s);
        const std::int64_t at = monotonic_ns();
        if (write(game.master, &k.byte, 1) != 1) break;
        if (k.beeps) {
            pressed.push_back({at, waking});
            waking = !waking;
        }
    }
    // The ending's last beep, and the game's end.
    bench::read_until(game.master, out, "\x01never\x01", bench::Clock::now() + 3s, 1000ms);
    bench::end_with_ctrl_c(game, 500);
    std::this_thread::sleep_for(200ms);

    const auto v = rec.samples();
    // The recording's sample at a clock time: found by bisection on the
    // stream's clock.
    const auto sample_at = [&](double t) {
        std::size_t lo = 0, hi = v.size();
        while (lo < hi) {
            const std::size_t mid = (lo + hi) / 2;
            if (rec.time_ns(mid) < t) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    };
    for (const Pressed& p : pressed) {
        const std::size_t onset = next_onset(v, sample_at(static_cast<double>(p.at_ns)));
        const double delay_ms = (rec.time_ns(onset) - static_cast<double>(p.at_ns)) / 1e6;
        if (onset >= v.size() || delay_ms > 200) {
            ++f.missing;
            continue;
        }
        (p.waking ? f.waking : f.playing).push_back(delay_ms);
    }
}

// The story's long sounds, on the speaker of this process with the real
// clock: the battle, the falling tone, the ending's flash.
class SceneMachine : public dormak::Machine {
  public:
    explicit SceneMachine(dormak::PcSpeaker& speaker) : speaker_(speaker) {}
    dormak::Screen& screen() override { return screen_; }
    void present() override {}
    std::uint8_t read_key(dormak::Read) override { return ' '; }
    void tone(int hz) override { speaker_.tone(hz); }
    void tone_off() override { speaker_.off(); }
    dormak::ClockReading now() override {
        return dormak::ClockReading::at_hundredths(monotonic_ns() / 10'000'000 % 8'640'000);
    }
    void idle() override { std::this_thread::sleep_for(1ms); }

  private:
    dormak::Screen screen_;
    dormak::PcSpeaker& speaker_;
};

int play_scenes(const StampedRecording& rec, int& stuttered) {
    dormak::PcSpeaker speaker;
    for (int i = 0; i < 1000 && !speaker.settled(); ++i) std::this_thread::sleep_for(10ms);
    const std::size_t from = rec.size();
    SceneMachine m(speaker);
    dormak::Game g(m);
    for (const dormak::SceneEntry& e : dormak::all_scenes()) {
        if (std::strcmp(e.name, "scene_villa_attack") != 0 &&
            std::strcmp(e.name, "scene_execution") != 0 &&
            std::strcmp(e.name, "scene_last_word") != 0)
            continue;
        e.routine(g);
    }
    std::this_thread::sleep_for(1s);
    const auto v = rec.samples();
    stuttered = stutters(std::vector<std::int16_t>(v.begin() + static_cast<long>(from), v.end()));
    return speaker.underruns();
}

bool report(const char* load, const Figures& f, int underruns, int stuttered) {
    const bool ok = f.missing == 0 && !f.waking.empty() && !f.playing.empty() &&
                    median(f.waking) <= 12 && median(f.playing) <= 12 && worst(f.waking) <= 20 &&
                    worst(f.playing) <= 20 && underruns == 0 && stuttered == 0;
    std::printf(
        "sound latency, %s, a key's byte to its beep in the recording (goal median <= 12 ms, "
        "worst <= 20 ms, no underrun): waking the speaker median %.1f ms, worst %.1f ms (%zu "
        "beeps); while it plays median %.1f ms, worst %.1f ms (%zu beeps); %d beeps not heard; "
        "the story's long sounds: %d underruns, %d stutters%s\n",
        load, median(f.waking), worst(f.waking), f.waking.size(), median(f.playing),
        worst(f.playing), f.playing.size(), f.missing, underruns, stuttered,
        ok ? "" : "  ** over the goal **");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const int games = argc > 1 ? std::atoi(argv[1]) : 4;
    char dir_template[] = "/tmp/dormak-latency.XXXXXX";
    const char* dir = mkdtemp(dir_template);
    if (dir == nullptr) return 1;
    bool ok = true;
    {
        dormak::private_pulse::Server server(dir);
        if (!server.up()) {
            std::printf("sound latency: the private PulseAudio did not start\n");
            return 1;
        }
        server.route_here();
        // The recording keeps the null sink's clock ticking at 10 ms, as a
        // sound card's would.
        StampedRecording rec(server, dir);
        if (!rec.recording()) {
            std::printf("sound latency: parec recorded nothing\n");
            return 1;
        }
        for (const bool loaded : {false, true}) {
            pid_t stress = -1;
            if (loaded) {
                stress = dormak::private_pulse::spawn({"stress-ng", "--cpu", "15", "--quiet"}, {},
                                                      "", "");
                std::this_thread::sleep_for(1s);
                if (stress < 0 || waitpid(stress, nullptr, WNOHANG) != 0) {
                    std::printf(
                        "sound latency: stress-ng did not start (scripts/install-deps "
                        "installs it)\n");
                    ok = false;
                    break;
                }
            }
            Figures f;
            for (int i = 0; i < games; ++i) play_game(server, rec, f);
            int stuttered = 0;
            const int underruns = play_scenes(rec, stuttered);
            ok = report(loaded ? "with stress-ng --cpu 15" : "idle", f, underruns, stuttered) && ok;
            dormak::private_pulse::end_child(stress);
        }
    }
    std::system((std::string("rm -rf ") + dir).c_str());
    return ok ? 0 : 1;
}
