// The audio callback's side: requests stamped with clock times land on the
// sample timeline a fixed latency later and keep their exact lengths, whatever
// the device's buffers and callbacks do.
#include "speaker/speaker_timeline.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "speaker/speaker_samples.hpp"
#include "speaker/tone_queue.hpp"

namespace dormak {
namespace {

using namespace speaker_samples;

constexpr int rate = SquareWaveSynth::sample_rate;
constexpr std::int64_t ms = 1'000'000;  // nanoseconds

// A device for the timeline: callbacks of `buffer` samples at given clock
// times, with the game's requests queued as their time comes.
struct Device {
    explicit Device(int buffer) : timeline(buffer), buffer(buffer) {}

    void play(std::vector<Change> requests, const std::vector<std::int64_t>& callbacks) {
        std::size_t next = 0;
        for (const std::int64_t now : callbacks) {
            while (next < requests.size() && requests[next].at <= now)
                queue->push(requests[next++]);
            callback_ns.push_back(now);
            callback_pos.push_back(static_cast<std::int64_t>(out.size()));
            out.resize(out.size() + static_cast<std::size_t>(buffer));
            timeline.render(now, *queue, out.data() + out.size() - buffer, buffer);
        }
    }

    // Clock time at which sample s is heard, on a device that plays each
    // buffer from the moment it asks for it, at `speed` times the rate.
    double heard_ns(std::int64_t s, double speed) const {
        const auto k =
            static_cast<std::size_t>(std::upper_bound(callback_pos.begin(), callback_pos.end(), s) -
                                     callback_pos.begin() - 1);
        return static_cast<double>(callback_ns[k]) +
               static_cast<double>(s - callback_pos[k]) * 1e9 / rate / speed;
    }

