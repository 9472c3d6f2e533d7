// The old man's poisoned tooth: the tracked return to the old man, and the
// dramatic pause before he fires.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/game_helpers.hpp"

namespace dormak {
namespace {
using sim::play;
using sim::Played;

// From the title screen to the old man's snack: the stranger shot, the cat's
// alliance accepted, the polite knock, the snack.
const std::string to_tooth = "1135";

std::vector<Read> repeated(const std::vector<Read>& once, int times) {
    std::vector<Read> out;
    for (int i = 0; i < times; ++i) out.insert(out.end(), once.begin(), once.end());
    return out;
}

// One showing of the node: two narration screens, then the options.
const std::vector<Read> tooth_once = {Read::Footer, Read::Footer, Read::Choice};

TEST(PoisonToothHelp, AllFourTriedReturnToTheOldManWhateverTheAnswer) {
    // Three ends continued with A: each brings back all three screens.
    Played p = play("C" + to_tooth + "1A2A3A");
    EXPECT_TRUE(p.ran_out);
    EXPECT_EQ(p.last_node(), "scene_poison_tooth");
    EXPECT_EQ(p.reads_in("scene_poison_tooth"), repeated(tooth_once, 4));

    for (const char answer : {'A', 'B'}) {
        SCOPED_TRACE(answer);
        p = play("C" + to_tooth + "1A2A3A4" + answer);
        EXPECT_TRUE(p.ran_out);
        EXPECT_EQ(p.last_node(), "scene_old_man");
        // Both screens of the old man again: his narration, then his options.
        EXPECT_EQ(p.reads_in("scene_old_man"), repeated({Read::Footer, Read::Choice}, 2));
        EXPECT_EQ(p.count_scene("scene_poison_tooth"), 4);
        EXPECT_EQ(p.scenes().back(), "scene_old_man");
        // The flags stay set after the return.
        EXPECT_TRUE(p.g->tried_a && p.g->tried_b && p.g->tried_c && p.g->tried_d);
    }
}

TEST(PoisonToothHelp, FirstTryAnsweredBEndsTheGame) {
    const Played p = play("C" + to_tooth + "3B");
    EXPECT_EQ(p.exit_code, 0);
    EXPECT_EQ(p.count_scene("scene_swallowed_tooth"), 1);
    EXPECT_EQ(p.count_scene("scene_poison_tooth"), 1);
}

TEST(PoisonToothHelp, SnackAgainAfterTheReturnStartsAfresh) {
    Played p = play("C" + to_tooth + "1A2A3A4A5");
    EXPECT_TRUE(p.ran_out);
    EXPECT_EQ(p.last_node(), "scene_poison_tooth");
    EXPECT_FALSE(p.g->tried_a || p.g->tried_b || p.g->tried_c || p.g->tried_d);
    // One end is no longer enough to be sent back: B ends the game.
    p = play("C" + to_tooth + "1A2A3A4A54B");
    EXPECT_EQ(p.exit_code, 0);
}

// The old man takes aim for three seconds with only the first line on the
// screen, and asks for no key until the footer after it.
TEST(PoisonToothPause, ThreeSecondsWithOnlyTheFirstLine) {
    const Played p = sim::play_scene(scene_old_man_fires, {.keep_presents = true});
    const auto shown = sim::shown_rows(p);
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0].rows, std::vector<int>{3});
    EXPECT_FALSE(sim::text_rows(p.screen()).empty());
    EXPECT_EQ(std::count(shown[1].rows.begin(), shown[1].rows.end(), 6), 1);
    EXPECT_EQ(shown[1].at_ms - shown[0].at_ms, 3000);
    // No key is read during the pause: the footer's is the only read.
    ASSERT_EQ(p.m->stops().size(), 1u);
    EXPECT_EQ(p.m->stops()[0].why, Read::Footer);
    EXPECT_GE(p.m->stops()[0].at_ms - shown[0].at_ms, 3000);
}

}  // namespace
}  // namespace dormak
