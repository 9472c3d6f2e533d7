// The speaker on a real, paced device with no sound card: a private
// PulseAudio on a null sink behind ALSA's `default` device, and what it plays
// recorded by parec (private_pulse.hpp). The recording is the very sound the
// game's speaker made, measured here sample by sample.
// Nothing here depends on how long anything takes: waits are bounded polls
// for a condition, and only what was recorded is checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "console/machine.hpp"
#include "posix/monotonic.hpp"
#include "shell/game.hpp"
#include "sim/scratch_dir.hpp"
#include "speaker/bell_rule.hpp"
#include "speaker/pc_speaker.hpp"
#include "speaker/private_pulse.hpp"
#include "speaker/speaker_samples.hpp"
#include "speaker/square_wave_synth.hpp"
#include "story/story.hpp"

namespace dormak {
namespace {

using speaker_samples::half_periods;
using speaker_samples::sounding;
using speaker_samples::Stretch;

// Polls until `done` holds, for at most 20 s; false if it never did.
bool eventually(const std::function<bool()>& done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > give_up) return false;
        // A short nap, not a spin: the sound's own threads need the
        // processor more than this loop does on a busy machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs f on a thread of its own; true if it returned within 20 s. If it
// did not, the thread is left to itself (the test has failed anyway).
bool returns(std::function<void()> f) {
    auto finished = std::make_shared<std::atomic<bool>>(false);
    std::thread([f = std::move(f), finished] {
        f();
        finished->store(true);
    }).detach();
    return eventually([&] { return finished->load(); });
}

// Everything written to standard error while one of these lives.
class CapturedStderr {
  public:
    explicit CapturedStderr(std::string path) : path_(std::move(path)) {
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, STDERR_FILENO);
        close(fd);
    }
    ~CapturedStderr() { restore(); }
    std::string text() {
        restore();
        std::ifstream in(path_);
        return {std::istreambuf_iterator<char>(in), {}};
    }

  private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }
    std::string path_;
    int saved_ = -1;
};

// Each test has a scratch folder of its own, removed with what is in it.
class SpeakerDevice : public ::testing::Test {
  protected:
    std::string scratch(const char* name) const { return (dir_ / name).string(); }
    std::string dir() const { return dir_.path().string(); }

  private:
    const sim::ScratchDir dir_{"speaker-device"};
};

// The paced device and its recording, with ALSA's default pointed at it.
class SpeakerOnPulse : public SpeakerDevice {
  protected:
    void SetUp() override {
        ASSERT_TRUE(server_.up()) << "pulseaudio did not start (scripts/install-deps installs it)";
        server_.route_here();
        ASSERT_TRUE(recorder_.recording()) << "parec recorded nothing";
    }
    std::vector<std::int16_t> samples() const { return recorder_.samples(); }
    private_pulse::Server& server() { return server_; }

    // Until the recording has `runs` stretches of sound and `then_silent`
    // 100 ms of silence after the last, or else that one 100 ms long.
    bool recorded(std::size_t runs, bool then_silent) const {
        return eventually([&] {
            const auto v = samples();
            const auto r = sounding(v);
            if (r.size() != runs) return false;
            const auto end = static_cast<std::size_t>(r.back().start + r.back().length);
            return then_silent ? end + 4800 <= v.size() : r.back().length >= 4800;
        });
    }

  private:
    private_pulse::Server server_{dir(), true};
    private_pulse::Recorder recorder_{server_, scratch("rec.raw")};
};

// The stretch is the synth's tone of `hz` and of its length, sample for
// sample, from the start of a cycle, with the smoothed steps either side:
// the device played exactly what the speaker made.
void expect_square_wave(const std::vector<std::int16_t>& v, const Stretch& s, int hz) {
    constexpr int reach = SquareWaveSynth::step_reach;
    SquareWaveSynth synth;
    synth.schedule(reach, hz);
    synth.schedule(reach + s.length, 0);
    std::vector<std::int16_t> tone(static_cast<std::size_t>(s.length + 2 * reach));
    synth.render(tone.data(), static_cast<int>(tone.size()));
    ASSERT_GE(s.start, reach);
    ASSERT_LE(static_cast<std::size_t>(s.start + s.length + reach), v.size());
    const auto from = v.begin() + s.start - reach;
    const auto [mine, theirs] = std::mismatch(tone.begin(), tone.end(), from);
    EXPECT_TRUE(mine == tone.end()) << s << ": from sample " << (mine - tone.begin()) << ", "
                                    << *mine << " made, " << *theirs << " played";
}

