// The built game in a real terminal: tmux at 80x25 runs it, keys are sent
// as a player types them, and the screen, its colours, the exit code and the
// state the terminal is left in are read back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/binary_run.hpp"
#include "terminal/tmux_session.hpp"

namespace {

using namespace dormak::tmux;

class TmuxGame : public InTmux<> {
  protected:
    void start() { tmux_.start(); }
    std::string screen() { return tmux_.screen(); }
    bool wait_for_text(const std::string& text) { return tmux_.wait_for_text(text); }
    void send(const std::string& keys) { tmux_.send_keys(keys); }
    void expect_title() {
        ASSERT_TRUE(wait_for_text(title)) << screen();
        const std::vector<std::string> rows = split_lines(screen());
        ASSERT_GE(rows.size(), 25u);
        EXPECT_EQ(rows[0].rfind("* * *", 0), 0u) << rows[0];
        const std::size_t col = column_of(rows[7], title);
        ASSERT_NE(col, std::string::npos) << rows[7];
        const std::vector<std::string> coloured = split_lines(tmux_.coloured_screen());
        ASSERT_GE(coloured.size(), 25u);
        const Colours c = colours_at(coloured, 7, col);
        // tmux's own terminal type has 256 colours: the cube's nearest to
        // the VGA yellow (255,255,95) and blue (0,0,175).
        EXPECT_EQ(c.fg, 227) << "yellow: " << testing::PrintToString(coloured[7]);
        EXPECT_EQ(c.bg, 19) << "on blue: " << testing::PrintToString(coloured[7]);
        EXPECT_TRUE(tmux_.alternate_on());
    }
    // The game has ended: the terminal as it was, then the exit code.
    void expect_end(const std::string& code) {
        const Session::Ending e = tmux_.finish();
        ASSERT_FALSE(e.noted.empty()) << "the game did not end: " << screen();
        EXPECT_EQ(e.noted, code);
        EXPECT_TRUE(e.alternate_left) << "the alternate screen was not left";
        EXPECT_TRUE(e.cursor_shown) << "the cursor was left hidden";
        if (!e.status.empty()) {
            EXPECT_EQ(e.status, code);
        }
    }
};

TEST_F(TmuxGame, TitleMenuStartsAGameThatEndsWithCodeZero) {
    start();
    expect_title();
    // B: an ordinary game; the rainy street, in Slovak letters.
    send("B");
    ASSERT_TRUE(wait_for_text("pochmúrny, upršaný deň")) << screen();
    ASSERT_TRUE(wait_for_text("< Ak si si prečítal stlač klávesu. >")) << screen();
    // Past the street's three pages, run away (a fatal option), and past
    // its two pages: the ordinary game ends there.
    send("Space Space Space 3 Space Space");
    expect_end("0");
}

TEST_F(TmuxGame, ResizeFreezesAndRedrawsAndCtrlCEndsWith130) {
    start();
    expect_title();
    tmux_.tmux("resize-window -t main -x 60 -y 20");
    ASSERT_TRUE(wait_for_text("DORMAK potrebuje terminál aspoň 80×25.")) << screen();
    EXPECT_NE(screen().find("Terminál má teraz 60×20."), std::string::npos) << screen();
    tmux_.tmux("resize-window -t main -x 80 -y 25");
    expect_title();
    send("C-c");
    expect_end("130");
}

// Ctrl-S is a key like any other Ctrl-letter, not the terminal's flow
// control (which would freeze the screen and seem to hang the game): at a
// decision it is no option, and the narrator takes it personally.
TEST_F(TmuxGame, CtrlSReachesTheGameAsAKey) {
    start();
    expect_title();
    send("B");
    ASSERT_TRUE(wait_for_text("pochmúrny, upršaný deň")) << screen();
    send("Space Space Space");
    ASSERT_TRUE(wait_for_text("??? -")) << screen();
    send("C-s");
    ASSERT_TRUE(wait_for_text("Dávaj si pozor na to, čo píšeš !")) << screen();
    send("C-c");
    expect_end("130");
}

// Without a terminal the game draws nothing: it tells its first screen in
// plain lines, and an empty standard input ends it as ever, with one line on
// standard error and exit code 1.
TEST(NotATerminal, PlainLinesUntilTheEndOfInput) {
    const dormak::binary::Outcome o = dormak::binary::run_binary({});
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_NE(o.out.find("D O R M A K\n"), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find('\x1b'), std::string::npos) << o.out;
    EXPECT_EQ(o.err, "dormak: standard input ended, the game cannot go on\n");
}

}  // namespace
