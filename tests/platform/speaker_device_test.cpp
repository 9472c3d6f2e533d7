// The speaker on SDL's own test drivers: "dummy" plays silently in real
// time, "disk" writes the very samples the game's speaker made to a file.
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

#include "speaker/pc_speaker.hpp"

namespace dormak {
namespace {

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

struct Stretch {
    std::size_t start, length;
};

std::vector<Stretch> sounding(const std::vector<std::int16_t>& v) {
    std::vector<Stretch> runs;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == 0) continue;
        if (runs.empty() || runs.back().start + runs.back().length != i) runs.push_back({i, 0});
        ++runs.back().length;
    }
    return runs;
}

const std::string scratch = std::string(DORMAK_BINARY_DIR) + "/speaker_device_test";

TEST(SpeakerDevice, OpensInTheBackgroundAndNeverBlocks) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    CapturedStderr err(scratch + ".err");
    {
        PcSpeaker speaker;
        // Requests before the device is open are taken and return at once.
        speaker.tone(1000);
        speaker.off();
        ASSERT_TRUE(eventually([&] { return speaker.settled(); }));
        EXPECT_TRUE(speaker.has_device());
        for (int i = 0; i < 5000; ++i) {
            speaker.tone(1000 + i % 7);
            speaker.tone(10);
            speaker.off();
        }
    }
    EXPECT_EQ(err.text(), "");
}

TEST(SpeakerDevice, TheDiskDriverRecordsTheSquareWave) {
    const std::string raw = scratch + ".raw";
    std::remove(raw.c_str());
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
    CapturedStderr err(scratch + ".err");  // the disk driver likes to announce itself
    {
        PcSpeaker speaker;
        ASSERT_TRUE(eventually([&] { return speaker.settled(); }));
        ASSERT_TRUE(speaker.has_device());
        speaker.tone(1000);
        speaker.tone(5);  // beyond the speaker: the 1000 Hz goes on
        ASSERT_TRUE(eventually([&] {
            const auto runs = sounding(read_samples(raw));
            return !runs.empty() && runs.back().length >= 4800;
        }));
        speaker.off();
        ASSERT_TRUE(eventually([&] {
            const auto v = read_samples(raw);
            const auto runs = sounding(v);
            return runs.back().start + runs.back().length + 4800 <= v.size();
        }));
    }
    EXPECT_EQ(err.text(), "");

    const auto v = read_samples(raw);
    const auto runs = sounding(v);
    ASSERT_EQ(runs.size(), 1u);
    // Half periods of 24 samples from the first on; only the last may be cut.
    std::size_t half = 0;
    for (std::size_t i = runs[0].start; i < runs[0].start + runs[0].length; ++i) {
        ASSERT_EQ(std::abs(v[i]), SquareWaveSynth::amplitude) << i;
        const std::size_t k = (i - runs[0].start) / 24;
        ASSERT_EQ(v[i] > 0, k % 2 == 0) << i;
        half = k;
    }
    EXPECT_GE(half, 199u);  // at least the 100 ms waited for
    std::remove(raw.c_str());
}

TEST(SpeakerDevice, NoDeviceMeansSilenceAndNothingOnTheScreen) {
    // The default driver on whatever this machine has (maybe no sound card
    // at all, where ALSA would complain), and a driver that does not exist.
    for (const char* driver : {"", "no-such-driver"}) {
        if (*driver) {
            setenv("SDL_AUDIODRIVER", driver, 1);
        } else {
            unsetenv("SDL_AUDIODRIVER");
        }
        CapturedStderr err(scratch + ".err");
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
            speaker.off();
        }
        EXPECT_EQ(err.text(), "") << driver;
    }
}

}  // namespace
}  // namespace dormak
