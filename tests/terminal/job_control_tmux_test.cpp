// The game as a job of an interactive shell, in a real terminal: stopped with
// Ctrl-Z or from outside, continued in the background, brought back with
// `fg`. In the background it leaves the terminal to the shell; in the
// foreground again it has its own terminal modes (keys one by one) and its
// whole screen back.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>

#include <cstdlib>
#include <string>

#include "terminal/tmux_session.hpp"

namespace {

using namespace dormak::tmux;

// A process's state letter and parent, as /proc says ('?' and 0 when it
// does not).
char state_of(pid_t pid) {
    const std::string st = read_file("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t at = st.rfind(") ");
    return at == std::string::npos || at + 2 >= st.size() ? '?' : st[at + 2];
}
pid_t parent_of(pid_t pid) {
    const std::string st = read_file("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t at = st.rfind(") ");
    return at == std::string::npos ? 0 : static_cast<pid_t>(std::atol(st.c_str() + at + 4));
}

class ShellJob : public InTmux<> {
  protected:
    void SetUp() override {
        InTmux::SetUp();
        if (IsSkipped()) return;
        tmux_.start_shell();
        ASSERT_TRUE(tmux_.wait_for_text("$ ")) << tmux_.screen();
    }
    void type(const std::string& line) {
        tmux_.send_text(line);
        tmux_.send_keys("Enter");
    }
    void start_game() {
        type(tmux_.game_command());
        ASSERT_TRUE(tmux_.wait_for_text(title)) << tmux_.screen();
        ASSERT_TRUE(tmux_.wait_for([&] { return tmux_.game_pid() > 0; }));
    }
    // The game sleeps waiting for nothing but a signal: it has seen that it
    // is in the background.
    bool waits_in_background() {
        const auto c = in_call(tmux_.game_pid());
        return c && c->number == SYS_ppoll && c->arg2 == "0x0";
    }
    // Back in the foreground: the title again on the game's own screen, and
    // a key taken as it is pressed, without Enter.
    void expect_game_back() {
        ASSERT_TRUE(tmux_.wait_for([&] {
            return tmux_.alternate_on() && tmux_.screen().find(title) != std::string::npos;
        })) << tmux_.screen();
        tmux_.send_keys("B");
        ASSERT_TRUE(tmux_.wait_for_text("pochmúrny, upršaný deň")) << tmux_.screen();
    }
    void expect_interrupted() {
        tmux_.send_keys("C-c");
        ASSERT_TRUE(tmux_.wait_for([&] { return !tmux_.alternate_on(); }));
        type("echo \"status=$?\"");
        EXPECT_TRUE(tmux_.wait_for_text("status=130")) << tmux_.screen();
    }
};

TEST_F(ShellJob, CtrlZGivesTheTerminalToTheShellAndFgTakesItBack) {
    start_game();
    tmux_.send_keys("C-z");
    ASSERT_TRUE(tmux_.wait_for_text("Stopped")) << tmux_.screen();
    EXPECT_TRUE(tmux_.wait_for([&] { return !tmux_.alternate_on(); }));
    EXPECT_TRUE(tmux_.cursor_visible());
    type("fg");
    expect_game_back();
    expect_interrupted();
}

// The game as one process of a job whose leader is a shell (`make run`,
// `sh -c 'dormak; ...'`, a script): Ctrl-Z stops the leader at once, and the
// shell may take the terminal back before the game has given it up. Every
// time, the game gives it up whole, and `fg` brings the game back, never a
// terminal where nothing answers.
TEST_F(ShellJob, CtrlZAndFgUnderAShellScriptAlwaysComeBack) {
    type("sh -c " + shell_quote(tmux_.game_command() + "; echo after-the-game"));
    ASSERT_TRUE(tmux_.wait_for_text(title)) << tmux_.screen();
    ASSERT_TRUE(tmux_.wait_for([&] { return tmux_.game_pid() > 0; }));
    const std::string stat = "/proc/" + std::to_string(tmux_.game_pid()) + "/stat";
    const pid_t leader = parent_of(tmux_.game_pid());
    ASSERT_GT(leader, 1);
    for (int round = 1; round <= 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        tmux_.send_keys("C-z");
        // The shell has the terminal: the game's screen is gone and the
        // shell's job has stopped (the game may wait in the background
        // beside its stopped leader, or be stopped too).
        ASSERT_TRUE(tmux_.wait_for([&] {
            return !tmux_.alternate_on() && state_of(leader) == 'T';
        })) << tmux_.screen();
        type("fg");
        ASSERT_TRUE(tmux_.wait_for([&] {
            return tmux_.alternate_on() && tmux_.screen().find(title) != std::string::npos;
        })) << tmux_.screen();
        EXPECT_EQ(read_file(stat).find(") T "), std::string::npos) << "stopped in the foreground";
    }
    expect_game_back();
    tmux_.send_keys("C-c");
    ASSERT_TRUE(tmux_.wait_for([&] { return !tmux_.alternate_on(); }));
    type("echo \"status=$?\"");
    EXPECT_TRUE(tmux_.wait_for_text("status=130")) << tmux_.screen();
}

// Continued in the background, by `bg` after Ctrl-Z or by a signal from
// outside after a stop from outside: the game draws nothing while the shell
// takes commands, and `fg` brings it back.
TEST_F(ShellJob, ContinuedInTheBackgroundItWaitsForFg) {
    struct Case {
        const char* name;
        bool from_outside;
    };
    for (const Case c : {Case{"Ctrl-Z, bg", false}, Case{"kill -STOP, kill -CONT", true}}) {
        SCOPED_TRACE(c.name);
        start_game();
        if (!in_call(tmux_.game_pid()))
            GTEST_SKIP() << "/proc does not show the game's system calls here";
        if (c.from_outside) {
            ASSERT_EQ(kill(tmux_.game_pid(), SIGSTOP), 0);
            ASSERT_TRUE(tmux_.wait_for_text("Stopped")) << tmux_.screen();
            ASSERT_EQ(kill(tmux_.game_pid(), SIGCONT), 0);
        } else {
            tmux_.send_keys("C-z");
            ASSERT_TRUE(tmux_.wait_for_text("Stopped")) << tmux_.screen();
            type("bg");
        }
        ASSERT_TRUE(tmux_.wait_for([&] { return waits_in_background(); }));
        // Nothing drawn over what the shell wrote.
        EXPECT_NE(tmux_.screen().find("Stopped"), std::string::npos) << tmux_.screen();
        if (!c.from_outside) {
            EXPECT_FALSE(tmux_.alternate_on());
        }
        type("echo shell-$((6*7))");
        ASSERT_TRUE(tmux_.wait_for_text("shell-42")) << tmux_.screen();
        EXPECT_TRUE(waits_in_background());
        type("fg");
        expect_game_back();
        expect_interrupted();
        type("clear");
        ASSERT_TRUE(
            tmux_.wait_for([&] { return tmux_.screen().find("status=") == std::string::npos; }));
    }
}

// Started in the background, the game stops as soon as it would set the
// terminal's modes, before it has drawn anything, and `fg` starts it properly.
TEST_F(ShellJob, StartedInTheBackgroundItStartsAtFg) {
    type(tmux_.game_command() + " &");
    ASSERT_TRUE(tmux_.wait_for([&] { return tmux_.game_pid() > 0; }));
    const std::string stat = "/proc/" + std::to_string(tmux_.game_pid()) + "/stat";
    ASSERT_TRUE(tmux_.wait_for([&] { return read_file(stat).find(") T ") != std::string::npos; }));
    EXPECT_FALSE(tmux_.alternate_on());
    EXPECT_EQ(tmux_.screen().find(title), std::string::npos) << tmux_.screen();
    type("fg");
    expect_game_back();
    expect_interrupted();
}

}  // namespace
