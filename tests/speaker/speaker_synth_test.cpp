// The speaker's sound, rendered without a device: the square wave, where
// each change lands on the sample timeline, and what holds do to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "speaker/speaker_samples.hpp"
#include "speaker/square_wave_synth.hpp"

namespace dormak {
namespace {

using namespace speaker_samples;

// The expected lengths below rest on 48,000 samples a second: 480 samples last 10 ms, and half a
// cycle of 1000 Hz is 24.
constexpr int rate = SquareWaveSynth::sample_rate;

// Schedules every change before rendering the first sample, then fills n samples in pieces of
// chunk, or in one piece when chunk is 0. The same changes can thus be rendered with different
// buffer sizes and compared sample by sample.
std::vector<std::int16_t> render(const std::vector<Change>& changes, int n, int chunk = 0) {
    SquareWaveSynth synth;
    for (const auto& c : changes) synth.schedule(c.at, c.change);
    std::vector<std::int16_t> out(static_cast<std::size_t>(n));
    if (chunk <= 0) chunk = n;
    // The last piece may be short: 5000 samples in pieces of 512 end with one of 392.
    for (int i = 0; i < n; i += chunk) synth.render(out.data() + i, std::min(chunk, n - i));
    return out;
}

TEST(SquareWave, TenMillisecondToneIsExactly480Samples) {
    const auto out = render({{1000, 1000}, {1480, 0}}, 3000);
    EXPECT_EQ(sounding(out), (std::vector<Stretch>{{1000, 480}}));
    // Silent before its first edge's smoothed step and after its last one's.
    constexpr std::size_t reach = SquareWaveSynth::step_reach;
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (i < 1000 - reach || i >= 1480 + reach) {
            ASSERT_EQ(out[i], 0) << i;
        }
    }
}

// Every tone of the story: the beep, the ending's flash, the battle's four,
// and the falling tone's 60 Hz down to 19 Hz.
std::vector<int> story_tones() {
    std::vector<int> tones = {1000, 5000, 30, 50};
    for (int hz = 60; hz >= 19; --hz)
        if (hz != 30 && hz != 50) tones.push_back(hz);
    return tones;
}

TEST(SquareWave, EachToneIsItsOddHarmonicsAndNothingElse) {
    // A second of the tone, its start left out. Of an ideal square wave's
    // harmonics (the k-th 1/k of the fundamental, as a Fourier series and
    // the page's square oscillator have them), those below 20 kHz sound as
    // loud within 1 dB; the even ones are silent; nothing else between 20 Hz
    // and 20 kHz comes within 60 dB of the fundamental. A wave whose edges
    // fell on whole samples carried components of the 5000 Hz tone at 1, 3,
    // 7 and 9 kHz 16 to 24 dB down.
    constexpr std::size_t n = 1 << 16;
    for (const int hz : story_tones()) {
        const auto out = render({{0, hz}}, 4800 + static_cast<int>(n));
        const auto s = spectrum_of_tone(out.data() + 4800, n, hz);
        for (std::size_t i = 1; i < s.harmonics.size(); ++i) {
            const auto k = static_cast<double>(i + 1);
            const double expected = i % 2 == 0 ? -20 * std::log10(k) : -150;
            if (i % 2 == 0) {
                ASSERT_NEAR(s.harmonics[i].db, expected, 1.0) << hz << " Hz, harmonic " << k;
            } else {
                ASSERT_LT(s.harmonics[i].db, -60) << hz << " Hz, harmonic " << k;
            }
        }
        int spurs = 0;
        for (const auto& c : s.others) spurs += c.db > -60;
        EXPECT_EQ(spurs, 0) << hz << " Hz, the loudest at " << s.others.front().hz << " Hz, "
                            << s.others.front().db << " dB";
    }
}

TEST(SquareWave, EachEdgeStandsWhereTheClockPutsIt) {
    // Where the wave crosses zero (between two samples, by a straight line)
    // is within a sample of the ideal square wave's edge, half a sample
    // before the sample where the phase has crossed its half or its whole
    // cycle, for every tone of the story.
    for (const int hz : story_tones()) {
        const int n = rate / 5;
        const auto out = render({{100, hz}}, 100 + n);
        std::vector<double> crossings;
        for (std::size_t i = 101; i < out.size(); ++i)
            if ((out[i - 1] > 0) != (out[i] > 0))
                crossings.push_back(static_cast<double>(i - 1) +
                                    static_cast<double>(out[i - 1]) / (out[i - 1] - out[i]));
        // Every edge but perhaps the last, which may fall past the end.
        ASSERT_GE(crossings.size() + 1, static_cast<std::size_t>(2 * hz * n / rate)) << hz;
        for (std::size_t k = 0; k < crossings.size(); ++k) {
            // The k-th edge after the first: (k + 1) half periods after it.
            const double edge = 99.5 + static_cast<double>(k + 1) * rate / 2.0 / hz;
            ASSERT_NEAR(crossings[k], edge, 1.0) << hz << " Hz, edge " << k;
        }
    }
}

TEST(SquareWave, PeriodMatchesTheFrequency) {
    // 1000 and 50 Hz divide evenly into half periods of 24 and 480 samples. The others don't: 440
    // Hz needs 54.5, so its halves must mix 54 and 55 and still add up to exactly 880 in the
    // second.
    for (const int hz : {1000, 50, 440, 5000, 19}) {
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
    // The same samples, but for the smoothed step of the edge between.
    constexpr int reach = SquareWaveSynth::step_reach;
    EXPECT_TRUE(std::equal(before.begin(), before.end() - reach, out.begin()));
    EXPECT_TRUE(std::equal(after.begin() + reach, after.end(), out.begin() + 1000 + reach));
    // A low 1000 Hz half period (24) is cut short at 1000; the 500 Hz wave
    // starts there with a whole high half (48).
    const auto halves = half_periods(out.data(), 1200);
    EXPECT_EQ(halves[40], 24);
    EXPECT_EQ(halves[41], 1000 - 41 * 24);
    EXPECT_EQ(halves[42], 48);
}

TEST(SquareWave, HoldSilencesUntilReleaseSoundsWhatWasAskedLast) {
    constexpr SpeakerChange hold = SpeakerChange::hold(), release = SpeakerChange::release();
    struct Case {
        const char* what;
        std::vector<Change> changes;
        std::vector<Change> heard;  // the same sound made of plain tones
    };
    const Case cases[] = {
        {"held and released while sounding",
         {{0, 1000}, {1000, hold}, {2000, release}, {3000, 0}},
         {{0, 1000}, {1000, 0}, {2000, 1000}, {3000, 0}}},
        {"holds nest",
         {{0, 1000}, {1000, hold}, {1500, hold}, {2000, release}, {2500, release}, {3000, 0}},
         {{0, 1000}, {1000, 0}, {2500, 1000}, {3000, 0}}},
        {"a release without a hold changes nothing",
         {{0, 1000}, {500, release}, {1000, 0}, {1500, release}},
         {{0, 1000}, {1000, 0}}},
        {"a tone asked for while held sounds on release",
         {{0, 1000}, {1000, hold}, {1500, 2000}, {2000, release}, {3000, 0}},
         {{0, 1000}, {1000, 0}, {2000, 2000}, {3000, 0}}},
        {"switched off while held stays off",
         {{0, 1000}, {1000, hold}, {1500, 0}, {2000, release}},
         {{0, 1000}, {1000, 0}}},
        {"held while silent",
         {{500, hold}, {1000, 1000}, {2000, release}, {2500, 0}},
         {{2000, 1000}, {2500, 0}}},
    };
    // Comparing samples, not just stretches, also checks the phase: a release that ends a hold
    // starts a fresh cycle, while the stray one at 500, in the middle of a half period, must leave
    // the wave untouched.
    for (const auto& c : cases) EXPECT_EQ(render(c.changes, 4000), render(c.heard, 4000)) << c.what;
}

TEST(SquareWave, BufferBoundariesDoNotMoveTheEvents) {
    const std::vector<Change> changes = {{100, 1000}, {580, 0},   {1023, 440}, {1024, 2000},
                                         {2047, 0},   {3000, 50}, {4001, 0}};
    const auto whole = render(changes, 5000);
    for (const int chunk : {1, 7, 256, 480, 512, 1023})
        EXPECT_EQ(render(changes, 5000, chunk), whole) << chunk;

    // As the audio callback does it: each event handed over only just
    // before the buffer that works the wave out up to it.
    SquareWaveSynth synth;
    std::vector<std::int16_t> out(5000);
    std::size_t next = 0;
    for (int i = 0; i < 5000; i += 333) {
        const int n = std::min(333, 5000 - i);
        while (next < changes.size() && changes[next].at < i + n + SquareWaveSynth::lookahead) {
            synth.schedule(changes[next].at, changes[next].change);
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
    // Already past: from the first sample the wave is still to be worked
    // out for, the lookahead after the render position.
    synth.schedule(50, 1000);
    synth.schedule(600, 0);
    synth.schedule(300, 2000);  // before a waiting event: right after it
    synth.render(out.data() + 100, 900);
    constexpr int first = 100 + SquareWaveSynth::lookahead;
    EXPECT_EQ(sounding(out), (std::vector<Stretch>{{first, 1000 - first}}));
    EXPECT_EQ(half_periods(out.data() + first, 500)[0], 24);  // 1000 Hz
    EXPECT_GT(out[600], SquareWaveSynth::amplitude / 2);
    EXPECT_EQ(half_periods(out.data() + 600, 400)[0], 12);  // 2000 Hz
}

TEST(SquareWave, AFullQueueStillEndsAsTheGameLastAsked) {
    for (const bool held : {false, true}) {
        SquareWaveSynth synth;
        // Ends on a switch-off at 3009, so whatever sounds after that can only come from the
        // requests below.
        for (int i = 0; i < 3000; ++i) synth.schedule(10 + i, i % 2 ? 0 : 1000);
        synth.schedule(3500, SpeakerChange::hold());
        synth.schedule(3600, 440);
        if (!held) synth.schedule(3700, SpeakerChange::release());
        std::vector<std::int16_t> out(6000);
        synth.render(out.data(), 6000);
        const auto runs = sounding(out);
        if (held) {
            // A hold counts as idle even though a 440 Hz tone is waiting behind it.
            EXPECT_TRUE(synth.idle());
            // A stretch starting at 3500 or later would mean that the tone got through the hold.
            EXPECT_LT(runs.back().start, 3500);
        } else {
            EXPECT_EQ(runs.back(), (Stretch{3700, 6000 - 3700}));
        }
    }
}

}  // namespace
}  // namespace dormak
