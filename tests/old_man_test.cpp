// The old man behind the creaking door: the roads out of the three nodes, and
// where help mode brings the player back.
#include <gtest/gtest.h>

#include <utility>

#include "sim/game_helpers.hpp"
#include "sim/screen_checks.hpp"

namespace dormak {
namespace {

using sim::play;
using sim::Played;

// From the title screen to the old man: the stranger shot, the cat's alliance
// accepted, the polite knock at the creaking door.
const std::string to_old_man = "113";

using sim::Stop;

TEST(OldManHelp, AnswerAReturnsToTheNodeWhereTheFatalKeyWasPressed) {
    const Stop old_man_narration{"scene_old_man", Read::Footer};
    const Stop old_man_choice{"scene_old_man", Read::Choice};
    const struct {
        std::string keys;
        std::vector<Stop> tail;  // the last key reads of the run
        const char* node;        // where the script ran out
    } table[] = {
        // Both screens of the closed shop, the help screen, both of the old man.
        {"3A",
         {old_man_choice,
          {"scene_closed_shop", Read::Footer},
          {"scene_closed_shop", Read::Footer},
          {"scene_closed_shop", Read::Help},
          old_man_narration,
          old_man_choice},
         "scene_old_man"},
        {"1A",
         {old_man_choice,
          {"scene_neck_bite", Read::Footer},
          {"scene_neck_bite", Read::Help},
          old_man_narration,
          old_man_choice},
         "scene_old_man"},
        // The errand stays the errand: no way back to the old man.
        {"21A",
         {{"scene_cigarette_errand", Read::Choice},
          {"scene_sticker_razor", Read::Footer},
          {"scene_sticker_razor", Read::Help},
          {"scene_cigarette_errand", Read::Choice}},
         "scene_cigarette_errand"},
        // Back to the shrapnel, and the head wound still leads on to the booth.
        {"42A1",
         {{"scene_infected_shrapnel", Read::Footer},
          {"scene_infected_shrapnel", Read::Help},
          {"scene_shrapnel", Read::Choice},
          {"scene_shrapnel_graze", Read::Footer},
          {"scene_booth_notice", Read::Choice}},
         "scene_booth_notice"},
        {"43A1",
         {{"scene_finger_shrapnel", Read::Footer},
          {"scene_finger_shrapnel", Read::Help},
          {"scene_shrapnel", Read::Choice},
          {"scene_shrapnel_graze", Read::Footer},
          {"scene_booth_notice", Read::Choice}},
         "scene_booth_notice"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.keys);
        const Played p = play("C" + to_old_man + c.keys);
        EXPECT_TRUE(p.ran_out);
        EXPECT_EQ(p.last_stops(c.tail.size()), c.tail);
        EXPECT_EQ(p.last_node(), c.node);
        const int old_man_shown = c.keys[0] == '1' || c.keys[0] == '3' ? 2 : 1;
        EXPECT_EQ(p.count_scene("scene_old_man"), old_man_shown);
    }
    // B at the same help screen ends the game.
    const Played p = play("C" + to_old_man + "3B");
    EXPECT_EQ(p.exit_code, 0);
    EXPECT_EQ(p.count_scene("scene_old_man"), 1);
}

TEST(OldManWalk, FlushAndGrazeLeadStraightIntoTheBooth) {
    const struct {
        std::string keys;
        const char* reaction;
        const char* node;
    } table[] = {
        {"22", "scene_flushed_bomb", "scene_cigarette_errand"},
        {"41", "scene_shrapnel_graze", "scene_shrapnel"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.keys);
        const Played p = play("B" + to_old_man + c.keys);
        EXPECT_TRUE(p.ran_out);
        EXPECT_EQ(p.last_stops(3), (std::vector<Stop>{{c.node, Read::Choice},
                                                      {c.reaction, Read::Footer},
                                                      {"scene_booth_notice", Read::Choice}}));
        const auto nodes = p.nodes();
        ASSERT_GE(nodes.size(), 2u);
        EXPECT_EQ(nodes[nodes.size() - 2], c.node);
        EXPECT_EQ(p.last_node(), "scene_booth_notice");
    }
}

TEST(OldManHelp, FlagsOfTheToothEpisodePassThroughUntouched) {
    // All four tooth options tried: back at the old man with every flag set.
    // A wrong key, a fatal shard with a continue and the road to the booth
    // leave them as they are.
    const Played p = play("C" + to_old_man + "5" + "1A2A3A4A" + "9" + "43A1");
    EXPECT_TRUE(p.ran_out);
    EXPECT_EQ(p.last_node(), "scene_booth_notice");
    EXPECT_EQ(p.count_scene("scene_old_man"), 3);
    EXPECT_EQ(p.count_scene("scene_shrapnel"), 2);
    EXPECT_EQ(p.g->tried_a, 1);
    EXPECT_EQ(p.g->tried_b, 1);
    EXPECT_EQ(p.g->tried_c, 1);
    EXPECT_EQ(p.g->tried_d, 1);
}

}  // namespace
}  // namespace dormak
