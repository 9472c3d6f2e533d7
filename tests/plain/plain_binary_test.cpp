// The built game in plain lines: a whole game from a file of answers through
// a pipe, its output compared with the same game on the simulated machine;
// and in a real terminal (tmux) that cannot draw, or with --plain, played as
// a player types, with Ctrl-C, SIGTERM, Ctrl-Z and fg.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <string>

#include "plain/plain_sim.hpp"
#include "sim/scratch_dir.hpp"
#include "sim/walks.hpp"
#include "terminal/tmux_session.hpp"

namespace {

using namespace dormak;
using tmux::Options;
using tmux::read_file;
using tmux::run;
using tmux::Session;
using tmux::shell_quote;

const sim::GameWalk& walk_named(const std::string& name) {
    for (const sim::GameWalk& w : sim::game_walks())
        if (name == w.name) return w;
    throw std::runtime_error("no walk " + name);
}

// The presidency: the whole road of the story with help, through every
// chapter it passes and their effects (the count to three, the flashes, the
// red final screen) to the true ending. Its pauses take about 7.6 s.
TEST(PlainPipe, AWholeGameFromAFileOfAnswers) {
    const sim::GameWalk& walk = walk_named("presidency");
    // Every key the game reads on that walk, the footers' included.
    const std::string keys = plain_test::transcript(std::string(walk.keys)).played.m->keys_read();
    // One key a line; a footer's key as an empty line, which is Enter.
    std::string answers;
    std::string typed;
    for (const char k : keys) {
        answers += k == ' ' ? std::string("\n") : std::string(1, k) + "\n";
        typed += k == ' ' ? '\r' : k;
    }
    const plain_test::Transcript expected = plain_test::transcript(typed, false);
    ASSERT_EQ(expected.played.exit_code, 0);

    const sim::ScratchDir dir("plain-pipe");
    const std::string in = (dir / "answers.txt").string();
    std::ofstream(in) << answers;
    const auto start = std::chrono::steady_clock::now();
    // Not under ssh, whose player would see the answers typed (the tests may
    // run there).
    const std::string status =
        run("cat " + shell_quote(in) + " | env -u TERM -u SSH_CONNECTION LC_ALL=C.UTF-8 " +
            shell_quote(DORMAK_BINARY) + " >" + shell_quote((dir / "out").string()) + " 2>" +
            shell_quote((dir / "err").string()) + "; echo $?");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("seconds", std::to_string(seconds));
    EXPECT_EQ(status, "0\n");
    EXPECT_EQ(read_file((dir / "err").string()), "");
    EXPECT_EQ(read_file((dir / "out").string()), expected.all());
}

// A terminal that cannot move its cursor, as Emacs' shell buffer or a
// serial console: the first screen's text and the prompt, an answer typed
// with Enter, the game going on; nothing switched, nothing drawn.
TEST(PlainTerminal, TermDumbShowsLinesAndTakesAnAnswerTypedWithEnter) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    Session tmux;
    Options o;
    o.term = "dumb";
    const sim::ScratchDir dir("plain-dumb");
    o.record = (dir / "bytes").string();
    tmux.start(o);
    ASSERT_TRUE(tmux.wait_for_text("( C ) - HRA S POMOCOU.")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for([&] { return tmux.cursor_x() == 6; })) << tmux.screen();
    EXPECT_FALSE(tmux.alternate_on());
    tmux.send_text("c");
    tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for_text("Je pochmúrny, upršaný deň.")) << tmux.screen();
    // The answer once, as the terminal echoed it.
    EXPECT_NE(tmux.history().find("??? - c\n\nJe pochmúrny"), std::string::npos)
        << testing::PrintToString(tmux.history());
    for (int page = 0; page < 3; ++page) tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for_text("5. Opýtaš sa neznámeho, či nemá oheň.")) << tmux.screen();
    tmux.send_text("7");
    tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for_text("Dávaj si pozor na to, čo píšeš !")) << tmux.screen();
    tmux.send_keys("C-c");
    EXPECT_EQ(tmux.finish().noted, "130");
    const std::string bytes = read_file(o.record);
    EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << "no escape sequence";
    EXPECT_NE(bytes.find("Úprimne ťa varujem"), std::string::npos);
}

// --plain in a terminal that could draw: the same lines, no screen of its own.
TEST(PlainTerminal, PlainOptionInAFullTerminal) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    Session tmux;
    Options o;
    o.redirect = "--plain";  // the game's argument, after its name
    const sim::ScratchDir dir("plain-option");
    o.record = (dir / "bytes").string();
    tmux.start(o);
    ASSERT_TRUE(tmux.wait_for_text("( B ) - HRA OBYČAJNÁ.")) << tmux.screen();
    EXPECT_FALSE(tmux.alternate_on());
    tmux.send_text("B");
    tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for_text("Je pochmúrny, upršaný deň.")) << tmux.screen();
    tmux.send_keys("C-c");
    EXPECT_EQ(tmux.finish().noted, "130");
    const std::string bytes = read_file(o.record);
    EXPECT_EQ(bytes.find('\x1b'), std::string::npos) << "no escape sequence";
    EXPECT_NE(bytes.find("( B ) - HRA OBYČAJNÁ."), std::string::npos);
}

// The ways out are the full screen's: Ctrl-C dies by SIGINT, SIGTERM by
// SIGTERM, a hang-up by SIGHUP, in the middle of a line being typed.
TEST(PlainTerminal, SignalsEndItAsTheyEndAnyProgram) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        int sig;  // 0: Ctrl-C typed
        std::string ended;
    };
    for (const Case& c :
         {Case{0, "signal 2"}, Case{SIGTERM, "signal 15"}, Case{SIGHUP, "signal 1"}}) {
        Session tmux;
        Options o;
        o.term = "dumb";
        tmux.start_watched(o);
        ASSERT_TRUE(tmux.wait_for_text("??? -")) << tmux.screen();
        tmux.send_text("b");
        if (c.sig == 0) {
            tmux.send_keys("C-c");
        } else {
            kill(tmux.game_pid(), c.sig);
        }
        EXPECT_EQ(tmux.how_it_ended(), c.ended) << c.sig;
    }
}

// Ctrl-Z stops it and gives the shell its prompt; fg brings it back, where it
// was, taking the next answer.
TEST(PlainTerminal, CtrlZAndFg) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    Session tmux;
    Options o;
    o.term = "dumb";
    tmux.start_shell(o);
    ASSERT_TRUE(tmux.wait_for_text("$ ")) << tmux.screen();
    tmux.send_text(tmux.game_command(o));
    tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for_text("??? -")) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for([&] { return tmux.game_pid() > 0; }));
    tmux.send_keys("C-z");
    ASSERT_TRUE(tmux.wait_for_text("Stopped")) << tmux.screen();
    tmux.send_text("fg");
    tmux.send_keys("Enter");
    tmux.send_text("B");
    tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for_text("Je pochmúrny, upršaný deň.")) << tmux.screen();
    tmux.send_keys("C-c");
    tmux.send_text("echo \"status=$?\"");
    tmux.send_keys("Enter");
    EXPECT_TRUE(tmux.wait_for_text("status=130")) << tmux.screen();
}

}  // namespace
