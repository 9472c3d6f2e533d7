// The speaker's sound, rendered without a device: the square wave, where
// each change lands on the sample timeline, and how requests stamped with
// clock times keep their exact lengths whatever the device's callbacks do.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "speaker/pc_speaker.hpp"

namespace dormak {
namespace {

constexpr int rate = SquareWaveSynth::sample_rate;
constexpr std::int64_t ms = 1'000'000;  // nanoseconds

struct Stretch {
    std::int64_t start;
    std::int64_t length;
    bool operator==(const Stretch&) const = default;
};

// The stretches of sound between silences.
std::vector<Stretch> sounding(const std::vector<std::int16_t>& v) {
    std::vector<Stretch> runs;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (v[i] == 0) continue;
        if (runs.empty() || runs.back().start + runs.back().length != static_cast<std::int64_t>(i))
            runs.push_back({static_cast<std::int64_t>(i), 0});
        ++runs.back().length;
    }
    return runs;
}

struct Change {
    std::int64_t at;
    int hz;
};

std::vector<std::int16_t> render(const std::vector<Change>& changes, int n, int chunk = 0) {
    SquareWaveSynth synth;
    for (const auto& c : changes) synth.schedule(c.at, c.hz);
    std::vector<std::int16_t> out(static_cast<std::size_t>(n));
    if (chunk <= 0) chunk = n;
    for (int i = 0; i < n; i += chunk) synth.render(out.data() + i, std::min(chunk, n - i));
    return out;
}

// Lengths of the runs of equal sign in a stretch of square wave.
std::vector<int> half_periods(const std::int16_t* v, int n) {
    std::vector<int> halves{1};
    for (int i = 1; i < n; ++i) {
        if ((v[i] > 0) == (v[i - 1] > 0))
            ++halves.back();
        else
            halves.push_back(1);
    }
    return halves;
}

TEST(SquareWave, TenMillisecondToneIsExactly480Samples) {
    const auto out = render({{1000, 1000}, {1480, 0}}, 3000);
    EXPECT_EQ(sounding(out), (std::vector<Stretch>{{1000, 480}}));
    for (int i = 1000; i < 1480; ++i)
        ASSERT_TRUE(out[i] == SquareWaveSynth::amplitude || out[i] == -SquareWaveSynth::amplitude);
}

TEST(SquareWave, PeriodMatchesTheFrequency) {
    for (const int hz : {1000, 50, 440, 5000}) {
        const auto out = render({{0, hz}}, rate);
        const auto halves = half_periods(out.data(), rate);
        // A second holds 2 * hz half periods exactly.
        EXPECT_EQ(halves.size(), static_cast<std::size_t>(2 * hz)) << hz << " Hz";
        for (const int h : halves) {
            EXPECT_GE(h, rate / 2 / hz) << hz << " Hz";
            EXPECT_LE(h, rate / 2 / hz + 1) << hz << " Hz";
        }
        if (rate % (2 * hz) == 0) {
            for (const int h : halves) ASSERT_EQ(h, rate / 2 / hz) << hz << " Hz";
        }
    }
}

TEST(SquareWave, ChangeOfFrequencyLandsOnItsSample) {
    const auto out = render({{0, 1000}, {1000, 500}}, 3000);
    const auto before = render({{0, 1000}}, 1000);
    const auto after = render({{0, 500}}, 3000 - 1000);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), out.begin()));
    EXPECT_TRUE(std::equal(after.begin(), after.end(), out.begin() + 1000));
    // A low 1000 Hz half period (24) is cut short at 1000; the 500 Hz wave
    // starts there with a whole high half (48).
    const auto halves = half_periods(out.data(), 1200);
    EXPECT_EQ(halves[40], 24);
    EXPECT_EQ(halves[41], 1000 - 41 * 24);
    EXPECT_EQ(halves[42], 48);
}

TEST(SquareWave, EighteenHertzOrLessChangesNothing) {
    struct Case {
        std::vector<Change> before;  // the speaker's own changes
        std::int64_t at;             // where the unplayable request goes
    };
    const Case cases[] = {
        {{{0, 1000}}, 500},               // while sounding
        {{}, 500},                        // while silent
        {{{0, 1000}, {400, 0}}, 500},     // after the tone has stopped
        {{{0, 1000}, {800, 2000}}, 600},  // while a change still waits
    };
    for (const auto& c : cases) {
        const auto plain = render(c.before, 2000);
        for (const int hz : {18, 10, 1, -5}) {
            SquareWaveSynth synth;
            std::vector<std::int16_t> out(2000);
            for (const auto& ch : c.before)
                if (ch.at <= c.at) synth.schedule(ch.at, ch.hz);
            synth.render(out.data(), 300);
            synth.schedule(c.at, hz);
            for (const auto& ch : c.before)
                if (ch.at > c.at) synth.schedule(ch.at, ch.hz);
            synth.render(out.data() + 300, 1700);
            EXPECT_EQ(out, plain) << hz << " Hz at " << c.at;
        }
    }
}

TEST(SquareWave, BufferBoundariesDoNotMoveTheEvents) {
    const std::vector<Change> changes = {{100, 1000}, {580, 0},   {1023, 440}, {1024, 2000},
                                         {2047, 0},   {3000, 50}, {4001, 0}};
    const auto whole = render(changes, 5000);
    for (const int chunk : {1, 7, 256, 480, 512, 1023})
        EXPECT_EQ(render(changes, 5000, chunk), whole) << chunk;

    // As the audio callback does it: each event handed over only just
    // before the buffer it falls into.
    SquareWaveSynth synth;
    std::vector<std::int16_t> out(5000);
    std::size_t next = 0;
    for (int i = 0; i < 5000; i += 333) {
        const int n = std::min(333, 5000 - i);
        while (next < changes.size() && changes[next].at < i + n) {
            synth.schedule(changes[next].at, changes[next].hz);
            ++next;
        }
        synth.render(out.data() + i, n);
    }
    EXPECT_EQ(out, whole);
}

