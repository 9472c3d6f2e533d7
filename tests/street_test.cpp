// The street: every way out of it into the yard, what its roads into its two
// tracked nodes do in help mode, the opening a wrong key does not bring back,
// and the pause before the narrator relents over the shot cat. What each
// option shows and where it leads is in the node table (node_table_test).
#include <gtest/gtest.h>

#include "sim/game_helpers.hpp"

namespace dormak {
namespace {

using sim::play;
using sim::Played;
using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- walks

// The scenes of a walk from the street's first node on.
Strings scenes_from_street(const Played& p) {
    return sim::from_first(p.scenes(), "scene_street_choice");
}

struct WayOut {
    const char* keys;
    Strings scenes;  // from scene_street_choice to the courtyard's door
    int cat_status;
};

TEST(StreetWalks, EveryWayIntoTheYardReachesTheCreakingDoor) {
    const WayOut ways[] = {
        {"B11",
         {"scene_street_choice", "scene_cat_alliance", "scene_new_friend", "scene_enter_yard",
          "scene_creaking_door"},
         1},
        {"B12",
         {"scene_street_choice", "scene_cat_alliance", "scene_cat_offended", "scene_enter_yard",
          "scene_creaking_door"},
         2},
        {"B13",
         {"scene_street_choice", "scene_cat_alliance", "scene_cat_shot", "scene_enter_yard",
          "scene_creaking_door"},
         3},
        {"B21",
         {"scene_street_choice", "scene_hurt_leg", "scene_leg_bandaged", "scene_yard_listen",
          "scene_creaking_door"},
         1},
        {"B23",
         {"scene_street_choice", "scene_hurt_leg", "scene_leg_ignored", "scene_yard_listen",
          "scene_creaking_door"},
         1},
    };
    for (const WayOut& w : ways) {
        SCOPED_TRACE(w.keys);
        const Played p = play(w.keys);
        ASSERT_TRUE(p.ran_out);  // the keys end at the yard's first question
        EXPECT_EQ(p.last_node(), "scene_creaking_door");
        EXPECT_EQ(p.count_scene("scene_rainy_street"), 1);
        EXPECT_EQ(scenes_from_street(p), w.scenes);
        EXPECT_EQ(p.g->cat_status, w.cat_status);
    }
}

// ---------------------------------------------------------------- help mode

struct HelpWalk {
    const char* keys;
    Strings nodes;      // every re-entry point reached, in order
    bool ends = false;  // the game ended (B at the help screen, no return due)
};

// Where every option of the cat's meal or of the flamethrower sends the
// player is in the node table; here, what the street's own roads into them
// do: each entry counts afresh.
TEST(StreetHelp, EachEntryIntoATrackedNodeCountsAfresh) {
    const HelpWalk walks[] = {
        // Feeding the cat again after a return: one answer tried is not
        // both, so the player stays with the cat.
        {"C41A2A41A",
         {"scene_street_choice", "scene_cat_fed", "scene_cat_fed", "scene_street_choice",
          "scene_cat_fed", "scene_cat_fed"}},
        // ...and so after every flame has been tried.
        {"C51A2A3A41A",
         {"scene_street_choice", "scene_flamethrower", "scene_flamethrower", "scene_flamethrower",
          "scene_street_choice", "scene_cat_fed", "scene_cat_fed"}},
        // Fresh flags: B after one answer of the new round ends the game.
        {"C41A2A42B",
         {"scene_street_choice", "scene_cat_fed", "scene_cat_fed", "scene_street_choice",
          "scene_cat_fed"},
         true},
    };
    for (const HelpWalk& w : walks) {
        SCOPED_TRACE(w.keys);
        const Played p = play(w.keys);
        EXPECT_EQ(p.nodes(), w.nodes);
        EXPECT_EQ(p.ran_out, !w.ends);  // else the walk waits at its last node
        if (w.ends) {
            EXPECT_EQ(p.exit_code, 0);
        }
        EXPECT_EQ(p.count_scene("scene_rainy_street"), 1);
    }
    // After "C41A2A41A" only the first answer of the fresh round is tried.
    const Played fresh = play("C41A2A41A");
    EXPECT_EQ(fresh.g->tried_a, 1);
    EXPECT_EQ(fresh.g->tried_b, 0);
}

TEST(StreetHelp, UntrackedDeathsContinueAtTheirOwnNode) {
    const HelpWalk walks[] = {
        {"C3A", {"scene_street_choice", "scene_street_choice"}},
        {"C22A", {"scene_street_choice", "scene_hurt_leg", "scene_hurt_leg"}},
    };
    for (const HelpWalk& w : walks) {
        SCOPED_TRACE(w.keys);
        const Played p = play(w.keys);
        EXPECT_TRUE(p.ran_out);
        EXPECT_EQ(p.nodes(), w.nodes);
        EXPECT_EQ(p.count_scene("scene_rainy_street"), 1);
    }
    EXPECT_EQ(play("C3B").exit_code, 0);
    EXPECT_EQ(play("C22B").exit_code, 0);
}

// ---------------------------------------------------------------- wrong keys

// The story's opening comes before its first node: a wrong key there brings
// back the question (the node table checks that), not the rainy street.
TEST(StreetWrongKeys, TheRainyStreetIsNotToldAgain) {
    const Played p = play("B6");
    ASSERT_TRUE(p.ran_out);
    EXPECT_EQ(p.count_scene("scene_rainy_street"), 1);
    EXPECT_EQ(p.count_scene("scene_street_choice"), 2);
}

// ---------------------------------------------------------------- the shot cat

// The narrator lets the empty magazine sink in: two seconds of the first two
// sentences alone, then his protest.
TEST(StreetTimedEffects, TheShotCatWaitsTwoSecondsBeforeTheProtest) {
    const Played p = sim::play_scene(scene_cat_shot, {.keep_presents = true});
    // The two sentences alone for two seconds, then the protest and the rest.
    const auto shown = sim::shown_rows(p);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rows, (std::vector<int>{3, 5}));
    EXPECT_EQ(shown[1].rows, (std::vector<int>{3, 5, 8, 10, 24}));
    EXPECT_EQ(shown[1].at_ms - shown[0].at_ms, 2000);
    EXPECT_EQ(row_trimmed(p.screen(), 8), "   Ale no !!!");
    // And the speaker keeps quiet: the only sound is the footer's beep after.
    ASSERT_FALSE(p.m->speaker().empty());
    for (const auto& e : p.m->speaker()) EXPECT_GT(e.at_ms, shown[1].at_ms);
}

}  // namespace
}  // namespace dormak
