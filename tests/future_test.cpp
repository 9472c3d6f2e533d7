// The future: how help mode keeps count at the street and in the test of
// intelligence nested under it (the guillotine's count to three is in
// count_to_three_test.cpp).
#include <gtest/gtest.h>

#include "sim/game_helpers.hpp"

namespace dormak {
namespace {

using sim::play;
using sim::Played;

// From the title to the destination menu by the shortest road, then the
// future; "C" or "B" goes in front.
const std::string to_future =
    "112211"
    "3";

// Where a game with help stands after some tries in the future.
TEST(FutureBranchHelp, ReturnsAfterAllTried) {
    struct Case {
        const char* what;
        const char* keys;  // from scene_future_street on
        const char* node;  // where the player stands at the end
    };
    const Case cases[] = {
        {"the test of intelligence done, 1 and 3 untried: back to the street even on B",
         "2"
         "1A2B",
         "scene_future_street"},
        {"1 and 3, then the test of intelligence: the menu even on B",  //
         "1A3A"
         "2"
         "1A2B",
         "scene_destinations"},
        {"the test of intelligence, then 1 and 3: the menu even on B",  //
         "2"
         "2A1A"
         "1A3B",
         "scene_destinations"},
        {"1, the test of intelligence, then 3: the menu even on B",  //
         "1A"
         "2"
         "1A2A"
         "3B",
         "scene_destinations"},
        {"1 twice and 3 leave the test untried: A stays in the street",  //
         "1A1A3A", "scene_future_street"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Played p = play("C" + to_future + c.keys);
        EXPECT_TRUE(p.ran_out);
        EXPECT_EQ(p.last_node(), c.node);
    }
    // On the way back to the menu its entry clears the flags of the street.
    const Played back = play("C" + to_future +
                             "1A3A"
                             "2"
                             "1A2B");
    EXPECT_EQ(back.g->tried_a + back.g->tried_b + back.g->tried_c, 0);
    // Still in the street, the flags gathered so far stay.
    const Played street = play("C" + to_future +
                               "2"
                               "1A2B");
    EXPECT_EQ(street.g->tried_b, 1);
    EXPECT_EQ(street.g->tried_a + street.g->tried_c, 0);
}

TEST(FutureBranchHelp, ASecondEntryOfTheTestClearsBothInnerFlags) {
    const std::string out_once = "C" + to_future +
                                 "2"
                                 "1A2A";
    // Back in the test, one option and A keeps the player in it...
    const Played a = play(out_once +
                          "2"
                          "2A");
    EXPECT_TRUE(a.ran_out);
    EXPECT_EQ(a.last_node(), "scene_intelligence_test");
    EXPECT_EQ(a.g->inner_tried_a, 0);
    // ...and the other one sends him back to the street, even on B.
    const Played b = play(out_once +
                          "2"
                          "2A1B");
    EXPECT_TRUE(b.ran_out);
    EXPECT_EQ(b.last_node(), "scene_future_street");
    EXPECT_EQ(b.count_scene("scene_intelligence_test"), 4);
    // With one option of the test tried since its second entry, B ends the game.
    const Played end = play(out_once +
                            "2"
                            "2B");
    EXPECT_FALSE(end.ran_out);
    EXPECT_EQ(end.exit_code, 0);
}

}  // namespace
}  // namespace dormak