TEST(SquareWave, LateOrDisorderedEventsSoundAsSoonAsTheyCan) {
    SquareWaveSynth synth;
    std::vector<std::int16_t> out(1000);
    synth.render(out.data(), 100);
    synth.schedule(50, 1000);  // already past: from the render position
    synth.schedule(600, 0);
    synth.schedule(300, 2000);  // before a waiting event: right after it
    synth.render(out.data() + 100, 900);
    EXPECT_EQ(sounding(out), (std::vector<Stretch>{{100, 900}}));
    EXPECT_EQ(half_periods(out.data() + 100, 500)[0], 24);  // 1000 Hz
    EXPECT_EQ(out[600], SquareWaveSynth::amplitude);
    EXPECT_EQ(half_periods(out.data() + 600, 400)[0], 12);  // 2000 Hz
}

TEST(SquareWave, AFullQueueStillEndsAsTheGameLastAsked) {
    SquareWaveSynth synth;
    for (int i = 0; i < 3000; ++i) synth.schedule(10 + i, i % 2 ? 0 : 1000);
    synth.schedule(5000, 0);
    std::vector<std::int16_t> out(6000);
    synth.render(out.data(), 6000);
    EXPECT_TRUE(synth.idle());
    EXPECT_EQ(out.back(), 0);
}

// A device for the timeline: callbacks of `buffer` samples at given clock
// times, with the game's requests queued as their time comes.
struct Device {
    explicit Device(int buffer) : timeline(buffer), buffer(buffer) {}

    void play(std::vector<ToneRequest> requests, const std::vector<std::int64_t>& callbacks) {
        std::size_t next = 0;
        for (const std::int64_t now : callbacks) {
            while (next < requests.size() && requests[next].at_ns <= now)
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

// Callbacks every buffer's worth of time at `speed`, starting at `start`.
std::vector<std::int64_t> steady(std::int64_t start, int buffer, int count, double speed = 1.0) {
    std::vector<std::int64_t> t;
    for (int k = 0; k < count; ++k)
        t.push_back(start + static_cast<std::int64_t>(k * (buffer * 1e9 / rate) / speed));
    return t;
}

std::vector<ToneRequest> beeps(std::int64_t first, std::int64_t every, int count) {
    std::vector<ToneRequest> r;
    for (int i = 0; i < count; ++i) {
        r.push_back({first + i * every, 1000});
        r.push_back({first + i * every + 10 * ms, 0});
    }
    return r;
}

constexpr std::int64_t start = 5'000'000'000;  // the clock when the device starts

TEST(SpeakerTimeline, RequestsLandTheLatencyAfterTheirTime) {
    Device d(480);  // 10 ms buffers, asked for on time
    ASSERT_EQ(d.timeline.latency(), SpeakerTimeline::default_latency);
    d.play(beeps(start + 1000 * ms + 123'457, 370 * ms, 5), steady(start, 480, 300));
    std::vector<Stretch> expected;
    for (int i = 0; i < 5; ++i)
        expected.push_back(
            {rate + (123'457LL * rate / 1'000'000'000) + i * 370 * rate / 1000 + 1200, 480});
    EXPECT_EQ(sounding(d.out), expected);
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
        EXPECT_EQ(runs[i].length, 480) << "beep " << i;
        const std::int64_t asked = (200 + 247 * i) * rate / 1000;
        min_delay = std::min(min_delay, runs[i].start - asked);
        max_delay = std::max(max_delay, runs[i].start - asked);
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
        std::vector<ToneRequest> requests;
        std::vector<Stretch> expected;
    };
    const Case cases[] = {
        // A tone still sounding when the device starts: from the first sample.
        {{{start - 500 * ms, 1000}, {start + 100 * ms, 0}}, {{0, 4800 + 1200}}},
        // A beep over long before: not heard.
        {{{start - 500 * ms, 1000}, {start - 490 * ms, 0}}, {}},
        // A beep just before: still whole, in its place.
        {{{start - 10 * ms, 1000}, {start, 0}}, {{1200 - 480, 480}}},
        // An unplayable request leaves the speaker silent.
        {{{start - 10 * ms, 10}}, {}},
    };
    for (const auto& c : cases) {
        Device d(480);
        for (const auto& r : c.requests) d.queue->push(r);
        d.play({}, steady(start, 480, 50));
        EXPECT_EQ(sounding(d.out), c.expected);
    }
}

TEST(ToneQueue, AFullQueueKeepsTheNewestRequest) {
    Device d(480);
    for (int i = 0; i < 3000; ++i) d.queue->push({start + i * 1000, i % 2 ? 0 : 1000 + i});
    d.queue->push({start + 3000 * 1000, 1234});
    d.play({}, steady(start, 480, 10));
    const auto runs = sounding(d.out);
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs.back().start + runs.back().length, static_cast<std::int64_t>(d.out.size()));
    // The wave at the end is 1234 Hz: half periods of 19 or 20 samples.
    const auto halves = half_periods(d.out.data() + d.out.size() - 2000, 2000);
    for (std::size_t i = 1; i + 1 < halves.size(); ++i) EXPECT_NEAR(halves[i], 19.45, 0.6);
}

}  // namespace
}  // namespace dormak
