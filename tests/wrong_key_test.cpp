// The narrator's answers to wrong keys: the warning, the demand for
// forgiveness granted twice, and the final insult, over the whole game.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/game_helpers.hpp"
#include "sim/screen_checks.hpp"

namespace dormak {
namespace {

using namespace std::string_literals;
using sim::play;

const std::vector<std::string> warning_rows = {
    "",
    "",
    "",
    "   Dávaj si pozor na to, čo píšeš !",
    "",
    "",
    "   Úprimne ťa varujem, môže sa ti to kruto vypomstiť !!!"};
const std::vector<std::string> forgiveness_rows = {
    "",
    "",
    "",
    "   Vidím, že si sa nepoučil a moju predchádzajúcu radu si si nevzal k srdcu !",
    "",
    "",
    "   Dávam ti ale možnosť, aby si svoju chybu napravil.",
    "",
    "",
    "   Odpros ma !!!",
    "",
    "",
    "      1. Áno. Prosím ponížene o odpustenie, pán počítač.",
    "",
    "      2. Nie. Strč sa !"};

void expect_top_rows(const Screen& s, const std::vector<std::string>& rows, int last_row) {
    for (int r = 1; r <= last_row; ++r) {
        const std::string want =
            r <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(r - 1)] : "";
        EXPECT_EQ(row_trimmed(s, r), want) << "row " << r;
    }
}

TEST(WrongKey, WarningOnceThenForgivenessThenTwoPardonsThenTheEnd) {
    // Wrong keys at the first node of the story: x warns, y and z ask for
    // forgiveness (granted twice), w brings the final screen.
    const auto q = play("Bxy1z1w");
    EXPECT_EQ(q.exit_code, 0);
    const auto& stops = q.m->stops();
    std::vector<const sim::KeyStop*> forgiveness;
    for (const auto& s : stops) {
        if (s.why == Read::Forgiveness) forgiveness.push_back(&s);
    }
    ASSERT_EQ(forgiveness.size(), 2u);
    for (const auto* f : forgiveness) {
        expect_top_rows(f->screen, forgiveness_rows, 21);
        EXPECT_EQ(row_trimmed(f->screen, 22), "        ??? -");
        EXPECT_EQ(f->screen.cursor_col(), 15);
    }
    // The warning came once, right after the first wrong key.
    int warnings = 0;
    for (const auto& s : stops)
        if (row_trimmed(s.screen, 4) == warning_rows[3]) {
            ++warnings;
            expect_top_rows(s.screen, warning_rows, 23);
        }
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(q.g->pardon_count, 2);
    EXPECT_EQ(q.g->wrong_key_count, 2);
    EXPECT_TRUE(sim::cleared(q.screen(), 15, 0));
}

TEST(WrongKey, TheEscalationRunsOverTheWholeGameAcrossNodes) {
    // One wrong key at each of four nodes on the road from the street to the
    // burning house: warned, forgiven twice, then the end.
    const auto p = play(
        "B"
        "x"
        "1"
        "x1"
        "1"
        "x1"
        "2"
        "x");
    EXPECT_EQ(p.exit_code, 0);
    std::vector<std::string> where;
    for (const auto& st : p.m->stops())
        if (st.why == Read::Forgiveness) where.push_back(st.scene);  // the node on screen
    EXPECT_EQ(where, (std::vector<std::string>{"scene_cat_alliance", "scene_creaking_door"}));
    const auto nodes = p.nodes();
    EXPECT_EQ(nodes.back(), "scene_burning_house");
    EXPECT_EQ(p.g->pardon_count, 2);
    EXPECT_TRUE(sim::cleared(p.screen(), 15, 0));
}

TEST(WrongKey, PardonScreenAndItsCounters) {
    const auto p = play("Bxy1");
    ASSERT_TRUE(p.ran_out);
    EXPECT_EQ(p.g->wrong_key_count, 1);
    EXPECT_EQ(p.g->pardon_count, 1);
    EXPECT_EQ(p.g->last_key, ' ');  // the pardon's footer, not the answer "1"
    bool pardon_seen = false;
    for (const auto& s : p.m->stops())
        if (row_trimmed(s.screen, 4) == "      Odpúšťam ti !") {
            pardon_seen = true;
            EXPECT_EQ(sim::text_rows(s.screen), (std::vector<int>{4, 24}));
        }
    EXPECT_TRUE(pardon_seen);
    // Back at the node, after the pardon: the node's screen again.
    EXPECT_EQ(p.last_node(), "scene_street_choice");
    EXPECT_EQ(p.count_scene("scene_street_choice"), 3);
}

TEST(WrongKey, AnyAnswerButOneEndsTheGameAfterItsEcho) {
    for (const std::string& answer : {"2"s, "x"s, "9"s, "\0H"s, "1"s}) {
        const auto p = play("Bxy" + answer + "q");
        const auto& stops = p.m->stops();
        const auto it = std::find_if(stops.begin(), stops.end(),
                                     [](const auto& s) { return s.why == Read::Forgiveness; });
        ASSERT_NE(it, stops.end());
        if (answer == "1") {
            EXPECT_TRUE(p.ran_out);
            continue;
        }
        EXPECT_EQ(p.exit_code, 0) << answer;
        EXPECT_TRUE(sim::cleared(p.screen(), 15, 0));
        EXPECT_EQ(p.g->last_key, 'y');  // the answer never becomes the last key
    }
}

// The answer at the forgiveness screen stands behind the prompt for 300 ms,
// with no beep, before the game ends or the pardon is shown.
TEST(WrongKey, TheForgivenessAnswerIsEchoedFor300ms) {
    struct EchoCase {
        std::string answer;
        std::uint8_t echoed;
        bool pardoned;
    };
    const EchoCase cases[] = {
        {"1", '1', true}, {"2", '2', false}, {"x", 'x', false}, {"\0H"s, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.echoed));
        sim::SimMachine m(c.answer + " ");
        m.keep_presents = true;
        Game g(m);
        g.wrong_key_count = 1;  // warned once: the next wrong key asks for forgiveness
        bool ended = false;
        try {
            wrong_key(g);
        } catch (const ProgramExit& e) {
            ended = true;
            EXPECT_EQ(e.code, 0);
        }
        EXPECT_EQ(ended, !c.pardoned);
        const auto& stops = m.stops();
        ASSERT_FALSE(stops.empty());
        ASSERT_EQ(stops[0].why, Read::Forgiveness);
        const long answered = stops[0].at_ms;
        // The echo is on the screen the moment the key has been read...
        const auto echo = std::find_if(m.presents.begin(), m.presents.end(), [&](const auto& p) {
            return p.at_ms == answered && p.screen.at(15, 22).ch == c.echoed &&
                   row_trimmed(p.screen, 4).starts_with("   Vidím");
        });
        ASSERT_NE(echo, m.presents.end()) << "the answer was not echoed at column 15 of row 22";
        // ...and nothing else comes for 300 ms: no sound, no other screen.
        for (const auto& t : m.speaker())
            EXPECT_FALSE(t.at_ms > answered && t.at_ms < answered + 300);
        const auto next = std::find_if(echo, m.presents.end(), [&](const auto& p) {
            return p.screen.at(15, 22).ch != c.echoed ||
                   !row_trimmed(p.screen, 4).starts_with("   Vidím");
        });
        ASSERT_NE(next, m.presents.end());
        EXPECT_EQ(next->at_ms, answered + 300);
        if (c.pardoned) {
            // The pardon's footer waits its own 100 ms after the echo's 300.
            ASSERT_EQ(stops.size(), 2u);
            EXPECT_EQ(stops[1].why, Read::Footer);
            EXPECT_EQ(stops[1].at_ms, answered + 300 + 100);
        } else {
            EXPECT_TRUE(sim::cleared(m.screen(), 15, 0));
        }
    }
}

TEST(WrongKey, TheFinalScreenStandsFor3500ms) {
    sim::SimMachine m;
    m.keep_presents = true;
    Game g(m);
    g.pardon_count = 2;
    g.wrong_key_count = 1;
    try {
        wrong_key(g);
        FAIL();
    } catch (const ProgramExit& e) {
        EXPECT_EQ(e.code, 0);
    }
    ASSERT_GE(m.presents.size(), 2u);
    const Screen& shown = m.presents.front().screen;
    EXPECT_EQ(sim::text_rows(shown), (std::vector<int>{4}));
    EXPECT_EQ(row_trimmed(shown, 4),
              "   Už som ti dvakrát odpustil.  Som urazený !   Kašlem ťa !!!");
    EXPECT_EQ(m.presents.back().at_ms - m.presents.front().at_ms, 3500);
    EXPECT_TRUE(sim::cleared(m.screen(), 15, 0));
    EXPECT_EQ(screen_text(m.screen()), std::string(24, '\n'));
}

}  // namespace
}  // namespace dormak
