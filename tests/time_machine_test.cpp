// The telephone booth that is a time machine: the roads to the destination
// menu, help mode at the three nodes, and the timed scenes measured on the
// simulated clock and speaker.
#include <gtest/gtest.h>

#include <utility>

#include "sim/game_helpers.hpp"
#include "sim/screen_checks.hpp"

namespace dormak {
namespace {

using sim::play;
using sim::Played;
using sim::ToneEvent;

// From the title screen into the booth: the stranger shot, the cat's alliance
// accepted, the burning house stormed, the step into the booth.
const std::string to_booth = "1122";

using sim::last_of;
using sim::Stop;

long footer_time(const Played& p) {
    for (const auto& n : p.m->notes())
        if (n.note == Note::Footer) return n.at_ms;
    return -1;
}

// How long a pause of n ms lasts on this clock, from the start of a hundredth.
long pause_length(int n) {
    sim::SimMachine m;
    std::uint8_t key = 0;
    Console con(m, key);
    con.wait_ms(static_cast<std::int16_t>(n));
    return m.time_ms();
}

// A page footer passed at time t: the beep that answers the key.
void add_footer_beep(std::vector<ToneEvent>& v, long t) {
    v.push_back({t + 100, 1000});
    v.push_back({t + 110, 0});
}

TEST(TimeMachineWalk, EveryRoadFromTheBoothEndsAtTheDestinationMenu) {
    const struct {
        std::string keys;
        std::vector<std::string> scenes;  // from the booth's screen on
    } table[] = {
        {"11",
         {"scene_booth_notice", "scene_notice_read", "scene_time_machine", "scene_proper_guy",
          "scene_destinations"}},
        {"31",
         {"scene_booth_notice", "scene_notice_read_aloud", "scene_time_machine", "scene_proper_guy",
          "scene_destinations"}},
        {"121",
         {"scene_booth_notice", "scene_notice_read", "scene_time_machine", "scene_coward",
          "scene_forgiven", "scene_destinations"}},
        {"321",
         {"scene_booth_notice", "scene_notice_read_aloud", "scene_time_machine", "scene_coward",
          "scene_forgiven", "scene_destinations"}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.keys);
        const Played p = play("B" + to_booth + c.keys);
        EXPECT_TRUE(p.ran_out);
        EXPECT_EQ(last_of(p.scenes(), c.scenes.size()), c.scenes);
        EXPECT_EQ(p.last_node(), "scene_destinations");
        EXPECT_EQ(p.g->wrong_key_count, 0);
    }
}

TEST(TimeMachineHelp, RefusedNoticeRedrawsTheBoothAsOftenAsItIsTried) {
    const Played p = play("C" + to_booth + "2A2A2A" + "1");
    EXPECT_TRUE(p.ran_out);
    EXPECT_EQ(p.count_scene("scene_booth_notice"), 4);
    EXPECT_EQ(p.count_scene("scene_notice_refused"), 3);
    EXPECT_EQ(
        last_of(p.nodes(), 5),
        (std::vector<std::string>{"scene_booth_notice", "scene_booth_notice", "scene_booth_notice",
                                  "scene_booth_notice", "scene_time_machine"}));
    // Each continue shows the whole booth screen again, not just its options.
    const auto& stops = p.m->stops();
    int booth_screens = 0;
    for (const auto& s : stops)
        if (s.scene == "scene_booth_notice" && s.why == Read::Choice) {
            EXPECT_EQ(sim::text_rows(s.screen), (std::vector<int>{3, 5, 7, 10, 13, 15, 17, 22}));
            ++booth_screens;
        }
    EXPECT_EQ(booth_screens, 4);
}

TEST(TimeMachineHelp, CowardsPunishmentsComeBackToTheCowardNotTheMachine) {
    const Played p = play("C" + to_booth + "12" + "2A3A3A" + "1");
    EXPECT_TRUE(p.ran_out);
    EXPECT_EQ(p.count_scene("scene_time_machine"), 1);
    EXPECT_EQ(p.count_scene("scene_coward"), 4);
    EXPECT_EQ(p.last_stops(4), (std::vector<Stop>{{"scene_execution", Read::Help},
                                                  {"scene_coward", Read::Choice},
                                                  {"scene_forgiven", Read::Footer},
                                                  {"scene_destinations", Read::Choice}}));
    EXPECT_EQ(p.last_node(), "scene_destinations");
    // The falling tone played in full both times, and its counter ends at 1.
    int starts_at_60 = 0, last_heard = 0;
    for (const auto& e : p.m->speaker()) {
        if (e.hz == 60) ++starts_at_60;
        if (e.hz != 0 && e.hz != 1000) last_heard = e.hz;
    }
    EXPECT_EQ(starts_at_60, 2);
    EXPECT_EQ(last_heard, 19);
    EXPECT_EQ(p.g->sound_step, 1);
}

TEST(TimeMachineHelp, FlagsSetBeforeTheBoothStaySetUntilTheDestinationMenu) {
    // Every poisoned-tooth option tried sends the player back to the old man
    // with all four flags set; from there by the shard in the head into the
    // booth, through a refused notice and both of the coward's punishments.
    const std::string road =
        "C113"
        "5"
        "1A2A3A4A"
        "41"
        "2A"
        "3"
        "2"
        "2A3A";
    Played p = play(road);
    EXPECT_TRUE(p.ran_out);
    EXPECT_EQ(p.last_node(), "scene_coward");
    EXPECT_EQ(p.count_scene("scene_coward"), 3);
    for (const auto flag : {p.g->tried_a, p.g->tried_b, p.g->tried_c, p.g->tried_d})
        EXPECT_EQ(flag, 1);
    // Forgiven: the destination menu clears them.
    p = play(road + "1");
    EXPECT_EQ(p.last_node(), "scene_destinations");
    for (const auto flag : {p.g->tried_a, p.g->tried_b, p.g->tried_c, p.g->tried_d})
        EXPECT_EQ(flag, 0);
}

// Five seconds to think before the demand; the count that follows is in
// count_to_three_test.cpp.
TEST(TimeMachineTimed, RefusedNoticeGivesFiveSecondsToThink) {
    const Played p = sim::play_scene(scene_notice_refused, {.keep_presents = true});
    EXPECT_TRUE(row_blank(p.seen_at(4999), 10));
    EXPECT_EQ(row_trimmed(p.seen_at(5000), 10), row_trimmed(p.screen(), 10));
}

TEST(TimeMachineTimed, UnpluggedInAnOrdinaryGameEndsOneSecondAfterTheThirdBeep) {
    const Played p = sim::play("B" + to_booth + "122", {.keep_presents = true});
    EXPECT_EQ(p.exit_code, 0);
    EXPECT_EQ(p.m->stops().back().scene, "scene_unplugged");
    EXPECT_EQ(p.m->stops().back().why, Read::Footer);
    const auto& speaker = p.m->speaker();
    ASSERT_GE(speaker.size(), 2u);
    const ToneEvent third_beep_off = speaker.back();
    EXPECT_EQ(third_beep_off.hz, 0);
    EXPECT_EQ(speaker[speaker.size() - 2].hz, 1000);
    EXPECT_EQ(p.m->time_ms(), third_beep_off.at_ms + 1000);
    // Up to the end the count stands on the screen; then end_game clears it.
    const auto& shown = p.m->presents;
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(row_trimmed(shown[shown.size() - 2].screen, 11),
              "      Počítam do TRI :   1 ... 2 ... 3 ...");
    EXPECT_EQ(shown.back().at_ms, third_beep_off.at_ms + 1000);
    EXPECT_TRUE(sim::ended(p));
}

TEST(TimeMachineTimed, ExecutionToneFallsFromSixtyHertzIntoSilence) {
    const Played p = sim::play_scene(scene_execution);
    // Three seconds before the bang, then 60 steps: a tone of sound_step Hz,
    // a pause of 60 - sound_step ms, the tone off. The speaker cannot make
    // 18 Hz or less, so those steps are silent pauses.
    std::vector<ToneEvent> want;
    long t = 3000;
    const long effect_start = t;
    int asked = 0;
    for (int step = 60; step >= 1; --step) {
        if (step > 18) want.push_back({t, step});
        t += pause_length(60 - step);
        asked += 60 - step;
        if (step > 18) want.push_back({t, 0});
    }
    EXPECT_EQ(asked, 1770);
    // Each short pause ends on the clock's next hundredth at or past it, so
    // the 1770 ms asked for last a little longer.
    EXPECT_GE(t - effect_start, 1770);
    EXPECT_EQ(footer_time(p), t);
    add_footer_beep(want, t);
    EXPECT_EQ(p.m->speaker(), want);
    EXPECT_EQ(p.g->sound_step, 1);
}

}  // namespace
}  // namespace dormak