    std::unique_ptr<ToneQueue> queue = std::make_unique<ToneQueue>();
    SpeakerTimeline timeline;
    int buffer;
    std::vector<std::int16_t> out;
    std::vector<std::int64_t> callback_ns, callback_pos;
};

// Callbacks every buffer's worth of time at `speed`, starting at `start`
// (each on the nanosecond its first sample is due, or just after).
std::vector<std::int64_t> steady(std::int64_t start, int buffer, int count, double speed = 1.0) {
    std::vector<std::int64_t> t;
    for (int k = 0; k < count; ++k)
        t.push_back(start +
                    static_cast<std::int64_t>(std::ceil(k * (buffer * 1e9 / rate) / speed)));
    return t;
}

std::vector<Change> beeps(std::int64_t first, std::int64_t every, int count) {
    std::vector<Change> r;
    for (int i = 0; i < count; ++i) {
        r.push_back({first + i * every, 1000});
        r.push_back({first + i * every + 10 * ms, 0});
    }
    return r;
}

constexpr std::int64_t start = 5'000'000'000;  // the clock when the device starts

TEST(SpeakerTimeline, RequestsLandTheLatencyAfterTheirTimeWhateverTheBuffer) {
    // Buffers of 10 ms, the 512 samples the speaker asks for, and the 4096
    // some sound servers grant, each rendered whole and asked for on time.
    // The latency is 25 ms, or a buffer and 5 ms where a buffer is longer.
    const struct {
        int buffer;
        int latency;
    } cases[] = {{480, SpeakerTimeline::default_latency},
                 {512, SpeakerTimeline::default_latency},
                 {4096, 4096 + rate / 200}};
    for (const auto& c : cases) {
        Device d(c.buffer);
        EXPECT_EQ(d.timeline.latency(), c.latency) << c.buffer;
        d.play(beeps(start + 1000 * ms + 123'457, 370 * ms, 5),
               steady(start, c.buffer, 3 * rate / c.buffer));
        std::vector<Stretch> expected;
        for (int i = 0; i < 5; ++i)
            expected.push_back(
                {rate + 123'457LL * rate / 1'000'000'000 + i * 370 * rate / 1000 + c.latency, 480});
        EXPECT_EQ(sounding(d.out), expected) << c.buffer;
    }
}

TEST(SpeakerTimeline, BurstsAndJitterKeepEveryBeepExact) {
    // The device takes four 512-sample buffers at a time, each burst a
    // little late by a varying amount.
    Device d(512);
    std::vector<std::int64_t> times;
    unsigned seed = 12345;
    for (int b = 0; b < 250; ++b) {
        seed = seed * 1103515245 + 12345;
        const std::int64_t jitter = (seed >> 8) % (3 * ms);
        const std::int64_t at =
            start + static_cast<std::int64_t>(b * 4 * 512 * 1e9 / rate) + jitter;
        for (int i = 0; i < 4; ++i) times.push_back(at + i * 50'000);
    }
    d.play(beeps(start + 200 * ms + 777, 247 * ms, 40), times);
    const auto runs = sounding(d.out);
    ASSERT_EQ(runs.size(), 40u);
    std::int64_t min_delay = INT64_MAX, max_delay = INT64_MIN;
    for (int i = 0; i < 40; ++i) {
        const Stretch& run = runs[static_cast<std::size_t>(i)];
        EXPECT_EQ(run.length, 480) << "beep " << i;
        const std::int64_t asked = (200 + 247 * i) * rate / 1000;
        min_delay = std::min(min_delay, run.start - asked);
        max_delay = std::max(max_delay, run.start - asked);
    }
    // The delay is steady, give or take the jitter.
    EXPECT_LE(max_delay - min_delay, 3 * rate / 1000 + 1);
}

TEST(SpeakerTimeline, ADeviceRunningFastOrSlowStaysInStep) {
    for (const double speed : {0.97, 1.03}) {
        Device d(512);
        const int callbacks = 30 * rate / 512;
        d.play(beeps(start + 300 * ms, 500 * ms, 58), steady(start, 512, callbacks, speed));
        const auto runs = sounding(d.out);
        ASSERT_EQ(runs.size(), 58u) << speed;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].length, 480) << speed << " beep " << i;
            // Heard about 25 ms after it was asked for, never drifting away:
            // the mapping follows the device every half second while silent,
            // so at most two half seconds of 3 % drift (30 ms) and a buffer
            // (11 ms) come on top.
            const double asked = static_cast<double>(start + 300 * ms + i * 500 * ms);
            const double delay_ms = (d.heard_ns(runs[i].start, speed) - asked) / 1e6;
            EXPECT_GT(delay_ms, 25.0 - 11.0) << speed << " beep " << i;
            EXPECT_LT(delay_ms, 25.0 + 30.0 + 11.0) << speed << " beep " << i;
        }
    }
}

TEST(SpeakerTimeline, AStalledDeviceLosesNoBeepAndComesBackInStep) {
    Device d(480);
    auto times = steady(start, 480, 100);                                         // up to 1 s
    for (const auto t : steady(start + 1300 * ms, 480, 200)) times.push_back(t);  // 300 ms gap
    // One beep asked for during the stall, one well after it.
    d.play({{start + 1100 * ms, 1000},
            {start + 1110 * ms, 0},
            {start + 2000 * ms, 1000},
            {start + 2010 * ms, 0}},
           times);
    const auto runs = sounding(d.out);
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].length, 480);
    EXPECT_GE(runs[0].start, 100 * 480);  // after the gap, late but whole
    // The second is 25 ms after its time on the device's resumed timeline.
    EXPECT_EQ(runs[1], (Stretch{100 * 480 + 700 * 48 + 1200, 480}));
}

TEST(SpeakerTimeline, RequestsFromBeforeTheDeviceStarted) {
    struct Case {
        std::vector<Change> requests;
        std::vector<Stretch> expected;
    };
    const Case cases[] = {
        // A tone still sounding when the device starts: from the first sample.
        {{{start - 500 * ms, 1000}, {start + 100 * ms, 0}}, {{0, 4800 + 1200}}},
        // A beep over long before: not heard.
        {{{start - 500 * ms, 1000}, {start - 490 * ms, 0}}, {}},
        // A beep just before: still whole, in its place.
        {{{start - 10 * ms, 1000}, {start, 0}}, {{1200 - 480, 480}}},
        // Held before: it sounds again from its release, a fresh cycle.
        {{{start - 500 * ms, 1000},
          {start - 400 * ms, SpeakerChange::hold()},
          {start + 50 * ms, SpeakerChange::release()},
          {start + 60 * ms, 0}},
         {{2400 + 1200, 480}}},
    };
    for (const auto& c : cases) {
        Device d(480);
        for (const auto& r : c.requests) d.queue->push(r);
        d.play({}, steady(start, 480, 50));
        EXPECT_EQ(sounding(d.out), c.expected);
    }
}

