// The courtyard, the burning house and the apple tree: the roads out, and
// what help mode does at each of the three nodes.
#include <gtest/gtest.h>

#include "sim/game_helpers.hpp"

namespace dormak {
namespace {
using sim::play;
using sim::Played;

// From the title screen to the creaking door: the stranger shot, the cat's
// alliance accepted.
const std::string to_door = "11";

TEST(YardWalk, BoothLeadsOnToTheNotice) {
    const Played p = play("B" + to_door + "22");
    EXPECT_EQ(p.exit_code, -1);
    EXPECT_EQ(p.count_scene("scene_into_booth"), 1);
    EXPECT_EQ(p.last_node(), "scene_booth_notice");
    const auto scenes = p.scenes();
    ASSERT_GE(scenes.size(), 2u);
    EXPECT_EQ(scenes[scenes.size() - 2], "scene_into_booth");
}

TEST(YardWalk, PoliteKnockLeadsToTheOldMan) {
    const Played p = play("B" + to_door + "3");
    EXPECT_EQ(p.last_node(), "scene_old_man");
    EXPECT_EQ(p.count_scene("scene_burning_house"), 0);
}

TEST(YardHelp, GrandmaContinuesAtTheDoorWhoseOptionsStillWork) {
    const Played p = play("C" + to_door + "1A2");
    EXPECT_TRUE(p.ran_out);
    EXPECT_EQ(p.count_scene("scene_creaking_door"), 2);
    EXPECT_EQ(p.last_node(), "scene_burning_house");
}

TEST(YardHelp, GoingHomeContinuesWithBothScreensOfTheHouseOrEnds) {
    Played p = play("C" + to_door + "24A");
    EXPECT_TRUE(p.ran_out);
    EXPECT_EQ(p.last_node(), "scene_burning_house");
    EXPECT_EQ(p.reads_in("scene_burning_house"),
              (std::vector<Read>{Read::Footer, Read::Choice, Read::Footer, Read::Choice}));

    p = play("C" + to_door + "24B");
    EXPECT_EQ(p.exit_code, 0);
    EXPECT_EQ(p.count_scene("scene_burning_house"), 1);
}

TEST(YardHelp, FirstAppleAnsweredBEndsTheGame) {
    const Played p = play("C" + to_door + "231B");
    EXPECT_EQ(p.exit_code, 0);
    EXPECT_EQ(p.count_scene("scene_poisoned_apples"), 1);
}

TEST(YardHelp, ShootingUpTheGardenAgainClearsTheApples) {
    Played p = play("C" + to_door + "232A1A3");
    EXPECT_TRUE(p.ran_out);
    EXPECT_EQ(p.last_node(), "scene_apple_tree");
    EXPECT_EQ(p.g->tried_a, 0);
    EXPECT_EQ(p.g->tried_b, 0);
    // One apple no longer sends the player back: B ends the game.
    p = play("C" + to_door + "232A1A31B");
    EXPECT_EQ(p.exit_code, 0);
}

}  // namespace
}  // namespace dormak
