// The journey into the past: the choice of year, the swamp, the year 1977 and
// the road to lunch with its two riddles, on the simulated machine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/game_helpers.hpp"
#include "sim/screen_checks.hpp"

namespace dormak {
namespace {

using sim::Played;
using sim::SimMachine;

// The quickest road from the title screen to the choice of year (after the
// menu letter): shoot the stranger, take the cat's offer, the creaking door,
// into the burning house, read the notice, the time machine, the past.
const std::string to_history = "1122111";
const std::string with_help = "C" + to_history;
const std::string ordinary = "B" + to_history;

// ---------------------------------------------------------------- helpers

// The nodes reached after the choice of year was first shown.
std::vector<std::string> nodes_from_history(const Played& p) {
    return sim::from_first(p.nodes(), "scene_history_year");
}

TEST(HistoryWalk, TheQuickestRoadReachesTheChoiceOfYear) {
    for (const auto& keys : {with_help, ordinary}) {
        const Played p = sim::play(keys);
        EXPECT_TRUE(sim::waits_at(p, "scene_history_year"));
        EXPECT_EQ(p.count_scene("scene_history_year"), 1);
    }
}

// ---------------------------------------------------------------- the choice of year

TEST(HistoryYear, YearZeroAndNoYearComeBackHoweverOftenWithA) {
    const Played p = sim::play(with_help + "1A4A1A4A4A");
    EXPECT_TRUE(sim::waits_at(p, "scene_history_year"));
    EXPECT_EQ(p.count_scene("scene_year_zero"), 2);
    EXPECT_EQ(p.count_scene("scene_trick_question"), 3);
    EXPECT_EQ(p.count_scene("scene_history_year"), 6);
    EXPECT_EQ(p.count_scene("scene_destinations"), 1);  // never back to the menu
}

TEST(HistoryYear, YearZeroAndNoYearEndTheGameWithB) {
    for (const std::string keys : {"1B", "4B", "1A4B", "4A1B"}) {
        SCOPED_TRACE(keys);
        EXPECT_TRUE(sim::ended(sim::play(with_help + keys)));
    }
}

TEST(HistoryYear, The1977AnswersCrossTheirBridgeToTheNextQuestion) {
    const struct {
        const char* key;
        const char* bridge;
    } cases[] = {{"1", "scene_claims_to_know"}, {"2", "scene_admits_ignorance"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        const Played p = sim::play(with_help + "3" + c.key);
        EXPECT_TRUE(sim::waits_at(p, "scene_1977_question"));
        EXPECT_EQ(p.count_scene(c.bridge), 1);
        EXPECT_EQ(p.count_scene("scene_claims_to_know") + p.count_scene("scene_admits_ignorance"),
                  1);
    }
}

// ---------------------------------------------------------------- the swamp

TEST(HistorySwamp, OneAnswerTriedBEndsAndARedrawsTheSwamp) {
    for (const std::string answer : {"1", "2"}) {
        SCOPED_TRACE(answer);
        EXPECT_TRUE(sim::ended(sim::play(with_help + "2" + answer + "B")));

        const Played p = sim::play(with_help + "2" + answer + "A");
        EXPECT_TRUE(sim::waits_at(p, "scene_swamp"));
        EXPECT_EQ(p.count_scene("scene_swamp"), 2);
        EXPECT_EQ(p.count_scene("scene_history_year"), 1);
        EXPECT_EQ(p.g->tried_a, answer == "1");
        EXPECT_EQ(p.g->tried_b, answer == "2");
    }
}

// ---------------------------------------------------------------- the road to lunch

TEST(HistoryLunch, AnswerTwoFirstThenTheSecondRiddleLeadsBackToTheYear) {
    const Played a = sim::play(with_help + "52A");
    EXPECT_TRUE(sim::waits_at(a, "scene_lunch_riddle"));
    EXPECT_EQ(a.count_scene("scene_lunch_riddle"), 2);

    for (const std::string last : {"A", "B"}) {
        SCOPED_TRACE(last);
        const Played p = sim::play(with_help + "52A" + "11A2" + last);
        EXPECT_TRUE(sim::waits_at(p, "scene_history_year"));
        EXPECT_EQ(nodes_from_history(p),
                  (std::vector<std::string>{"scene_history_year", "scene_lunch_riddle",
                                            "scene_lunch_riddle", "scene_birth_riddle",
                                            "scene_birth_riddle", "scene_history_year"}));
        EXPECT_EQ(p.count_scene("scene_birth_guessed"), 1);
        EXPECT_EQ(p.count_scene("scene_birth_dont_know"), 1);
    }
}

TEST(HistoryLunch, AnswerOneFirstReturnsToTheFirstRiddleThenToTheYear) {
    for (const std::string inner_last : {"A", "B"}) {
        for (const std::string outer_last : {"A", "B"}) {
            SCOPED_TRACE(inner_last + outer_last);
            const Played first = sim::play(with_help + "51" + "2A1" + inner_last);
            EXPECT_TRUE(sim::waits_at(first, "scene_lunch_riddle"));
            EXPECT_EQ(first.g->tried_a, 1);
            EXPECT_EQ(first.g->tried_b, 0);
            EXPECT_EQ(first.g->inner_tried_a + first.g->inner_tried_b, 2);

            const Played p = sim::play(with_help + "51" + "2A1" + inner_last + "2" + outer_last);
            EXPECT_TRUE(sim::waits_at(p, "scene_history_year"));
            EXPECT_EQ(nodes_from_history(p),
                      (std::vector<std::string>{"scene_history_year", "scene_lunch_riddle",
                                                "scene_birth_riddle", "scene_birth_riddle",
                                                "scene_lunch_riddle", "scene_history_year"}));
            EXPECT_EQ(p.count_scene("scene_lunch_lost"), 1);
        }
    }
}

TEST(HistoryLunch, TakingAnswerOneAgainMakesTheSecondRiddleStartOver) {
    // Back at the first riddle with both riddle answers tried; answer 1 again.
    const std::string again = with_help + "51" + "1A2A" + "1";
    // One riddle answer now counts as one, not as the last: B ends the game.
    EXPECT_TRUE(sim::ended(sim::play(again + "1B")));

    const Played p = sim::play(again + "2A");
    EXPECT_TRUE(sim::waits_at(p, "scene_birth_riddle"));
    EXPECT_EQ(p.g->inner_tried_a, 0);
    EXPECT_EQ(p.g->inner_tried_b, 1);
    EXPECT_EQ(p.count_scene("scene_birth_riddle"), 4);
}

// ---------------------------------------------------------------- timed screens

TEST(HistoryTiming, TheDrowningScreenComesRowByRow) {
    const Played p = sim::play_scene(scene_drowned_in_swamp, {.keep_presents = true});
    // From the key at the second footer on.
    const auto shown = sim::shown_rows(p, p.m->stops().at(1).at_ms);
    ASSERT_EQ(shown.size(), 5u);
    EXPECT_EQ(shown[0].rows, (std::vector<int>{3, 5, 7, 9, 11, 13, 15, 17, 19, 24}));
    EXPECT_EQ(shown[1].rows, std::vector<int>{});
    EXPECT_EQ(shown[2].rows, std::vector<int>{3});
    EXPECT_EQ(shown[3].rows, (std::vector<int>{3, 6}));
    EXPECT_EQ(shown[4].rows, (std::vector<int>{3, 6, 9, 11, 13, 15, 17, 20, 24}));
    EXPECT_EQ(shown[2].at_ms - shown[1].at_ms, 1000);
    EXPECT_EQ(shown[3].at_ms - shown[2].at_ms, 1000);
    EXPECT_EQ(shown[4].at_ms - shown[3].at_ms, 2000);
}

TEST(HistoryTiming, TheLunchIsLostThreeSecondsBeforeTheHeroIsChasedOff) {
    const auto shown = sim::shown_rows(sim::play_scene(scene_lunch_lost, {.keep_presents = true}));
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].rows, (std::vector<int>{3, 5}));
    EXPECT_EQ(shown[1].rows, (std::vector<int>{3, 5, 8, 24}));
    EXPECT_EQ(shown[1].at_ms - shown[0].at_ms, 3000);
}

}  // namespace
}  // namespace dormak