// The wave at the end of v is 1234 Hz: half periods of 19 or 20 samples.
void expect_1234_hz_at_the_end(const std::vector<std::int16_t>& v) {
    const auto halves = half_periods(v.data() + v.size() - 2000, 2000);
    for (std::size_t i = 1; i + 1 < halves.size(); ++i) EXPECT_NEAR(halves[i], 19.45, 0.6);
}

TEST(SpeakerTimeline, AFullQueueStillSoundsTheNewestToneAndItsHolds) {
    // The audio thread has not taken a request for a while: the queue fills
    // up, and of what comes after only what it leaves behind is kept.
    for (const bool released : {true, false}) {
        Device d(480);
        for (int i = 0; i < 3000; ++i)
            d.queue->push(Change{start + i * 1000, i % 2 ? 0 : 1000 + i});
        d.queue->push(Change{start + 3000 * 1000, SpeakerChange::hold()});
        d.queue->push(Change{start + 3001 * 1000, 1234});
        if (released) d.queue->push(Change{start + 3002 * 1000, SpeakerChange::release()});
        d.play({}, steady(start, 480, 10));
        const auto runs = sounding(d.out);
        ASSERT_FALSE(runs.empty());
        const auto end = static_cast<std::int64_t>(d.out.size());
        if (released) {
            EXPECT_EQ(runs.back().start + runs.back().length, end);
            expect_1234_hz_at_the_end(d.out);
        } else {
            // Held to the end; the queue takes requests again, and the
            // release sounds the newest tone.
            EXPECT_LT(runs.back().start + runs.back().length, 1300);
            d.play({{start + 100 * ms, SpeakerChange::release()}},
                   steady(start + 100 * ms, 480, 10));
            EXPECT_EQ(sounding(d.out).back(), (Stretch{end + 1200, 10 * 480 - 1200}));
            expect_1234_hz_at_the_end(d.out);
        }
    }
}

TEST(SpeakerTimeline, EachBeepThatWakesAStoppedDeviceKeepsItsLength) {
    // The speaker's device: closed while silent, opened again by a request.
    // The mapping is anchored at the request that woke it; the first period
    // is rendered once the device is open, the next ones as it takes them.
    // The wake-up comes later than the latency (a loaded processor), and
    // the opening takes a while more: the beep is whole all the same, the
    // latency after its request on the timeline.
    constexpr int period = 240;
    SpeakerTimeline timeline(period, 0);
    ToneQueue queue;
    std::vector<std::int16_t> out;
    std::vector<std::int64_t> woke_at;  // the render position at each wake-up
    for (int i = 0; i < 5; ++i) {
        const std::int64_t asked = start + i * 1300 * ms + i * 37'000;
        const std::int64_t woke = asked + 12 * ms;
        const std::int64_t started = woke + (1 + i) * ms;  // opening the device
        queue.push({asked, SpeakerChange::tone(1000)});
        bool off_asked = false;
        timeline.restart(std::min(queue.oldest_at_ns(), woke));
        woke_at.push_back(static_cast<std::int64_t>(out.size()));
        // Until half a second of silence.
        for (int k = 0; k < 150; ++k) {
            const std::int64_t now = started + k * 5 * ms;
            if (!off_asked && asked + 10 * ms <= now) {
                queue.push({asked + 10 * ms, SpeakerChange::tone(0)});
                off_asked = true;
            }
            out.resize(out.size() + period);
            timeline.render(now, queue, out.data() + out.size() - period, period);
            // And back, while it sounds: the time of the sample it landed
            // on is its request's.
            if (k == 2) {
                EXPECT_EQ(timeline.time_of(woke_at.back() + timeline.latency()), asked) << i;
            }
        }
        EXPECT_TRUE(timeline.idle()) << i;
    }
    const auto runs = sounding(out);
    ASSERT_EQ(runs.size(), 5u);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].length, 480) << "beep " << i;
        EXPECT_EQ(runs[i].start, woke_at[i] + timeline.latency()) << "beep " << i;
    }
}

}  // namespace
}  // namespace dormak
