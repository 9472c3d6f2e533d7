// The old man behind the creaking door: the screens' layout, the roads out of
// the three nodes, and where help mode and wrong keys bring the player back.
#include <gtest/gtest.h>

#include <utility>

#include "sim/game_helpers.hpp"

namespace dormak {
namespace {

using sim::play;
using sim::Played;

// From the title screen to the old man: the stranger shot, the cat's alliance
// accepted, the polite knock at the creaking door.
const std::string to_old_man = "113";

using Stop = std::pair<std::string, Read>;

// Every key read of a run as (scene on the screen, what the key was for).
std::vector<Stop> stops_of(const Played& p) {
    std::vector<Stop> out;
    for (const auto& s : p.m->stops()) out.emplace_back(s.scene, s.why);
    return out;
}

// The last n key reads of a run.
std::vector<Stop> last_stops(const Played& p, std::size_t n) {
    const auto all = stops_of(p);
    if (all.size() < n) return all;
    return {all.end() - static_cast<std::ptrdiff_t>(n), all.end()};
}

int leading_spaces(const std::string& row) {
    int n = 0;
    while (n < static_cast<int>(row.size()) && row[static_cast<std::size_t>(n)] == ' ') ++n;
    return n;
}

struct Screenful {
    std::vector<int> rows;       // text rows, the footer's 24 or the prompt's 22 included
    std::vector<int> options;    // rows where options 1, 2, ... begin
    std::vector<int> continued;  // second rows of two-row options
};

struct SceneLayout {
    const char* name;
    SceneFn scene;
    std::vector<Screenful> screens;
    std::vector<std::pair<int, std::string>> fixed_rows;  // on the last screen, trimmed
};

TEST(OldManScreens, EveryScreenHasItsRowsIndentsAndNeverScrolls) {
    const std::string farewell = "   Ahoj !!!";
    const SceneLayout table[] = {
        {"scene_old_man",
         scene_old_man,
         {{{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24}, {}, {}},
          {{3, 6, 8, 10, 12, 14, 22}, {6, 8, 10, 12, 14}, {}}},
         {{3, "   Čo teraz spravíš ?"}}},
        {"scene_neck_bite",
         scene_neck_bite,
         {{{3, 5, 7, 9, 11, 14, 24}, {}, {}}},
         {{14, farewell}}},
        {"scene_cigarette_errand",
         scene_cigarette_errand,
         {{{3, 5, 7, 9, 12, 14, 16, 22}, {12, 14}, {16}}},
         {}},
        {"scene_closed_shop",
         scene_closed_shop,
         {{{3, 5, 7, 9, 11, 13, 16, 24}, {}, {}}, {{3, 5, 7, 10, 24}, {}, {}}},
         {{10, farewell}}},
        {"scene_shrapnel",
         scene_shrapnel,
         {{{2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22}, {16, 18, 20}, {}}},
         {{14, "   Kde ?"}}},
        {"scene_sticker_razor",
         scene_sticker_razor,
         {{{3, 5, 7, 10, 24}, {}, {}}},
         {{10, farewell}}},
        {"scene_flushed_bomb", scene_flushed_bomb, {{{3, 5, 6, 8, 11, 14, 16, 24}, {}, {}}}, {}},
        {"scene_shrapnel_graze",
         scene_shrapnel_graze,
         {{{3, 5, 7, 9, 11, 13, 15, 24}, {}, {}}},
         {}},
        {"scene_infected_shrapnel",
         scene_infected_shrapnel,
         {{{3, 5, 7, 9, 11, 14, 24}, {}, {}}},
         {{14, farewell}}},
        {"scene_finger_shrapnel",
         scene_finger_shrapnel,
         {{{3, 5, 7, 9, 11, 13, 15, 18, 24}, {}, {}}},
         {}},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        const Played p = sim::play_scene(c.scene);
        EXPECT_EQ(p.scenes(), std::vector<std::string>{c.name});
        auto screens = sim::stop_screens(p);
        const bool choice = screens.size() < c.screens.size();
        if (choice) screens.push_back(&p.screen());  // the choice screen waits for no key here
        ASSERT_EQ(screens.size(), c.screens.size());
        for (std::size_t i = 0; i < screens.size(); ++i) {
            SCOPED_TRACE("screen " + std::to_string(i + 1));
            const Screen& s = *screens[i];
            const Screenful& want = c.screens[i];
            EXPECT_EQ(sim::text_rows(s), want.rows);
            const bool last_is_choice = choice && i + 1 == screens.size();
            EXPECT_EQ(s.row_trimmed(last_is_choice ? 22 : 24).find(last_is_choice ? "???" : "<"),
                      last_is_choice ? 8u : 20u);
            // Narration three spaces in, options six, an option's second row nine.
            int option = 0;
            for (const int r : want.rows) {
                if (r == 22 || r == 24) continue;
                const std::string row = s.row_text(r);
                const bool is_option =
                    std::find(want.options.begin(), want.options.end(), r) != want.options.end();
                const bool is_continued = std::find(want.continued.begin(), want.continued.end(),
                                                    r) != want.continued.end();
                if (is_option) {
                    EXPECT_EQ(row.substr(0, 9), "      " + std::to_string(++option) + ". ")
                        << "row " << r;
                } else {
                    EXPECT_EQ(leading_spaces(row), is_continued ? 9 : 3) << "row " << r;
                }
            }
        }
        for (const auto& [row, text] : c.fixed_rows)
            EXPECT_EQ(screens.back()->row_trimmed(row), text) << "row " << row;
        EXPECT_EQ(p.screen().scrolls(), 0);
    }
    // The farewell shares its row with the closing remark, three spaces apart.
    const Played p = sim::play_scene(scene_finger_shrapnel);
    const std::string last = p.m->stops().back().screen.row_trimmed(18);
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
        EXPECT_EQ(last_stops(p, c.screens + 1).front().second, Read::Choice);
        for (const auto& s : last_stops(p, c.screens)) EXPECT_EQ(s, Stop(c.reaction, Read::Footer));
        EXPECT_TRUE(sim::text_rows(p.screen()).empty());
        EXPECT_EQ(p.screen().text_colour(), 15);
        EXPECT_EQ(p.screen().background(), 0);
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
        EXPECT_EQ(last_stops(p, c.tail.size()), c.tail);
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
    EXPECT_NE(stops[n - 3].screen.text().find("Dávaj si pozor"), std::string::npos);
    EXPECT_EQ(stops[n - 2].why, Read::Footer);
    EXPECT_EQ(stops[n - 2].screen.text(), stops[n - 5].screen.text());
    EXPECT_EQ(stops[n - 1].screen.text(), stops[n - 4].screen.text());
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
        EXPECT_EQ(last_stops(p, 3), (std::vector<Stop>{{c.node, Read::Choice},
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
