// Signals from outside the game, in a real terminal: whatever ends the game
// gives the terminal back first, and the game ends by that very signal, so a
// shell sees 128 + its number; what a library printed on standard error
// meanwhile reaches the terminal after the game's screen is gone; and a
// signal acts even while the terminal is not reading the game's output.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <csignal>
#include <string>

#include "terminal/tmux_session.hpp"

namespace {

using namespace dormak::tmux;

struct Ender {
    int sig;
    const char* name;
};
void PrintTo(const Ender& e, std::ostream* os) {
    *os << "SIG" << e.name;
}

class EndedBySignal : public InTmux<testing::TestWithParam<Ender>> {};

// Sent from outside while the title menu waits for a key: the terminal as
// the shell had it (its modes, the ordinary screen, a visible cursor), and
// the exit status of a process ended by that signal.
TEST_P(EndedBySignal, GivesTheTerminalBackAndEndsWithTheSignalsStatus) {
    const Ender e = GetParam();
    tmux_.start();
    ASSERT_TRUE(tmux_.wait_for_text(title)) << tmux_.screen();
    ASSERT_TRUE(tmux_.wait_for([&] { return tmux_.game_pid() > 0; }));
    ASSERT_EQ(kill(tmux_.game_pid(), e.sig), 0);
    const Session::Ending end = tmux_.finish();
    EXPECT_EQ(end.noted, std::to_string(128 + e.sig)) << tmux_.screen();
    EXPECT_TRUE(end.alternate_left);
    EXPECT_TRUE(end.cursor_shown);
}

INSTANTIATE_TEST_SUITE_P(
    EverySignalThatEndsAProgram, EndedBySignal,
    testing::Values(Ender{SIGHUP, "HUP"}, Ender{SIGINT, "INT"}, Ender{SIGQUIT, "QUIT"},
                    Ender{SIGTERM, "TERM"}, Ender{SIGSEGV, "SEGV"}, Ender{SIGABRT, "ABRT"},
                    Ender{SIGBUS, "BUS"}, Ender{SIGFPE, "FPE"}, Ender{SIGILL, "ILL"},
                    Ender{SIGTRAP, "TRAP"}, Ender{SIGSYS, "SYS"}, Ender{SIGUSR1, "USR1"},
                    Ender{SIGUSR2, "USR2"}, Ender{SIGPIPE, "PIPE"}, Ender{SIGALRM, "ALRM"},
                    Ender{SIGXCPU, "XCPU"}, Ender{SIGXFSZ, "XFSZ"}, Ender{SIGVTALRM, "VTALRM"},
                    Ender{SIGPROF, "PROF"}, Ender{SIGSTKFLT, "STKFLT"}, Ender{SIGIO, "IO"},
                    Ender{SIGPWR, "PWR"}),
    [](const testing::TestParamInfo<Ender>& i) { return std::string(i.param.name); });

// Not an exit code that happens to be 128 + the number: the signal itself,
// so a calling script or loop can tell an interrupted game from one that
// ended. Ctrl-C typed at the game is the same as the signal from outside.
TEST(EndedBySignal, IsTheSignalItselfNotAnExitCode) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        int sig;
        const char* keys;  // typed, or nullptr: sent from outside
        const char* what;
    };
    for (const Case c :
         {Case{SIGINT, "C-c", "Ctrl-C typed"}, Case{SIGINT, nullptr, "SIGINT sent"},
          Case{SIGTERM, nullptr, "SIGTERM sent"}, Case{SIGHUP, nullptr, "SIGHUP sent"},
          Case{SIGQUIT, nullptr, "SIGQUIT sent"}}) {
        SCOPED_TRACE(c.what);
        Session tmux;
        tmux.start_watched();
        ASSERT_TRUE(tmux.wait_for_text(title)) << tmux.screen();
        ASSERT_TRUE(tmux.wait_for([&] { return tmux.game_pid() > 0; }));
        if (c.keys != nullptr)
            tmux.send_keys(c.keys);
        else
            ASSERT_EQ(kill(tmux.game_pid(), c.sig), 0);
        // The game ends at once: a case it does not end as it should stops
        // the test here, by its name, well within the test's time limit.
        ASSERT_EQ(tmux.how_it_ended(10), "signal " + std::to_string(c.sig));
        EXPECT_TRUE(tmux.wait_for([&] { return !tmux.alternate_on(); }, 5));
    }
}