TEST_F(SpeakerOnPulse, TheSquareWaveIsHeardHeldAndReleased) {
    CapturedStderr err(scratch("err"));
    {
        PcSpeaker speaker;
        ASSERT_TRUE(eventually([&] { return speaker.settled(); }));
        ASSERT_TRUE(speaker.has_device());
        speaker.tone(1000);
        ASSERT_TRUE(recorded(1, false));
        speaker.hold();
        ASSERT_TRUE(recorded(1, true));
        // Held in silence long enough for the device to be closed (a game
        // stopped with Ctrl-Z): the release sounds the tone again.
        ASSERT_TRUE(eventually([&] { return speaker.asleep(); }));
        speaker.release();
        ASSERT_TRUE(recorded(2, false));
        speaker.off();
        ASSERT_TRUE(recorded(2, true));
        // Half a second of silence stops the device; the thread sleeps.
        EXPECT_TRUE(eventually([&] { return speaker.asleep(); }));
    }
    EXPECT_EQ(err.text(), "");

    const auto v = samples();
    const auto runs = sounding(v);
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& r : runs) {
        EXPECT_GE(r.length, 4800) << r;  // at least the 100 ms waited for
        expect_square_wave(v, r, 1000);
    }
}

// The real clock, as the PC's hundredths of the day, and the speaker: a
// scene runs on it as on the terminal, with a space for every key. Each tone
// is logged with clock readings just before and just after it was asked for,
// so that how long it was held is known to within those readings.
class SpeakerMachine : public Machine {
  public:
    struct Held {
        int hz;
        std::int64_t on_before, on_after, off_before, off_after;
        bool woke_the_speaker;  // the speaker was asleep when it was asked for
    };

    explicit SpeakerMachine(PcSpeaker& speaker) : speaker_(speaker) {}
    Screen& screen() override { return screen_; }
    void present() override {}
    std::uint8_t read_key(Read) override { return ' '; }
    void tone(int hz) override {
        if (!held.empty() && held.back().off_before == 0) tone_off();
        const bool asleep = speaker_.asleep();
        const std::int64_t before = monotonic_ns();
        speaker_.tone(hz);
        held.push_back({hz, before, monotonic_ns(), 0, 0, asleep});
    }
    void tone_off() override {
        const std::int64_t before = monotonic_ns();
        speaker_.off();
        if (held.empty() || held.back().off_before != 0) return;
        held.back().off_before = before;
        held.back().off_after = monotonic_ns();
    }
    ClockReading now() override {
        return ClockReading::at_hundredths(monotonic_ns() / 10'000'000 % 8'640'000);
    }
    void idle() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

    std::vector<Held> held;

  private:
    Screen screen_;
    PcSpeaker& speaker_;
};

std::int64_t samples_in(std::int64_t ns) {
    return ns * SquareWaveSynth::sample_rate / 1'000'000'000;
}

// Each stretch of sound is the square wave of its tone, as long as the tone
// was held: at least from just after it was asked for until just before it
// was stopped, at most from just before until just after; a sample either
// way for the rounding of each end to a sample.
void expect_each_as_held(const std::vector<std::int16_t>& v,
                         const std::vector<SpeakerMachine::Held>& held) {
    const auto runs = sounding(v);
    ASSERT_EQ(runs.size(), held.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const SpeakerMachine::Held& h = held[i];
        EXPECT_EQ(h.hz, 1000);
        expect_square_wave(v, runs[i], h.hz);
        EXPECT_GE(runs[i].length, samples_in(h.off_before - h.on_after) - 1) << i;
        EXPECT_LE(runs[i].length, samples_in(h.off_after - h.on_before) + 1) << i;
    }
}

