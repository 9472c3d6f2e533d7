// The requests' way from the game thread to the audio thread: in order, and
// ending as the game last asked even when the queue was full.
#include "speaker/tone_queue.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace dormak {
namespace {

TEST(ToneQueue, RequestsMadeWhileTheAudioThreadTakesThemKeepTheirOrder) {
    ToneQueue queue;
    for (int hz = 1; hz <= 1000; ++hz) queue.push({hz, SpeakerChange::tone(hz)});
    std::vector<int> heard;
    const auto take = [&](const ToneRequest& r) { heard.push_back(r.change.hz); };
    // While the audio thread takes the first, the game fills the queue and
    // goes on past it; then, the queue emptied, it asks once more.
    queue.drain([&](const ToneRequest& r) {
        if (heard.empty())
            for (int hz = 1001; hz <= 1030; ++hz) queue.push({hz, SpeakerChange::tone(hz)});
        take(r);
    });
    queue.push({1031, SpeakerChange::tone(1031)});
    queue.drain(take);
    // Up to 1024 each in its place; of those that found the queue full,
    // only the newest, still after the others.
    std::vector<int> expected;
    for (int hz = 1; hz <= 1024; ++hz) expected.push_back(hz);
    expected.push_back(1031);
    EXPECT_EQ(heard, expected);
}

TEST(ToneQueue, TheAudioThreadSeesTheRequestsInOrderAndEndsAsTheGameDid) {
    // The game thread numbers its tones, holds on every fifth and releases
    // two later; it ends on a hold. The first few thousand requests come
    // before the audio thread takes any, so the queue overflows at once.
    constexpr int tones = 200'000;
    ToneQueue queue;
    std::atomic<bool> finished{false};
    const auto game = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            queue.push({i, SpeakerChange::tone(i)});
            if (i % 5 == 0) queue.push({i, SpeakerChange::hold()});
            if (i % 5 == 2 && i > 5) queue.push({i, SpeakerChange::release()});
        }
    };
    int last_tone = 0, holds = 0;
    bool in_order = true;
    const auto audio_thread = [&] {
        const auto take = [&](const ToneRequest& r) {
            switch (r.change.kind) {
                case SpeakerChange::Tone:
                    in_order = in_order && r.change.hz > last_tone;
                    last_tone = r.change.hz;
                    break;
                case SpeakerChange::Hold:
                    in_order = in_order && ++holds == 1;
                    break;
                case SpeakerChange::Release:
                    in_order = in_order && --holds == 0;
                    break;
            }
        };
        while (!finished.load(std::memory_order_acquire)) queue.drain(take);
        queue.drain(take);
    };
    game(1, 3000);
    // ... and the rest while the audio thread takes them.
    std::thread audio(audio_thread);
    game(3000, tones + 1);
    finished.store(true, std::memory_order_release);
    audio.join();
    EXPECT_TRUE(in_order);
    EXPECT_EQ(last_tone, tones);
    EXPECT_EQ(holds, 1);
}

}  // namespace
}  // namespace dormak