// The terminal hangs up (its window is closed): the game ends as a hang-up,
// not as a game whose input ran out.
TEST(EndedBySignal, AClosedTerminalIsAHangUp) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    Session tmux;
    tmux.start_watched();
    ASSERT_TRUE(tmux.wait_for_text(title)) << tmux.screen();
    tmux.tmux("kill-pane -t main");
    EXPECT_EQ(tmux.how_it_ended(), "signal " + std::to_string(SIGHUP));
}

// A crash: the terminal given back, and what was printed on standard error
// while the game was on the screen arrives after it, on the terminal's
// ordinary screen. The dynamic linker's trace of its lazy bindings is such
// output: the game's first wait for a key binds ppoll, after the title is
// drawn.
TEST(Crash, GivesTheTerminalBackAndThenWhatWasPrintedOnStandardError) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    for (const int sig : {SIGSEGV, SIGABRT}) {
        Session tmux;
        Options o;
        o.cols = 240;
        o.env = {"LD_DEBUG=bindings"};
        tmux.start(o);
        ASSERT_TRUE(tmux.wait_for_text(title)) << tmux.screen();
        ASSERT_TRUE(tmux.wait_for([&] { return tmux.game_pid() > 0; }));
        const pid_t pid = tmux.game_pid();
        if (!in_call(pid)) GTEST_SKIP() << "/proc does not show the game's system calls here";
        // Waiting for a key, ppoll bound.
        ASSERT_TRUE(tmux.wait_for([&] { return in_call(pid)->number == SYS_ppoll; }));
        EXPECT_EQ(tmux.screen().find("binding file"), std::string::npos)
            << "a library's output on the game's screen";
        ASSERT_EQ(kill(pid, sig), 0);
        const Session::Ending end = tmux.finish();
        EXPECT_EQ(end.noted, std::to_string(128 + sig));
        EXPECT_TRUE(end.alternate_left);
        EXPECT_TRUE(end.cursor_shown);
        bool bound_while_playing = false;
        for (const std::string& line : split_lines(tmux.history()))
            if (line.find("binding file " DORMAK_BINARY " ") != std::string::npos &&
                line.find("symbol `ppoll'") != std::string::npos)
                bound_while_playing = true;
        EXPECT_TRUE(bound_while_playing) << "signal " << sig << ": standard error was lost";
    }
}

// The terminal stops reading (its tmux server is stopped) while the game
// draws: the game's write waits for it, and a request to terminate ends the
// game all the same, without waiting for the terminal. What the terminal had
// not taken is dropped, so that when it reads again it gets the bytes that
// give it back: its ordinary screen, in its own colours.
TEST(StuckTerminal, SigtermEndsTheGameWhileItsWriteWaitsAndTheTerminalComesBack) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    Session tmux;
    tmux.start();
    ASSERT_TRUE(tmux.wait_for_text(title)) << tmux.screen();
    ASSERT_TRUE(tmux.wait_for([&] { return tmux.game_pid() > 0; }));
    const pid_t pid = tmux.game_pid();
    const pid_t server = static_cast<pid_t>(std::stol(tmux.tmux("display-message -p '#{pid}'")));
    // Whatever happens below, the server goes on before the session ends it.
    struct Continue {
        pid_t server;
        ~Continue() { kill(server, SIGCONT); }
    } go_on{server};
    if (!in_call(pid)) GTEST_SKIP() << "/proc does not show the game's system calls here";
    ASSERT_EQ(kill(server, SIGSTOP), 0);
    // Every resize draws the whole screen again, until the terminal's buffer
    // is full and the game's write waits.
    ASSERT_TRUE(tmux.wait_for([&] {
        const auto c = in_call(pid);
        if (c && c->number == SYS_write) return true;
        kill(pid, SIGWINCH);
        return false;
    })) << "the game's output never filled the terminal";
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    // Gone while tmux is still stopped (the shell that waits for it may
    // itself wait for the terminal to say so).
    EXPECT_TRUE(tmux.wait_for([&] {
        const std::string st = read_file("/proc/" + std::to_string(pid) + "/stat");
        return st.empty() || st.find(") Z ") != std::string::npos;
    })) << "the game waits for the terminal";
    kill(server, SIGCONT);
    const Session::Ending end = tmux.finish();
    EXPECT_EQ(end.noted, std::to_string(128 + SIGTERM));
    EXPECT_TRUE(end.alternate_left);
    EXPECT_TRUE(end.cursor_shown);
}

}  // namespace
