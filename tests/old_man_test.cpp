// The old man behind the creaking door: the screens' layout, the roads out of
// the three nodes, and where help mode and wrong keys bring the player back.
#include <gtest/gtest.h>

#include <utility>

#include "sim/game_helpers.hpp"
#include "sim/layout_check.hpp"
#include "sim/screen_checks.hpp"

namespace dormak {
namespace {

using sim::play;
using sim::Played;

// From the title screen to the old man: the stranger shot, the cat's alliance
// accepted, the polite knock at the creaking door.
const std::string to_old_man = "113";

using sim::Stop;

TEST(OldManScreens, EveryScreenHasItsRowsIndentsAndNeverScrolls) {
    using sim::farewell;
    const sim::SceneLayout table[] = {
        {scene_old_man,
         {{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}, {3, 6, 8, 10, 12, 14, 22}},
         {6, 8, 10, 12, 14},
         {{1, 3, "   Čo teraz spravíš ?"}}},
        {scene_neck_bite, {{3, 5, 7, 9, 11, 14, 24}}, {}, {farewell(0, 14)}},
        // The second option takes two rows, the second under its text.
        {scene_cigarette_errand, {{3, 5, 7, 9, 12, 14, 16, 22}}, {12, 14}},
        {scene_closed_shop,
         {{3, 5, 7, 9, 11, 13, 16, 24}, {3, 5, 7, 10, 24}},
         {},
         {farewell(1, 10)}},
        {scene_shrapnel,
         {{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}},
         {16, 18, 20},
         {{0, 14, "   Kde ?"}}},
        {scene_sticker_razor, {{3, 5, 7, 10, 24}}, {}, {farewell(0, 10)}},
        {scene_flushed_bomb, {{3, 5, 6, 8, 11, 14, 16, 24}}},
        {scene_shrapnel_graze, {{3, 5, 7, 9, 11, 13, 15, 24}}},
        {scene_infected_shrapnel, {{3, 5, 7, 9, 11, 14, 24}}, {}, {farewell(0, 14)}},
        {scene_finger_shrapnel, {{3, 5, 7, 9, 11, 13, 15, 18, 24}}},
    };
    for (const auto& c : table) sim::check_layout(c);
    // The farewell shares its row with the closing remark, three spaces apart.
    const Played p = sim::play_scene(scene_finger_shrapnel);
    const std::string last = row_trimmed(p.m->stops().back().screen, 18);
    ASSERT_GT(last.size(), 16u);
    EXPECT_EQ(last.substr(last.size() - 11), "   Ahoj !!!");
    EXPECT_NE(last[last.size() - 12], ' ');
}

TEST(OldManWalk, OrdinaryGameEndsAfterEveryFatalReaction) {
    const struct {
        std::string keys;
        const char* reaction;
        std::size_t screens;
    } table[] = {
        {"1", "scene_neck_bite", 1},        {"3", "scene_closed_shop", 2},
        {"21", "scene_sticker_razor", 1},   {"42", "scene_infected_shrapnel", 1},
        {"43", "scene_finger_shrapnel", 1},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.keys);
        const Played p = play("B" + to_old_man + c.keys);
        EXPECT_EQ(p.exit_code, 0);
        EXPECT_EQ(p.count_reads(Read::Help), 0);
        EXPECT_EQ(p.scenes().back(), c.reaction);
        EXPECT_EQ(p.count_scene(c.reaction), 1);
        // All of the reaction's footers, then nothing more: the game is over.
        EXPECT_EQ(p.last_stops(c.screens + 1).front().second, Read::Choice);
        for (const auto& s : p.last_stops(c.screens)) EXPECT_EQ(s, Stop(c.reaction, Read::Footer));
        EXPECT_TRUE(sim::ended(p));
    }
}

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

TEST(OldManWalk, WrongKeyAtTheOldManShowsHisNarrationAgain) {
    const Played p = play("B" + to_old_man + "x");
    EXPECT_TRUE(p.ran_out);
    const auto& stops = p.m->stops();
    ASSERT_GE(stops.size(), 5u);
    const auto n = stops.size();
    // The old man's narration and choice, the warning, the narration again
    // with its footer, the choice again.
    EXPECT_EQ(stops[n - 5].why, Read::Footer);
    EXPECT_EQ(stops[n - 4].why, Read::Choice);
    EXPECT_NE(screen_text(stops[n - 3].screen).find("Dávaj si pozor"), std::string::npos);
    EXPECT_EQ(stops[n - 2].why, Read::Footer);
    EXPECT_EQ(screen_text(stops[n - 2].screen), screen_text(stops[n - 5].screen));
    EXPECT_EQ(screen_text(stops[n - 1].screen), screen_text(stops[n - 4].screen));
    EXPECT_EQ(p.count_scene("scene_old_man"), 2);
}

TEST(OldManWalk, KeysPastTheLastOptionAreWrongKeys) {
    const struct {
        std::string keys;  // the road to the node and the key pressed there
        const char* node;
    } table[] = {
        {"6", "scene_old_man"},
        {"0", "scene_old_man"},
        {"23", "scene_cigarette_errand"},
        {"44", "scene_shrapnel"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.keys);
        const Played p = play("B" + to_old_man + c.keys);
        EXPECT_TRUE(p.ran_out);
        EXPECT_EQ(p.g->wrong_key_count, 1);
        const auto nodes = p.nodes();
        ASSERT_GE(nodes.size(), 2u);
        EXPECT_EQ(nodes[nodes.size() - 1], c.node);
        EXPECT_EQ(nodes[nodes.size() - 2], c.node);
    }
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
