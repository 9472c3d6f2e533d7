// The decision-node engine on a small story of its own: a menu whose
// re-entry clears the flags, a tracked node, an outer node with an inner
// node, an untracked fatal option, a fatal option without help and an ending.
#include <gtest/gtest.h>

#include "sim/game_helpers.hpp"
#include "story/table.hpp"

namespace dormak {
namespace {

void screen_named(Game& g, const char* name, bool choice) {
    g.con.note(Note::Scene, name);
    g.con.clear();
    g.con.new_lines(2);
    g.con.screen().write(std::string("   ") + name);
    g.con.new_line();
    choice ? g.con.choice_prompt() : g.con.page_pause();
}

void scene_menu(Game& g) {
    screen_named(g, "menu", true);
}
void scene_tracked(Game& g) {
    screen_named(g, "tracked", true);
}
void scene_outer(Game& g) {
    screen_named(g, "outer", true);
}
void scene_inner(Game& g) {
    screen_named(g, "inner_intro", false);  // a node with two screens
    screen_named(g, "inner", true);
}
void scene_death(Game& g) {
    screen_named(g, "death", false);
}

extern const Node tracked;
// Into the tracked node from outside it: its flags are cleared on the way.
Outcome clear_then_tracked(Game& g) {
    clear_tried_flags(g);
    return onward(tracked);
}

extern const Node menu, tracked, outer, inner;

// The options' actions: a death scene, then how the story goes on.
using death = table::show<scene_death>;
constexpr Action dies = death::then_fatal;

constexpr Node menu{"menu",
                    scene_menu,
                    {table::show<>::then<outer>, clear_then_tracked, dies,
                     death::then_fatal_without_help, death::then_ending},
                    {},
                    true};
constexpr Node tracked{"tracked", scene_tracked, {dies, dies}, {Tracking::Tracked, menu}};
constexpr Node outer{"outer",
                     scene_outer,
                     {[](Game& g) { return enter_inner(g, inner); }, dies},
                     {Tracking::Tracked, menu}};
constexpr Node inner{"inner", scene_inner, {dies, dies}, {Tracking::Inner, outer}};

// The little story from its menu, with these keys.
sim::Played walk(const std::string& keys, int help_mode) {
    return sim::play_from(menu, keys, help_mode);
}

struct Case {
    const char* what;
    int help;
    std::string keys;
    std::string lands;  // node waiting for an answer, or "end"
    int help_screens;
};

TEST(Engine, FatalOutcomesAndAllTriedReturns) {
    const Case cases[] = {
        {"ordinary game: a fatal option ends it", 0, "3", "end", 0},
        {"ordinary game: tracked or not", 0, "21", "end", 0},
        {"help, untracked, A continues at the node", 1, "3A", "menu", 1},
        {"help, untracked, B ends", 1, "3B", "end", 1},
        {"fatal without help never shows the help screen", 1, "4", "end", 0},
        {"the ending", 1, "5", "end", 0},
        {"tracked, first option, A stays", 1, "21A", "tracked", 1},
        {"tracked, the same option twice counts once", 1, "21A1A", "tracked", 2},
        {"tracked, all tried returns", 1, "21A2A", "menu", 2},
        {"tracked, all tried returns even on B", 1, "21A2B", "menu", 2},
        {"tracked, B before all tried ends", 1, "21B", "end", 1},
        {"inner, A stays at the inner node", 1, "111A", "inner", 1},
        {"inner, all tried, outer not: back to the outer node", 1, "111A2A", "outer", 2},
        {"inner, all tried on B: still back to the outer node", 1, "111A2B", "outer", 2},
        {"outer's own fatal option first, then the inner node", 1, "12A11A2B", "menu", 3},
        {"inner exhausted first, then the outer fatal option", 1, "111A2A2B", "menu", 3},
        {"outer fatal option, B before all tried", 1, "12B", "end", 1},
        {"re-entering the inner node clears its flags", 1, "111A2A11A", "inner", 3},
    };
    for (const auto& c : cases) {
        const auto w = walk(c.keys, c.help);
        EXPECT_EQ(w.exit_code == 0 ? "end" : w.last_node(), c.lands) << c.what;
        EXPECT_EQ(w.count_reads(Read::Help), c.help_screens) << c.what;
        if (c.lands == "end") {
            EXPECT_EQ(w.exit_code, 0) << c.what;
        }
    }
}

TEST(Engine, FlagsAreClearedOnlyWhereTheTablesSay) {
    // A wrong key at the tracked node keeps its flag...
    auto w = walk("21Ax", 1);
    EXPECT_EQ(w.last_node(), "tracked");
    EXPECT_EQ(w.g->tried_a, 1);
    // ...and the all-tried return lands at the menu, whose re-entry point
    // clears the flags again.
    w = walk("21A2A", 1);
    EXPECT_EQ(w.last_node(), "menu");
    EXPECT_EQ(w.g->tried_a + w.g->tried_b, 0);
    // The inner node's return to the outer node keeps the outer flags.
    w = walk("111A2A", 1);
    EXPECT_EQ(w.last_node(), "outer");
    EXPECT_EQ(w.g->tried_a, 1);
    EXPECT_EQ(w.g->inner_tried_a + w.g->inner_tried_b, 2);
    // Entering the inner node clears only as many inner flags as it has options.
    sim::SimMachine m("1");
    Game g(m);
    g.inner_tried_a = g.inner_tried_b = g.inner_tried_c = 1;
    g.node = &outer;
    g.option = 0;
    enter_inner(g, inner);
    EXPECT_EQ(g.tried_a, 1);
    EXPECT_EQ(g.inner_tried_a + g.inner_tried_b, 0);
    EXPECT_EQ(g.inner_tried_c, 1);
}

TEST(Engine, WrongKeysAreEverythingButTheNodesDigits) {
    using namespace std::string_literals;
    for (const std::string& key : {"3"s, "0"s, "9"s, "x"s, "A"s, "\0H"s, "\r"s}) {
        const auto w = walk("2" + key, 1);
        EXPECT_EQ(w.last_node(), "tracked") << int(key[0]);
        // A key without a character is one wrong key: its 0 brings the
        // warning, and its scan code, waiting, passes the warning's footer.
        EXPECT_EQ(w.g->wrong_key_count, 1) << int(key[0]);
        EXPECT_EQ(w.g->last_key, key.size() == 2 ? 'H' : ' ') << int(key[0]);
        EXPECT_EQ(w.m->keys_left(), 0u);
    }
}

TEST(Engine, ACursorKeyAfterAWarningAnswersTheForgivenessScreenItself) {
    using namespace std::string_literals;
    // Warned by "x"; the cursor key's 0 brings the forgiveness screen, and
    // its scan code is the answer there: no "1", so the game ends.
    const auto w = walk("2x\0H"s, 1);
    EXPECT_EQ(w.exit_code, 0);
    EXPECT_EQ(w.g->pardon_count, 0);
    std::vector<Read> reads;
    for (const auto& s : w.m->stops()) reads.push_back(s.why);
    EXPECT_EQ(reads, (std::vector<Read>{Read::Choice, Read::Choice, Read::Footer, Read::Choice,
                                        Read::Forgiveness}));
    EXPECT_EQ(w.m->keys_read(), "2x \0H"s);
}

TEST(Engine, ReEntryShowsTheWholeSceneAgain) {
    // A wrong key at the inner node shows both of its screens again.
    const auto w = walk("11x", 1);
    const auto s = w.m->scenes();
    EXPECT_EQ(std::count(s.begin(), s.end(), "inner_intro"), 2);
    // The echo of the answer stands at column 15 of row 22 for 300 ms.
    const auto& stops = w.m->stops();
    ASSERT_GE(stops.size(), 2u);
    const long asked = stops[0].at_ms;
    EXPECT_EQ(stops[1].at_ms - asked, 300 + 10);  // the echo, then the next prompt's beep
}

}  // namespace
}  // namespace dormak
