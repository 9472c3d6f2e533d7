// The street: the layout of its screens, every way out of it into the yard,
// its fatal endings, what its roads into its two tracked nodes do in help
// mode, the screens a wrong key brings back, and the pause before the
// narrator relents over the shot cat.
#include <gtest/gtest.h>

#include "sim/game_helpers.hpp"
#include "sim/layout_check.hpp"

namespace dormak {
namespace {

using sim::play;
using sim::Played;
using Strings = std::vector<std::string>;

// ---------------------------------------------------------------- layout

using sim::farewell;

const sim::SceneLayout layouts[] = {
    // The glasses line is 49 characters, its last a space.
    {scene_rainy_street,
     {{3, 5, 7, 9, 11, 13, 16, 18, 24}, {3, 5, 7, 9, 24}, {3, 24}},
     {},
     {},
     {{1, 3, 65}, {1, 5, 48}, {1, 7, 43}, {1, 9, 34}}},
    {scene_street_choice,
     {{4, 8, 10, 12, 14, 16, 22}},
     {8, 10, 12, 14, 16},
     {{0, 4, "   Čo urobíš ?"}, {0, 8, "        1. ", true}}},
    {scene_cat_alliance,
     {{5, 7, 10, 13, 15, 17, 22}},
     {13, 15, 17},
     {{0, 10, "        Prijmeš ho ?"},
      {0, 13, "           1. Áno."},
      {0, 15, "           2. Nie."}},
     {},
     {{0, 10, 8}}},
    {scene_new_friend, {{3, 24}}},
    {scene_cat_offended, {{3, 24}}},
    {scene_cat_shot, {{3, 5, 8, 10, 24}}, {}, {{0, 8, "   Ale no !!!"}}},
    {scene_enter_yard, {{3, 5, 24}}},
    {scene_hurt_leg,
     {{3, 5, 9, 11, 13, 22}},
     {9, 11, 13},
     {{0, 3, "   Dopadol  si   ", true}},
     {{0, 3, 59}}},
    {scene_leg_bandaged, {{3, 5, 24}}},
    {scene_lorry, {{3, 5, 7, 24}}, {}, {farewell(0, 7)}},
    {scene_leg_ignored, {{3, 5, 24}}, {}, {{0, 3, "   Dobre robíš."}}},
    {scene_yard_listen, {{3, 5, 24}}},
    {scene_flee,
     {{3, 5, 7, 9, 11, 13, 15, 17, 19, 24}, {3, 5, 7, 10, 24}},
     {},
     {farewell(1, 10)},
     {{0, 3, 58},
      {0, 5, 67},
      {0, 7, 45},
      {0, 9, 74},
      {0, 11, 45},
      {0, 13, 74},
      {0, 15, 69},
      {0, 17, 14},
      {0, 19, 62}}},
    {scene_cat_fed,
     {{3, 5, 7, 24}, {3, 5, 7, 9, 11, 14, 16, 22}},
     {14, 16},
     {{1, 14, "      1. Áno."}, {1, 16, "      2. Nie."}}},
    // The 80-character line wraps by itself: rows 6 and 7 stay empty.
    {scene_frozen, {{3, 5, 8, 10, 24}}, {}, {{0, 3, "   Nie !"}, farewell(0, 10)}},
    {scene_eaten,
     {{3, 5, 7, 10, 24}},
     {},
     {{0, 3, "   Áno !"}, {0, 7, "   Končíš !"}, farewell(0, 10)}},
    {scene_flamethrower, {{3, 5, 7, 10, 12, 14, 22}}, {10, 12, 14}, {{0, 7, "   Čo urobíš ?"}}},
    {scene_polite_gangster, {{3, 5, 7, 10, 24}}, {}, {{0, 3, "   Dobre robíš !"}, farewell(0, 10)}},
    {scene_laser_duel,
     {{3, 5, 7, 9, 12, 15, 24}, {3, 7, 24}},
     {},
     {{0, 12, "   Fuj !!!"}, farewell(1, 7)},
     {{0, 7, 76}}},
    {scene_spat_on, {{3, 5, 8, 24}}, {}, {farewell(0, 8)}},
};

TEST(StreetScenes, EveryScreenHasItsRowsLengthsAndFixedTexts) {
    for (const auto& l : layouts) sim::check_layout(l);
}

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

TEST(StreetWalks, EachFatalOptionEndsAnOrdinaryGameAfterItsReaction) {
    const std::pair<const char*, const char*> deaths[] = {
        {"B3", "scene_flee"},     {"B22", "scene_lorry"},           {"B41", "scene_frozen"},
        {"B42", "scene_eaten"},   {"B51", "scene_polite_gangster"}, {"B52", "scene_laser_duel"},
        {"B53", "scene_spat_on"},
    };
    for (const auto& [keys, reaction] : deaths) {
        SCOPED_TRACE(keys);
        const Played p = play(keys);
        ASSERT_FALSE(p.ran_out);
        EXPECT_EQ(p.exit_code, 0);
        EXPECT_EQ(p.scenes().back(), reaction);
        EXPECT_EQ(p.count_scene(reaction), 1);
        EXPECT_EQ(p.count_reads(Read::Help), 0);
        EXPECT_EQ(p.g->cat_status, 1);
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

// The stops of one scene routine, as (why, row) pairs: what the screen at
// that key read showed on the given row.
std::vector<std::pair<Read, std::string>> stops_of(const Played& p, const std::string& scene,
                                                   int row) {
    std::vector<std::pair<Read, std::string>> out;
    for (const auto& st : p.m->stops())
        if (st.scene == scene) out.push_back({st.why, row_trimmed(st.screen, row)});
    return out;
}

TEST(StreetWrongKeys, TheNodeSceneComesBackWholeAndOnlyIt) {
    // "3" is no answer where there are only two: both screens of the cat's
    // meal come back, the footer between them, then the question.
    {
        const Played p = play("B43");
        ASSERT_TRUE(p.ran_out);
        EXPECT_EQ(p.nodes(), (Strings{"scene_street_choice", "scene_cat_fed", "scene_cat_fed"}));
        // The warning's footer is read while the meal is still the scene
        // last begun: its row 3 is empty, the meal's screens are not.
        const auto row3 = stops_of(p, "scene_cat_fed", 3);
        ASSERT_EQ(row3.size(), 5u);
        const std::string meal = row3[0].second, question = row3[1].second;
        EXPECT_NE(meal, question);
        EXPECT_FALSE(meal.empty());
        EXPECT_EQ(row3, (std::vector<std::pair<Read, std::string>>{{Read::Footer, meal},
                                                                   {Read::Choice, question},
                                                                   {Read::Footer, ""},
                                                                   {Read::Footer, meal},
                                                                   {Read::Choice, question}}));
        EXPECT_EQ(stops_of(p, "scene_cat_fed", 4)[2].second, "   Dávaj si pozor na to, čo píšeš !");
        EXPECT_EQ(scenes_from_street(p),
                  (Strings{"scene_street_choice", "scene_cat_fed", "scene_cat_fed"}));
    }
    // "4" at the cat's offer: the lucky shot is told again before the offer.
    {
        const Played p = play("B14");
        ASSERT_TRUE(p.ran_out);
        std::vector<const Screen*> offers;
        for (const auto& st : p.m->stops())
            if (st.scene == "scene_cat_alliance" && st.why == Read::Choice)
                offers.push_back(&st.screen);
        ASSERT_EQ(offers.size(), 2u);
        EXPECT_FALSE(row_blank(*offers[0], 5));  // the shot, above the offer
        EXPECT_EQ(screen_text(*offers[1]), screen_text(*offers[0]));
        EXPECT_EQ(p.last_node(), "scene_cat_alliance");
    }
    // "6" on the street: the choice again, not the rainy street's three screens.
    {
        const Played p = play("B6");
        ASSERT_TRUE(p.ran_out);
        EXPECT_EQ(p.count_scene("scene_rainy_street"), 1);
        EXPECT_EQ(p.count_scene("scene_street_choice"), 2);
        // Title, the rainy street's three footers, the question, the
        // warning's footer, and the question again.
        std::vector<std::pair<Read, std::string>> reads;
        for (const auto& st : p.m->stops()) reads.push_back({st.why, st.scene});
        const std::string rain = "scene_rainy_street", street = "scene_street_choice";
        EXPECT_EQ(reads, (std::vector<std::pair<Read, std::string>>{{Read::Title, ""},
                                                                    {Read::Footer, rain},
                                                                    {Read::Footer, rain},
                                                                    {Read::Footer, rain},
                                                                    {Read::Choice, street},
                                                                    {Read::Footer, street},
                                                                    {Read::Choice, street}}));
        const auto& st = p.m->stops();
        EXPECT_EQ(row_trimmed(st.back().screen, 4), "   Čo urobíš ?");
    }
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
