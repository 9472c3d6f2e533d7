// The destination menu and the trip from the present to the present: how
// help mode keeps count in the guessing game with its two nested nodes.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/game_helpers.hpp"
#include "sim/screen_checks.hpp"

namespace dormak {
namespace {

using sim::play;
using sim::Played;

// From the title to the destination menu by the shortest road; "C" or "B"
// goes in front.
const std::string to_menu = "112211";

// The laughs grow, the rest of the line stays: the three reactions differ
// only in what stands before "you did not guess".
TEST(PresentScenes, TheLaughsGrow) {
    const std::string plain = row_trimmed(sim::play_scene(scene_wrong_guess).screen(), 4);
    EXPECT_EQ(row_trimmed(sim::play_scene(scene_wrong_guess_ha).screen(), 4),
              "   Ha !" + plain.substr(2));
    EXPECT_EQ(row_trimmed(sim::play_scene(scene_wrong_guess_hahaha).screen(), 4),
              "   Ha ! Ha ! Ha !" + plain.substr(2));
}

TEST(DestinationMenu, TheShortestRoadFromTheTitleReachesIt) {
    const Played p = play("C" + to_menu);
    EXPECT_TRUE(p.ran_out);
    EXPECT_EQ(p.last_node(), "scene_destinations");
}

// All three guesses send the player back to the outer node (the node table
// shows where every option leads); here, what a second entry does.
TEST(PresentBranchHelp, EnteringTheDeepestPastAgainTracksAfresh) {
    // Entering the deepest past again clears its flags: one option and A
    // keeps the player there, and it takes all three once more to get out.
    const Played again = play("C" + to_menu + "2" + "1" + "1A2A3B" + "1" + "3A1A2B");
    EXPECT_TRUE(again.ran_out);
    EXPECT_EQ(sim::last_of(again.nodes(), 5),
              (std::vector<std::string>{"scene_present_to_present", "scene_deepest_past",
                                        "scene_deepest_past", "scene_deepest_past",
                                        "scene_present_to_present"}));
    EXPECT_EQ(again.count_scene("scene_big_bang"), 6);
}

TEST(PresentBranchHelp, TheSameInnerOptionTwiceCountsOnce) {
    struct Case {
        const char* enter;  // the outer option
        const char* node;
    };
    for (const Case c : {Case{"1", "scene_deepest_past"}, Case{"2", "scene_back_in_present"}}) {
        SCOPED_TRACE(c.node);
        const std::string keys = "C" + to_menu + "2" + c.enter + "2A2A3A";
        const Played p = play(keys);
        EXPECT_TRUE(p.ran_out);
        EXPECT_EQ(p.last_node(), c.node);
        EXPECT_EQ(p.g->inner_tried_a, 0);
        // And since not all three were tried, B at the help screen ends the game.
        const Played b = play(keys + "2B");
        EXPECT_EQ(b.exit_code, 0);
        EXPECT_FALSE(b.ran_out);
    }
}

TEST(PresentBranchHelp, ASecondVisitAfterTheReturnToTheMenuTracksAfresh) {
    const std::string back_at_menu = "C" + to_menu + "2" + "11A2A3B" + "21A2A3B" + "3B";
    // Option 3 again on the second visit: A keeps the player in the branch...
    const Played a = play(back_at_menu + "2" + "3A");
    EXPECT_TRUE(a.ran_out);
    EXPECT_EQ(a.last_node(), "scene_present_to_present");
    EXPECT_EQ(a.g->tried_c, 1);
    EXPECT_EQ(a.g->tried_a + a.g->tried_b, 0);
    // ...and B ends the game, as nothing else has been tried on this visit.
    const Played b = play(back_at_menu + "2" + "3B");
    EXPECT_FALSE(b.ran_out);
    EXPECT_EQ(b.exit_code, 0);
}

// Each inner option shows its reaction and the fatal scene, each ending with
// a page footer, and only then the help screen.
TEST(PresentBranchHelp, EachInnerOptionShowsTwoScreensBeforeTheHelpScreen) {
    struct Case {
        const char* keys;  // outer option, inner option
        const char* reaction;
        const char* fatal;
    };
    const Case cases[] = {
        {"11", "scene_lucky_again", "scene_big_bang"},
        {"12", "scene_luck_flew_off", "scene_big_bang"},
        {"13", "scene_no_need_to_guess", "scene_big_bang"},
        {"21", "scene_wrong_guess", "scene_starved_in_booth"},
        {"22", "scene_wrong_guess_ha", "scene_starved_in_booth"},
        {"23", "scene_wrong_guess_hahaha", "scene_starved_in_booth"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const Played p = play("C" + to_menu + "2" + c.keys);
        ASSERT_TRUE(p.ran_out);
        const auto& st = p.m->stops();
        ASSERT_GE(st.size(), 4u);
        const auto* last = &st.back();
        EXPECT_EQ(last[0].why, Read::Help);
        EXPECT_EQ(last[-1].why, Read::Footer);
        EXPECT_EQ(last[-1].scene, c.fatal);
        EXPECT_EQ(last[-2].why, Read::Footer);
        EXPECT_EQ(last[-2].scene, c.reaction);
        EXPECT_EQ(last[-3].why, Read::Choice);
        EXPECT_EQ(sim::last_of(p.scenes(), 2), (std::vector<std::string>{c.reaction, c.fatal}));
    }
}

}  // namespace
}  // namespace dormak
