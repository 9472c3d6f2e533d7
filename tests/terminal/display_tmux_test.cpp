// The built game's keys and display in a real terminal (tmux): what the
// terminal sends besides keys never answers a question, a cursor or function
// key is two keys even when its bytes come apart, the colours are the ones
// each kind of terminal can show, and a terminal without UTF-8 or without a
// size still gets a readable screen.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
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

// A terminal that reads 0x0 does not know its size (nor does a LINES or
// COLUMNS of 0): one line says how to give it one, instead of a "too small"
// that nothing can mend.
TEST_F(TmuxScreen, ATerminalOfUnknownSizeSaysHowToSetIt) {
    struct Case {
        const char* what;
        std::vector<std::string> env;
        const char* locale;
        const char* hint;
    };
    const Case cases[] = {
        {"no size at all",
         {},
         "C.UTF-8",
         "Neznáma veľkosť terminálu: nastav LINES a COLUMNS (alebo stty rows 25 cols 80)."},
        {"LINES and COLUMNS of 0",
         {"LINES=0", "COLUMNS=0"},
         "C.UTF-8",
         "Neznáma veľkosť terminálu: nastav LINES a COLUMNS (alebo stty rows 25 cols 80)."},
        {"without UTF-8",
         {},
         "C",
         "Neznama velkost terminalu: nastav LINES a COLUMNS (alebo stty rows 25 cols 80)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session tmux;
        Options o;
        o.before = "stty rows 0 cols 0";
        o.env = c.env;
        o.locale = c.locale;
        tmux.start(o);
        ASSERT_TRUE(tmux.wait_for_text(c.hint)) << tmux.screen();
        EXPECT_FALSE(shows(tmux, "potrebuje")) << tmux.screen();
        tmux.send_keys("C-c");
        EXPECT_EQ(tmux.wait_for_exit(), "130");
    }
}

// The notice of a window too small, in the terminal's own words, with and
// without UTF-8.
TEST_F(TmuxScreen, ATooSmallWindowIsToldItsSize) {
    struct Case {
        const char* locale;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"C.UTF-8",
         {"DORMAK potrebuje terminál aspoň 80×25.", "Terminál má teraz 79×24.",
          "Zväčši okno, hra počká."}},
        {"C",
         {"DORMAK potrebuje terminal aspon 80x25.", "Terminal ma teraz 79x24.",
          "Zvacsi okno, hra pocka."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        Session tmux;
        Options o;
        o.cols = 79;
        o.rows = 24;
        o.locale = c.locale;
        tmux.start(o);
        ASSERT_TRUE(tmux.wait_for_text(c.lines.back())) << tmux.screen();
        const std::vector<std::string> rows = split_lines(tmux.screen());
        ASSERT_GE(rows.size(), 3u);
        for (std::size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(rows[i].substr(0, rows[i].find_last_not_of(' ') + 1), c.lines[i]);
        tmux.send_keys("C-c");
        EXPECT_EQ(tmux.wait_for_exit(), "130");
    }
}

// Ends the game by keys, or with "" by SIGTERM (the emergency restore).
void end_the_game(Session& t, const char* keys) {
    if (*keys != '\0') {
        t.send_keys(keys);
        return;
    }
    ASSERT_TRUE(t.wait_for([&] { return t.game_pid() > 0; }));
    ASSERT_EQ(kill(t.game_pid(), SIGTERM), 0);
}

// Everything the game sent, once the end of its restore has been recorded.
std::string recorded_output(Session& t, const std::string& record) {
    EXPECT_TRUE(t.wait_for([&] {
        return read_file(record).find("\x1b[?1049l") != std::string::npos;
    })) << "the terminal never got the end of the restore";
    return read_file(record);
}

// Every window resize request in what the pane received (a cursor move,
// CSI 8 ; 1 H, is none).
std::vector<std::string> window_requests(const std::string& bytes) {
    std::vector<std::string> requests;
    for (std::size_t at = bytes.find("\x1b[8;"); at != std::string::npos;
         at = bytes.find("\x1b[8;", at + 1)) {
        std::size_t end = at + 4;
        while (end < bytes.size() &&
               (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';'))
            ++end;
        if (end < bytes.size() && bytes[end] == 't')
            requests.push_back(bytes.substr(at, end + 1 - at));
    }
    return requests;
}

// A window too small is asked to grow with xterm's window operation: once
// each time it becomes too small, for 25 rows and 80 columns or its larger
// side; never when it fits. Every way out asks the window back to the size
// it had, if the game's request made it larger and the player has not
// resized it since. (tmux resizes for neither: the test resizes the window
// as a terminal that honours the request would, and reads what the game
// sent from the bytes the pane received.)
TEST_F(TmuxScreen, AWindowTooSmallIsAskedToGrowAndBackAtTheEnd) {
    struct Size {
        int cols, rows;
    };
    struct Case {
        const char* what;
        Size first;
        std::vector<Size> later;
        const char* ending;  // keys, or "" for a kill
        const char* code;
        std::vector<std::string> requests;
    };
    const Case cases[] = {
        {"80x24, grown, Ctrl-C",
         {80, 24},
         {{80, 25}},
         "C-c",
         "130",
         {"\x1b[8;25;80t", "\x1b[8;24;80t"}},
        {"80x24, grown, a kill",
         {80, 24},
         {{80, 25}},
         "",
         "143",
         {"\x1b[8;25;80t", "\x1b[8;24;80t"}},
        {"wide but short, grown, the game's end",
         {100, 20},
         {{100, 25}},
         "B Space Space Space 3 Space Space",
         "0",
         {"\x1b[8;25;100t", "\x1b[8;20;100t"}},
        {"grown, then the player's size",
         {80, 24},
         {{80, 25}, {90, 30}},
         "C-c",
         "130",
         {"\x1b[8;25;80t"}},
        {"grown, made small, enlarged by the player, small again, enlarged",
         {80, 24},
         {{80, 25}, {70, 20}, {72, 21}, {80, 25}},
         "C-c",
         "130",
         {"\x1b[8;25;80t", "\x1b[8;25;80t"}},
        {"never grown: it stays as it is", {80, 24}, {}, "C-c", "130", {"\x1b[8;25;80t"}},
        {"large enough", {80, 25}, {{90, 30}}, "C-c", "130", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session tmux;
        Options o;
        o.cols = c.first.cols;
        o.rows = c.first.rows;
        o.record = tmux.scratch("record");
        tmux.start(o);
        // The game has drawn for the size: the notice with it, or the title
        // centred in it.
        const auto shows_size = [&](Size z) {
            if (z.cols < 80 || z.rows < 25)
                return tmux.wait_for_text("Terminál má teraz " + std::to_string(z.cols) + "×" +
                                          std::to_string(z.rows) + ".");
            return tmux.wait_for([&] {
                const std::vector<std::string> rows = split_lines(tmux.screen());
                const auto row = static_cast<std::size_t>((z.rows - 25) / 2 + 7);
                return rows.size() > row && column_of(rows[row], title) ==
                                                static_cast<std::size_t>((z.cols - 80) / 2 + 34);
            });
        };
        ASSERT_TRUE(shows_size(c.first)) << tmux.screen();
        for (const Size z : c.later) {
            tmux.tmux("resize-window -t main -x " + std::to_string(z.cols) + " -y " +
                      std::to_string(z.rows));
            ASSERT_TRUE(shows_size(z)) << tmux.screen();
        }
        end_the_game(tmux, c.ending);
        ASSERT_EQ(tmux.wait_for_exit(), c.code);
        EXPECT_EQ(window_requests(recorded_output(tmux, o.record)), c.requests);
    }
}

// The window is titled DORMAK while the game runs, where the terminal keeps
// a stack of titles that its screen of its own pushes and pops (xterm's
// smcup and rmcup), so that the terminal's own title comes back with its
// screen, however the game ends; elsewhere the title is left alone.
TEST_F(TmuxScreen, TheWindowIsTitledOnlyWhereItsTitleComesBack) {
    struct Case {
        const char* what;
        const char* term;
        const char* keys;  // "" for a kill
        const char* code;
        bool titled;
        int rows = 25;
    };
    const Case cases[] = {
        {"a title stack, Ctrl-C", "tmux-title-stack", "C-c", "130", true},
        {"a title stack, a kill", "tmux-title-stack", "", "143", true},
        {"a title stack, the game's end", "tmux-title-stack", "B Space Space Space 3 Space Space",
         "0", true},
        {"a title stack, on a window too small", "tmux-title-stack", "C-c", "130", true, 24},
        {"tmux's own entry: no stack", "tmux-256color", "C-c", "130", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session tmux;
        // tmux's description with the screen of xterm's, which pushes the
        // title and pops it.
        const std::string terminfo = tmux.scratch("terminfo");
        const std::string source = tmux.scratch("stack.src");
        run("printf '%s\\n' 'tmux-title-stack|tmux with the title stack of xterm,' "
            "'\tsmcup=\\E[?1049h\\E[22;0;0t, rmcup=\\E[?1049l\\E[23;0;0t, use=tmux-256color,' "
            "> " +
            shell_quote(source) + " && tic -x -o " + shell_quote(terminfo) + " " +
            shell_quote(source) + " 2>&1");
        Options o;
        o.term = c.term;
        o.env = {"TERMINFO=" + terminfo};
        o.record = tmux.scratch("output");
        o.rows = c.rows;
        tmux.start(o);
        ASSERT_TRUE(tmux.wait_for_text(o.rows < 25 ? "potrebuje" : title)) << tmux.screen();
        end_the_game(tmux, c.keys);
        EXPECT_EQ(tmux.finish().noted, c.code);
        const std::string out = recorded_output(tmux, o.record);
        const std::size_t push = out.find("\x1b[22;0;0t");
        const std::size_t titled = out.find("\x1b]0;DORMAK\a");
        const std::size_t pop = out.rfind("\x1b[23;0;0t");
        if (!c.titled) {
            EXPECT_EQ(titled, std::string::npos) << testing::PrintToString(out);
            EXPECT_EQ(out.find("\x1b]2;"), std::string::npos);
            continue;
        }
        ASSERT_NE(push, std::string::npos);
        ASSERT_NE(titled, std::string::npos) << "never titled";
        ASSERT_NE(pop, std::string::npos) << "the title never given back";
        EXPECT_LT(push, titled);
        EXPECT_LT(titled, pop);
        EXPECT_EQ(out.find("\x1b]0;", titled + 1), std::string::npos) << "titled once";
    }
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
