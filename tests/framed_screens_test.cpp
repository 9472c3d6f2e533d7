// The shell's framed screens: the title menu and its foreword, the help
// screen, and the end of the game.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/game_helpers.hpp"
#include "sim/screen_checks.hpp"

namespace dormak {
namespace {

using namespace std::string_literals;
using sim::play;
using sim::runs;

std::string spaced_stars(int n) {
    std::string s = "*";
    for (int i = 1; i < n; ++i) s += " *";
    return s;
}

// The 25 rows of a framed screen, each 79 characters and a space.
void expect_rows(const Screen& s, const std::vector<std::string>& rows) {
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(row_text(s, r), rows[static_cast<std::size_t>(r - 1)] + " ") << "row " << r;
}

// What both framed screens share: the border, the box around the name in
// rows 6 to 10 (its middle row is each screen's own), and the prompt.
std::vector<std::string> frame() {
    std::vector<std::string> rows(25, runs("*|77 |*"));
    rows[24] = spaced_stars(40);
    rows[5] = rows[9] = runs("*|12 |54*|11 |*");
    rows[6] = rows[8] = runs("*|12 |2*|50 |2*|11 |*");
    rows[21] = runs("*|27 |???|3 |-|43 |*");
    return rows;
}

const Screen& first_stop(const sim::Played& p) {
    return p.m->stops().at(0).screen;
}

TEST(TitleMenu, TheFramedTitleScreenRowByRow) {
    const auto p = play("");
    const Screen& s = first_stop(p);
    std::vector<std::string> rows = frame();
    rows[0] = spaced_stars(13) + "   VYROBIL  Ferdiš  Kvapka   " + spaced_stars(13);
    rows[4] = rows[10] = runs("*|15 |48*|14 |*");
    rows[7] = runs("*|11 |4*|6 |3*|9 |D O R M A K|9 |3*|7 |4*|10 |*");
    rows[14] = runs("*|26 |( A )  -  PRÍHOVOR.|32 |*");
    rows[16] = runs("*|26 |( B )  -  HRA OBYČAJNÁ.|28 |*");
    rows[18] = runs("*|26 |( C )  -  HRA S POMOCOU.|27 |*");
    EXPECT_EQ(rows[0].size(), 79u + 1u);  // "š" takes two UTF-8 bytes
    expect_rows(s, rows);
    EXPECT_EQ(s.cursor_col(), 38);
    EXPECT_EQ(s.cursor_row(), 22);
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_EQ(s.scrolls(), 0);
    EXPECT_TRUE(sim::filled(s, 14, 1));
}

TEST(TitleMenu, EveryAnswerInEitherCaseIsEchoedInUpperCase) {
    const struct {
        char key;
        char echo;
        int help_mode;  // -1: the foreword, then the menu again
    } cases[] = {{'a', 'A', -1}, {'A', 'A', -1}, {'b', 'B', 0},
                 {'B', 'B', 0},  {'c', 'C', 1},  {'C', 'C', 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        sim::SimMachine m(std::string{c.key, ' '});
        m.keep_presents = true;
        Game g(m);
        g.help_mode = 7;
        g.con.text_colour(14);
        g.con.background(1);
        bool returned = true;
        try {
            title_menu(g);
        } catch (const sim::OutOfKeys&) {
            returned = false;  // back at the menu after the foreword
        }
        EXPECT_EQ(g.last_key, c.help_mode < 0 ? ' ' : c.key);
        EXPECT_EQ(returned, c.help_mode >= 0);
        EXPECT_EQ(g.help_mode, c.help_mode < 0 ? 7 : c.help_mode);
        // Behind the prompt the upper-case letter, after the echo's beep, for
        // 300 ms; the rest of the title screen as it was.
        const Screen& title = m.stops().at(0).screen;
        const auto echo = std::find_if(m.presents.begin(), m.presents.end(),
                                       [](const auto& p) { return p.screen.at(38, 22).ch != ' '; });
        ASSERT_NE(echo, m.presents.end());
        EXPECT_EQ(echo->at_ms, 10);
        EXPECT_EQ(echo->screen.at(38, 22).ch, c.echo);
        Screen without = echo->screen;
        without.move_to(38, 22);
        without.put(' ');
        EXPECT_EQ(screen_text(without), screen_text(title));
        const auto next = std::find_if(echo, m.presents.end(), [&](const auto& p) {
            return screen_text(p.screen) != screen_text(echo->screen);
        });
        EXPECT_EQ(next == m.presents.end() ? m.time_ms() : next->at_ms, 310);
    }
}

TEST(TitleMenu, OtherKeysAreIgnoredSilently) {
    // F7 to F9 give 0 and then the scan codes of "A" to "C", Ctrl-F4 "a": a
    // key without a character is ignored whole all the same.
    for (const std::string& key :
         {"x"s, "1"s, "0"s, "\0H"s, "\r"s, "\x1b"s, "d"s, " "s, "\0A"s, "\0B"s, "\0C"s, "\0a"s}) {
        sim::SimMachine m(key);
        Game g(m);
        g.con.text_colour(14);
        g.con.background(1);
        try {
            title_menu(g);
            FAIL() << "the menu returned on a key that is no answer";
        } catch (const sim::OutOfKeys&) {
        }
        const auto& stops = m.stops();
        ASSERT_EQ(stops.size(), key.size() + 1);
        EXPECT_EQ(screen_text(stops.back().screen), screen_text(stops.front().screen)) << "no echo";
        EXPECT_EQ(stops.back().screen.cursor_col(), 38);
        EXPECT_TRUE(m.speaker().empty()) << "no sound";
        EXPECT_EQ(m.time_ms(), 0) << "no pause";
    }
}

TEST(TitleMenu, EchoBeepsAndStaysFor300ms) {
    sim::SimMachine m("c");
    Game g(m);
    title_menu(g);
    EXPECT_EQ(g.last_key, 'c');
    EXPECT_EQ(m.screen().at(38, 22).ch, 'C');
    EXPECT_FALSE(m.screen().cursor_visible());  // the menu returns with the cursor hidden
    EXPECT_EQ(m.speaker(), (std::vector<sim::ToneEvent>{{0, 1000}, {10, 0}}));
    EXPECT_EQ(m.time_ms(), 310);
}

TEST(TitleMenu, ForewordThenBackToTheTitleLeavingHelpModeAlone) {
    const auto p = play("aAb");
    EXPECT_EQ(p.g->help_mode, 0);
    const auto& stops = p.m->stops();
    ASSERT_GE(stops.size(), 5u);
    // title, foreword footer, title, foreword footer, title, then the story.
    EXPECT_EQ(stops[0].why, Read::Title);
    EXPECT_EQ(stops[1].why, Read::Footer);
    EXPECT_EQ(screen_text(stops[2].screen), screen_text(stops[0].screen));
    EXPECT_EQ(stops[3].why, Read::Footer);
    EXPECT_EQ(screen_text(stops[4].screen), screen_text(stops[0].screen));
    const auto c = play("ac");
    EXPECT_EQ(c.g->help_mode, 1);
}

TEST(Foreword, LayoutOfItsLines) {
    const auto p = play("a");
    const Screen& s = p.m->stops().at(1).screen;
    EXPECT_EQ(sim::text_rows(s), (std::vector<int>{3, 6, 8, 10, 12, 14, 16, 18, 20, 24}));
    EXPECT_EQ(row_trimmed(s, 3), std::string(26, ' ') + "Vážení občania !!!");
    EXPECT_EQ(row_trimmed(s, 6).substr(0, 3), "   ");
    // Lengths in screen characters: the line of the author's name, the last
    // line of the five, and the sign-off starting in column 40.
    EXPECT_EQ(sim::row_length(s, 6), 65);
    EXPECT_EQ(sim::row_length(s, 16), 44);
    EXPECT_EQ(sim::row_length(s, 20), 66);
    for (int c = 1; c < 40; ++c) EXPECT_EQ(s.at(c, 20).ch, ' ');
    EXPECT_NE(s.at(40, 20).ch, ' ');
    for (int row : {8, 10, 12, 14, 18}) EXPECT_EQ(row_text(s, row).substr(0, 3), "   ") << row;
    EXPECT_EQ(s.scrolls(), 0);
}

TEST(EndGame, WhiteOnBlackClearedExitZero) {
    // An ordinary game, the first fatal option of the story.
    const auto p = play("B3");
    EXPECT_EQ(p.exit_code, 0);
    EXPECT_TRUE(sim::cleared(p.screen(), 15, 0));
    EXPECT_EQ(p.screen().cursor_col(), 1);
    EXPECT_EQ(p.screen().cursor_row(), 1);
}

TEST(HelpScreen, TheFramedHelpScreenRowByRow) {
    sim::SimMachine m("xa");
    Game g(m);
    g.con.text_colour(14);
    g.con.background(1);
    help_screen(g);
    const Screen& s = m.stops().at(0).screen;
    std::vector<std::string> rows = frame();
    rows[0] = spaced_stars(40);
    rows[7] = runs("*|11 |4*|6 |3*|10 |P O M O C|10 |3*|7 |4*|10 |*");
    rows[16] = runs("*|26 |( A )  -  POKRAČOVANIE.|28 |*");
    rows[18] = runs("*|26 |( B )  -  KONIEC  HRY.|29 |*");
    expect_rows(s, rows);
    EXPECT_EQ(s.cursor_col(), 38);
    EXPECT_TRUE(s.cursor_visible());
    EXPECT_EQ(s.scrolls(), 0);
    // "x" is ignored; "a" continues, echoed as "A".
    EXPECT_EQ(g.continue_chosen, 1);
    EXPECT_EQ(g.last_key, 'a');
    EXPECT_EQ(m.screen().at(38, 22).ch, 'A');
    EXPECT_FALSE(m.screen().cursor_visible());
    EXPECT_EQ(m.speaker().size(), 2u);  // only the echo's beep
}

TEST(HelpScreen, BEndsAndOtherKeysAreIgnored) {
    sim::SimMachine m("\0;1 \0Ab"s);  // F1, "1", a space, F7, then B
    Game g(m);
    g.continue_chosen = 1;
    help_screen(g);
    EXPECT_EQ(g.continue_chosen, 0);
    EXPECT_EQ(m.stops().size(), 7u);
    EXPECT_EQ(m.screen().at(38, 22).ch, 'B');
}

}  // namespace
}  // namespace dormak
