// The built game's keys and display in a real terminal (tmux): what the
// terminal sends besides keys never answers a question, a cursor or function
// key is two keys even when its bytes come apart, the colours are the ones
// each kind of terminal can show, and a terminal without UTF-8 or without a
// size still gets a readable screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/tmux_session.hpp"

namespace dormak::tmux {
namespace {

bool shows(Session& t, const std::string& text) {
    return t.screen().find(text) != std::string::npos;
}

// From the title to the street's question (1 shoots, 3 runs away).
void go_to_the_question(Session& t) {
    ASSERT_TRUE(t.wait_for_text(title)) << t.screen();
    t.send_keys("B");
    ASSERT_TRUE(t.wait_for_text("pochmúrny, upršaný deň")) << t.screen();
    t.send_keys("Space Space Space");
    ASSERT_TRUE(t.wait_for_text("??? -")) << t.screen();
}

// 3 at the question: the hero runs away. Had anything before it reached the
// game as a key, the narrator's warning (a wrong key) or another scene (a
// digit) would stand there instead.
void expect_the_escape_after_3(Session& t) {
    t.send_keys("3");
    ASSERT_TRUE(t.wait_for([&] {
        return shows(t, "Útek sa ti podaril.") || shows(t, "Dávaj si pozor") ||
               !shows(t, "3. Utečieš.");
    })) << t.screen();
    EXPECT_TRUE(shows(t, "Útek sa ti podaril.")) << t.screen();
}

struct Sent {
    const char* what;
    const char* hex;  // the bytes, as tmux send-keys -H takes them
};

void PrintTo(const Sent& s, std::ostream* os) {
    *os << s.what;
}

class SentAtAQuestion : public InTmux<testing::TestWithParam<Sent>> {};

// Another program left the terminal reporting the mouse, focus and pastes,
// or asked it a question whose answer comes in late: none of it is typing.
TEST_P(SentAtAQuestion, IsNoKey) {
    tmux_.start();
    go_to_the_question(tmux_);
    tmux_.send_keys(std::string("-H ") + GetParam().hex);
    expect_the_escape_after_3(tmux_);
}

const Sent sent_at_a_question[] = {
    // Button 1 at column 17, row 20: the bytes ' ', '1', '4'.
    {"an X10 mouse report", "1b 5b 4d 20 31 34"},
    {"an SGR mouse press and release",
     "1b 5b 3c 30 3b 31 32 3b 35 4d 1b 5b 3c 30 3b 31 32 3b 35 6d"},
    {"focus out and in", "1b 5b 4f 1b 5b 49"},
    // ESC ] 11 ; rgb:0000/0000/aaaa ESC \ (the background colour's reply)
    {"an OSC reply", "1b 5d 31 31 3b 72 67 62 3a 30 30 30 30 2f 30 30 30 30 2f 61 61 61 61 1b 5c"},
    // ESC P 1 $ r 0 ; 1 m ESC \ (a reply to a query of the colours in use)
    {"a DCS reply", "1b 50 31 24 72 30 3b 31 6d 1b 5c"},
    // ESC [ 200 ~ 1 2 Enter ESC [ 201 ~
    {"a bracketed paste", "1b 5b 32 30 30 7e 31 32 0d 1b 5b 32 30 31 7e"},
};
INSTANTIATE_TEST_SUITE_P(Terminal, SentAtAQuestion, testing::ValuesIn(sent_at_a_question));

class TmuxKeys : public InTmux<testing::Test> {
  protected:
    // At the street's first page, a key (the tmux command that sends it),
    // then a space: a key without a character turns two pages, so the space
    // finds the question.
    void expect_two_pages_then_the_question(const std::string& send_keys_args) {
        tmux_.start();
        ASSERT_TRUE(tmux_.wait_for_text(title)) << tmux_.screen();
        tmux_.send_keys("B");
        ASSERT_TRUE(tmux_.wait_for_text("pochmúrny, upršaný deň")) << tmux_.screen();
        tmux_.tmux(send_keys_args);
        tmux_.send_keys("Space");
        ASSERT_TRUE(tmux_.wait_for_text("??? -")) << tmux_.screen();
        expect_the_escape_after_3(tmux_);
    }
};

TEST_F(TmuxKeys, ACursorKeyIsTwoKeys) {
    expect_two_pages_then_the_question("send-keys -t main Up");
}

// F5 over a slow link: its Esc, then 35 ms later the rest (tmux itself waits
// between the two halves). One key, not an Esc and four more.
TEST_F(TmuxKeys, AFunctionKeyWhoseHalvesComeApartIsOneKey) {
    expect_two_pages_then_the_question(
        "send-keys -t main -H 1b \\; run-shell -d 0.035 \\; send-keys -t main -H 5b 31 35 7e");
}

struct ColourCase {
    const char* what;
    std::string term;
    std::vector<std::string> env;
    Sgr yellow_on_blue;  // the title
    // The black around the screen; "-" for an entry of a terminal that
    // erases in the background colour (bce), which tmux does not do.
    std::string margin;
    // The terminfo entry the case draws through (scripts/install-deps
    // installs them all).
    std::string entry;
};

void PrintTo(const ColourCase& c, std::ostream* os) {
    *os << c.what;
}

class TitleColours : public InTmux<testing::TestWithParam<ColourCase>> {};

// On a terminal two columns and rows larger than the game, so the margin
// shows too.
TEST_P(TitleColours, AreWhatTheTerminalCanShow) {
    const ColourCase& c = GetParam();
    if (run("infocmp " + shell_quote(c.entry) + " >/dev/null 2>&1 && echo found").empty())
        GTEST_SKIP() << "no terminfo entry " << c.entry << " (the ncurses-term package)";
    Options o;
    o.cols = 82;
    o.rows = 27;
    o.term = c.term;
    o.env = c.env;
    tmux_.start(o);
    ASSERT_TRUE(tmux_.wait_for_text(title)) << tmux_.screen();
    const std::vector<std::string> rows = split_lines(tmux_.screen());
    ASSERT_GE(rows.size(), 27u);
    const std::size_t col = column_of(rows[8], title);
    ASSERT_EQ(col, 35u) << "the same layout, centred: " << rows[8];
    const std::vector<std::string> coloured = split_lines(tmux_.coloured_screen());
    const Sgr heading = sgr_at(coloured, 8, col);
    EXPECT_EQ(heading.fg, c.yellow_on_blue.fg) << testing::PrintToString(coloured[8]);
    EXPECT_EQ(heading.bold, c.yellow_on_blue.bold) << testing::PrintToString(coloured[8]);
    EXPECT_EQ(heading.bg, c.yellow_on_blue.bg) << testing::PrintToString(coloured[8]);
    if (c.margin != "-") {
        EXPECT_EQ(sgr_at(coloured, 0, 0).bg, c.margin) << testing::PrintToString(coloured[0]);
    }
}

const ColourCase colour_cases[] = {
    {"eight colours: bright as bold", "screen", {}, {"33", "44", true}, "40", "screen"},
    {"sixteen colours", "screen-16color", {}, {"93", "44", false}, "40", "screen-16color"},
    {"256 colours: the cube's nearest",
     "tmux-256color",
     {},
     {"38;5;227", "48;5;19", false},
     "48;5;16",
     "tmux-256color"},
    {"direct colour declared by COLORTERM",
     "tmux-256color",
     {"COLORTERM=truecolor"},
     {"38;2;255;255;85", "48;2;0;0;170", false},
     "48;2;1;1;1",
     "tmux-direct"},
    {"direct colour in the terminal's entry",
     "tmux-direct",
     {},
     {"38;2;255;255;85", "48;2;0;0;170", false},
     "48;2;1;1;1",
     "tmux-direct"},
    {"xterm, which says so by XTERM_VERSION: direct colour",
     "xterm",
     {"XTERM_VERSION=XTerm(379)"},
     {"38;2;255;255;85", "48;2;0;0;170", false},
     "-",
     "xterm-direct"},
    {"mlterm, which says so by MLTERM: the cube",
     "mlterm",
     {"MLTERM=3.9.3"},
     {"38;5;227", "48;5;19", false},
     "-",
     "mlterm-256color"},
    {"GNU screen in a terminal of 24-bit colour: eight colours",
     "screen",
     {"COLORTERM=truecolor"},
     {"33", "44", true},
     "40",
     "screen"},
    {"NO_COLOR: the terminal's own colours",
     "tmux-256color",
     {"NO_COLOR=1", "COLORTERM=truecolor"},
     {"", "", true},
     "",
     "tmux-256color"},
};
INSTANTIATE_TEST_SUITE_P(Terminals, TitleColours, testing::ValuesIn(colour_cases));

using TmuxScreen = InTmux<testing::Test>;

// Without UTF-8 every letter and frame character has an ASCII look-alike,
// and nothing else reaches the terminal.
TEST_F(TmuxScreen, ANonUtf8LocaleGetsAsciiLookAlikes) {
    Options o;
    o.locale = "C";
    tmux_.start(o);
    ASSERT_TRUE(tmux_.wait_for_text(title)) << tmux_.screen();
    EXPECT_TRUE(shows(tmux_, "VYROBIL  Ferdis  Kvapka")) << tmux_.screen();
    tmux_.send_keys("B");
    ASSERT_TRUE(tmux_.wait_for_text("Je pochmurny, uprsany den.")) << tmux_.screen();
    for (const char ch : tmux_.screen())
        ASSERT_TRUE(ch == '\n' || (ch >= 0x20 && ch < 0x7F)) << tmux_.screen();
}

// A terminal that reads 0x0 does not know its size: one line says how to
// give it one, instead of a "too small" that nothing can mend.
TEST_F(TmuxScreen, ATerminalOfUnknownSizeSaysHowToSetIt) {
    Options o;
    o.before = "stty rows 0 cols 0";
    tmux_.start(o);
    ASSERT_TRUE(
        tmux_.wait_for_text("Neznáma veľkosť terminálu: nastav LINES a COLUMNS alebo "
                            "stty rows 25 cols 80."))
        << tmux_.screen();
    EXPECT_FALSE(shows(tmux_, "potrebuje")) << tmux_.screen();
    tmux_.send_keys("C-c");
    EXPECT_EQ(tmux_.wait_for_exit(), "130");
}

TEST_F(TmuxScreen, LinesAndColumnsGiveASizeToATerminalWithout) {
    Options o;
    o.before = "stty rows 0 cols 0";
    o.env = {"LINES=25", "COLUMNS=80"};
    tmux_.start(o);
    ASSERT_TRUE(tmux_.wait_for_text(title)) << tmux_.screen();
}

}  // namespace
}  // namespace dormak::tmux
