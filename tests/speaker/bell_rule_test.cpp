// When a beep rings the terminal's bell: on reports of the speaker and a
// clock given as numbers, each beep either sounds or rings the bell, once,
// within the bound, and a device that is slow to open is no failure.
#include "speaker/bell_rule.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace dormak {
namespace {

constexpr std::int64_t ms = 1'000'000;
constexpr std::int64_t bound = BellRule::bound_ns;
constexpr std::int64_t t = 100'000 * ms;  // the clock when the beep is asked for

// The speaker as it stands: asleep with the device closed, opening it since
// a moment, playing, and so on.
SpeakerReport asleep() {
    return {};
}
SpeakerReport opening(std::int64_t since) {
    return {false, since, false, 0, 0, 0};
}
SpeakerReport playing(std::int64_t progress, std::int64_t heard) {
    return {false, 0, true, progress, heard, 0};
}

TEST(BellRule, EachBeepSoundsOrRingsTheBellOnceWithinTheBound) {
    struct Case {
        const char* what;
        SpeakerReport at_beep;
        // The reports the machine finds when it looks again, and when.
        std::vector<std::pair<std::int64_t, SpeakerReport>> later;
        bool rings_at_once;
        int bells_later;
    };
    const Case cases[] = {
        {"the device plays it",
         playing(t, t - 5 * ms),
         {{t + 20 * ms, playing(t + 20 * ms, t + 8 * ms)}},
         false,
         0},
        {"it wakes the speaker, whose device opens slowly and plays it",
         asleep(),
         {{t + 100 * ms, opening(t)}, {t + 400 * ms, playing(t + 400 * ms, t + 1 * ms)}},
         false,
         0},
        {"played only at the bound's end",
         asleep(),
         {{t + bound, playing(t + bound, t)}},
         false,
         0},
        {"it wakes the speaker, and the server has hung meanwhile: the opening never ends",
         asleep(),
         {{t + 100 * ms, opening(t)}, {t + bound - 1, opening(t)}, {t + bound, opening(t)}},
         false,
         1},
        {"the device fails before playing it",
         asleep(),
         {{t + 50 * ms, {true, 0, false, 0, 0, 0}}},
         false,
         1},
        {"played before the device failed",
         playing(t, t - 5 * ms),
         {{t + 50 * ms, {true, 0, false, 0, t + 9 * ms, 0}}},
         false,
         0},
        {"the device stops taking sound after the beep was asked for",
         playing(t, t - 5 * ms),
         {{t + 100 * ms, playing(t, t - 2 * ms)}, {t + bound, playing(t, t - 2 * ms)}},
         false,
         1},
        {"an opening so slow that what it waited for was dropped",
         asleep(),
         {{t + bound + 100 * ms,
           {false, 0, true, t + bound + 100 * ms, t + bound + 110 * ms, t + bound + 100 * ms}}},
         false,
         1},
        {"no device", {true, 0, false, 0, 0, 0}, {{t + bound, {true, 0, false, 0, 0, 0}}}, true, 0},
        {"a server hung while playing",
         playing(t - 300 * ms, t - 310 * ms),
         {{t + bound, playing(t - 300 * ms, t - 310 * ms)}},
         true,
         0},
        {"the device has been opening for the bound already",
         opening(t - bound),
         {{t + bound, opening(t - bound)}},
         true,
         0},
    };
    for (const Case& c : cases) {
        BellRule rule;
        EXPECT_EQ(rule.beep(t, c.at_beep, t), c.rings_at_once) << c.what;
        int bells = 0;
        for (const auto& [when, report] : c.later) {
            // The machine sleeps no longer than the rule asks.
            if (rule.next_look() >= 0) {
                EXPECT_LE(rule.next_look(), t + bound) << c.what;
            }
            bells += rule.due(report, when);
        }
        EXPECT_EQ(bells, c.bells_later) << c.what;
        EXPECT_EQ(rule.next_look(), -1) << c.what << ": decided";
    }
}

TEST(BellRule, EveryWaitingBeepIsDecidedOnItsOwn) {
    // Three beeps while the speaker wakes; the server hangs after playing the
    // first: the other two ring the bell, each at its own bound.
    BellRule rule;
    EXPECT_FALSE(rule.beep(t, asleep(), t));
    EXPECT_FALSE(rule.beep(t + 100 * ms, opening(t), t + 100 * ms));
    EXPECT_FALSE(rule.beep(t + 200 * ms, playing(t + 150 * ms, t - 50 * ms), t + 200 * ms));
    const SpeakerReport hung = playing(t + 150 * ms, t + 20 * ms);
    EXPECT_EQ(rule.next_look(), t + bound);
    EXPECT_EQ(rule.due(hung, t + 300 * ms), 0);  // the first has sounded
    // A quarter of a second without progress: taken for hung, they ring now.
    EXPECT_EQ(rule.due(hung, t + 150 * ms + BellRule::stall_ns), 2);
    EXPECT_EQ(rule.next_look(), -1);

    // Faster than the bound lets them wait: the oldest is decided at once.
    BellRule busy;
    int bells = 0;
    for (int i = 0; i < 200; ++i) bells += busy.beep(t + i * ms, asleep(), t + i * ms);
    EXPECT_GT(bells, 0);
    bells += busy.due(asleep(), t + 200 * ms + bound);
    EXPECT_EQ(bells, 200);
}

}  // namespace
}  // namespace dormak
