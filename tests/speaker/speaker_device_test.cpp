// The speaker on SDL's own test drivers: "dummy" plays silently in real
// time, "disk" writes the very samples the game's speaker made to a file.
// SDL's own log stays quiet; other sound libraries may write to standard
// error, which the game keeps off its screen.
// Nothing here depends on how long anything takes: waits are bounded polls,
// and only what was rendered is checked.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "sim/scratch_dir.hpp"
#include "speaker/pc_speaker.hpp"
#include "speaker/square_wave_synth.hpp"
#include "speaker/speaker_samples.hpp"

namespace dormak {
namespace {

using speaker_samples::half_periods;
using speaker_samples::sounding;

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

std::vector<std::int16_t> read_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> v(bytes.size() / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                         static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return v;
}

// Each test has a scratch folder of its own, removed with what is in it.
class SpeakerDevice : public ::testing::Test {
  protected:
    std::string scratch(const char* name) const { return (dir_ / name).string(); }

  private:
    const sim::ScratchDir dir_{"speaker-device"};
};

TEST_F(SpeakerDevice, OpensInTheBackgroundAndNeverBlocks) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CapturedStderr err(scratch("err"));
    {
        PcSpeaker speaker;
        // Requests before the device is open are taken and return at once.
        speaker.tone(1000);
        speaker.off();
        ASSERT_TRUE(eventually([&] { return speaker.settled(); }));
        EXPECT_TRUE(speaker.has_device());
        // Far more than the audio thread takes in a buffer's time.
        for (int i = 0; i < 5000; ++i) {
            speaker.tone(1000 + i % 7);
            speaker.hold();
            speaker.release();
            speaker.off();
        }
    }
    EXPECT_EQ(err.text(), "");
}

// The stretch of samples from `start` is a 1000 Hz square wave from the start
// of a cycle, high half first; only its last half period may be cut short.
void expect_1000_hz_from_a_fresh_cycle(const std::vector<std::int16_t>& v, std::size_t start,
                                       std::size_t length) {
    const auto halves = half_periods(v.data() + start, length);
    ASSERT_GE(halves.size(), 200u) << start;  // at least the 100 ms waited for
    EXPECT_GT(v[start], 0) << start;
    for (std::size_t k = 0; k + 1 < halves.size(); ++k) ASSERT_EQ(halves[k], 24) << start;
    for (std::size_t i = start; i < start + length; ++i)
        ASSERT_EQ(std::abs(v[i]), SquareWaveSynth::amplitude) << i;
}

TEST_F(SpeakerDevice, TheDiskDriverRecordsTheSquareWaveHeldAndReleased) {
    const std::string raw = scratch("raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    CapturedStderr err(scratch("err"));  // the disk driver likes to announce itself
    // Until the recording has `runs` stretches of sound, the last of them
    // 100 ms long at least, or 100 ms of silence after them.
    const auto recorded = [&](std::size_t runs, bool then_silent) {
        return eventually([&] {
            const auto v = read_samples(raw);
            const auto r = sounding(v);
            if (r.size() != runs) return false;
            const auto end = static_cast<std::size_t>(r.back().start + r.back().length);
            return then_silent ? end + 4800 <= v.size() : r.back().length >= 4800;
        });
    };
    {
        PcSpeaker speaker;
        ASSERT_TRUE(eventually([&] { return speaker.settled(); }));
        ASSERT_TRUE(speaker.has_device());
        speaker.tone(1000);
        ASSERT_TRUE(recorded(1, false));
        speaker.hold();
        ASSERT_TRUE(recorded(1, true));
        speaker.release();
        ASSERT_TRUE(recorded(2, false));
        speaker.off();
        ASSERT_TRUE(recorded(2, true));
    }
    EXPECT_EQ(err.text(), "");

    const auto v = read_samples(raw);
    const auto runs = sounding(v);
    ASSERT_EQ(runs.size(), 2u);
    for (const auto& r : runs)
        expect_1000_hz_from_a_fresh_cycle(v, static_cast<std::size_t>(r.start),
                                          static_cast<std::size_t>(r.length));
}

TEST_F(SpeakerDevice, NoDeviceMeansSilenceAndNoWordFromAlsa) {
    // The default driver on whatever this machine has (maybe no sound card
    // at all, where ALSA would complain), and a driver that does not exist.
    for (const char* driver : {"", "no-such-driver"}) {
        if (*driver) {
            setenv("SDL_AUDIODRIVER", driver, 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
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
            if (*driver) {
                EXPECT_FALSE(speaker.has_device());
            }
            speaker.tone(1000);
            speaker.hold();
            speaker.release();
            speaker.off();
        }
        EXPECT_EQ(err.text().find("ALSA lib"), std::string::npos) << driver;
    }
}

}  // namespace
}  // namespace dormak