TEST_F(SpeakerOnPulse, EveryBeepOfASceneSoundsAtItsPitchAsLongAsItWasHeld) {
    // The count to three before the end: the footer's beep, then one beep
    // a second, each after a second of silence, so each wakes the speaker.
    SceneFn scene = nullptr;
    for (const SceneEntry& e : all_scenes())
        if (std::strcmp(e.name, "scene_unplugged") == 0) scene = e.routine;
    ASSERT_NE(scene, nullptr);

    PcSpeaker speaker;
    ASSERT_TRUE(eventually([&] { return speaker.settled(); }));
    ASSERT_TRUE(speaker.has_device());
    SpeakerMachine m(speaker);
    Game g(m);
    scene(g);
    ASSERT_EQ(m.held.size(), 4u);
    ASSERT_TRUE(recorded(4, true));

    // The beeps after the first come after a second of silence.
    for (std::size_t i = 1; i < m.held.size(); ++i) EXPECT_TRUE(m.held[i].woke_the_speaker) << i;
    // What the server played, and what the game handed to ALSA: ALSA's file
    // plugin keeps each opening of the device in a file of its own, the first
    // one the look at the device when the speaker starts.
    expect_each_as_held(samples(), m.held);
    const auto files = server().tee_files();
    ASSERT_EQ(files.size(), m.held.size() + 1);
    EXPECT_TRUE(private_pulse::read_samples(files[0]).empty());
    for (std::size_t i = 0; i < m.held.size(); ++i)
        expect_each_as_held(private_pulse::read_samples(files[i + 1]), {m.held[i]});
}

TEST_F(SpeakerOnPulse, AHungServerNeverBlocksTheGameAndSendsBeepsToTheBell) {
    auto speaker = std::make_unique<PcSpeaker>();
    ASSERT_TRUE(eventually([&] { return speaker->settled(); }));
    ASSERT_TRUE(speaker->has_device());
    speaker->tone(1000);
    ASSERT_TRUE(recorded(1, false));

    // The server stops answering while the tone sounds: the device takes
    // nothing more, and the game's beeps go to the terminal bell.
    server().freeze();
    EXPECT_TRUE(eventually([&] { return !speaker->has_device(); }));
    // Far more requests than the queue holds, while the audio thread is
    // stuck in the device: each one returns.
    EXPECT_TRUE(returns([&] {
        for (int i = 0; i < 5000; ++i) {
            speaker->tone(1000 + i % 7);
            speaker->hold();
            speaker->release();
            speaker->off();
        }
    }));
    // It answers again: the speaker plays again.
    server().thaw();
    EXPECT_TRUE(eventually([&] { return speaker->has_device(); }));
    speaker->tone(1000);
    speaker->off();

    // Hung again, and the game ends: the speaker goes all the same.
    speaker->tone(1000);
    server().freeze();
    EXPECT_TRUE(eventually([&] { return !speaker->has_device(); }));
    EXPECT_TRUE(returns([&] { speaker.reset(); }));
    server().thaw();
}

// The bell rule on the speaker, as the terminal's machines use it: a beep
// (its tone stamped by the speaker), then a look at the rule every
// millisecond for longer than its bound; the bells it rang.
int bells_for_beep(PcSpeaker& speaker, BellRule& rule) {
    int bells = rule.beep(speaker.tone(1000), speaker.report(), monotonic_ns()) ? 1 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    speaker.off();
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (rule.next_look() >= 0 && std::chrono::steady_clock::now() < give_up) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        bells += rule.due(speaker.report(), monotonic_ns());
    }
    return bells;
}

TEST_F(SpeakerOnPulse, AWorkingServerSoundsEveryBeepAndRingsNoBell) {
    // From the speaker's first moment on, while its device is first looked
    // at, and then each beep waking it from its sleep.
    PcSpeaker speaker;
    BellRule rule;
    EXPECT_EQ(bells_for_beep(speaker, rule), 0);
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(eventually([&] { return speaker.asleep(); }));
        EXPECT_EQ(bells_for_beep(speaker, rule), 0) << i;
    }
    ASSERT_TRUE(recorded(4, true));
}

TEST_F(SpeakerOnPulse, AServerHungWhileTheSpeakerSleepsLeavesTheNextBeepToTheBell) {
    auto speaker = std::make_unique<PcSpeaker>();
    BellRule rule;
    EXPECT_EQ(bells_for_beep(*speaker, rule), 0);
    ASSERT_TRUE(eventually([&] { return speaker->asleep(); }));
    // Stopped with the device closed: the beep wakes the speaker, whose
    // opening never ends. It rings the bell within the bound, once; so does
    // the next, at once; the game never waits.
    const std::size_t before = samples().size();
    const std::int64_t frozen = monotonic_ns();
    server().freeze();
    EXPECT_EQ(bells_for_beep(*speaker, rule), 1);
    EXPECT_FALSE(speaker->has_device());
    EXPECT_EQ(bells_for_beep(*speaker, rule), 1);
    // Going on again, the server plays what comes next, but not the beeps
    // that rang the bell, late. (Once it has caught up with the time it
    // stood still, which it renders at once, and a fifth of a second more:
    // what a stream holds meanwhile is not heard.)
    const auto stood = static_cast<std::size_t>(samples_in(monotonic_ns() - frozen));
    server().thaw();
    ASSERT_TRUE(eventually([&] { return samples().size() >= before + stood + 9600; }));
    ASSERT_TRUE(eventually([&] { return speaker->has_device(); }));
    EXPECT_EQ(bells_for_beep(*speaker, rule), 0);
    ASSERT_TRUE(recorded(2, true)) << testing::PrintToString(sounding(samples()));
    // Hung again while asleep, and the game ends: its end waits only the
    // bound.
    ASSERT_TRUE(eventually([&] { return speaker->asleep(); }));
    server().freeze();
    speaker->tone(1000);
    speaker->off();
    EXPECT_TRUE(returns([&] { speaker.reset(); }));
    server().thaw();
}

TEST_F(SpeakerOnPulse, TheLastBeepBeforeTheEndIsPlayedWhole) {
    // The end of the game right after a beep, with the device closed (the
    // beep wakes the speaker and the end comes while it opens) and with the
    // device playing (a beep a moment after another): the recording holds
    // each beep whole, as long as it was held.
    std::size_t beeps = 0;
    for (const bool asleep : {true, false}) {
        auto speaker = std::make_unique<PcSpeaker>();
        ASSERT_TRUE(eventually([&] { return speaker->settled(); }));
        ASSERT_TRUE(eventually([&] { return speaker->asleep(); }));
        if (!asleep) {
            speaker->tone(1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            speaker->off();
            ++beeps;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        const std::int64_t on = speaker->tone(1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const std::int64_t off = monotonic_ns();
        speaker->off();
        ++beeps;
        // The speaker's end, within its bound.
        const auto ending = std::chrono::steady_clock::now();
        speaker.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - ending,
                  std::chrono::milliseconds(PcSpeaker::close_bound_ms));
        ASSERT_TRUE(recorded(beeps, true)) << asleep;
        const auto v = samples();
        const Stretch last = sounding(v).back();
        EXPECT_GE(last.length, samples_in(off - on) - 1) << asleep;
        expect_square_wave(v, last, 1000);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
}

TEST_F(SpeakerOnPulse, AServerThatQuitsMidGameLeavesTheBeepsToTheBellAndSaysSoOnce) {
    CapturedStderr err(scratch("err"));
    {
        PcSpeaker speaker;
        ASSERT_TRUE(eventually([&] { return speaker.settled(); }));
        ASSERT_TRUE(speaker.has_device());
        speaker.tone(1000);
        ASSERT_TRUE(recorded(1, false));
        server().quit();
        EXPECT_TRUE(eventually([&] { return !speaker.has_device(); }));
        // The game goes on: its requests are taken and go nowhere.
        speaker.off();
        speaker.tone(1000);
        speaker.off();
        EXPECT_FALSE(speaker.has_device());
    }
    const std::string said = err.text();
    EXPECT_EQ(said.find("ALSA lib"), std::string::npos) << said;
    EXPECT_EQ(said.rfind("dormak: the sound device failed (", 0), 0u) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;  // one line
}

TEST_F(SpeakerDevice, NoDeviceMeansSilenceAndNoWordFromAlsa) {
    // This machine's own default (maybe no sound card at all, where ALSA
    // would complain), a card that is not there, and a sound server that
    // is not there.
    const std::string no_card = scratch("no-card.conf");
    std::ofstream(no_card) << "pcm.!default { type hw card 31 }\n";
    const std::string no_server = scratch("no-server.conf");
    std::ofstream(no_server) << "pcm.!default { type pulse server \"unix:" << scratch("none.sock")
                             << "\" }\n";
    for (const std::string& config : {std::string(), no_card, no_server}) {
        if (config.empty()) {
            unsetenv("ALSA_CONFIG_PATH");
        } else {
            setenv("ALSA_CONFIG_PATH", config.c_str(), 1);
        }
        CapturedStderr err(scratch("err"));
        {
            // Ended while the open may still be going on.
            PcSpeaker hasty;
            hasty.tone(1000);
        }
        {
            PcSpeaker speaker;
            ASSERT_TRUE(eventually([&] { return speaker.settled(); }));
            // No device: the game rings the terminal's bell for a beep.
            if (!config.empty()) {
                EXPECT_FALSE(speaker.has_device()) << config;
            }
            speaker.tone(1000);
            speaker.hold();
            speaker.release();
            speaker.off();
        }
        EXPECT_EQ(err.text().find("ALSA lib"), std::string::npos) << config;
    }
}

}  // namespace
}  // namespace dormak
