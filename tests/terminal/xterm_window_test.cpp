// The game started in a real xterm window of 80x24 on a virtual X display,
// as a player opens one and types dormak: it asks the window for 25 rows,
// and reaches the title screen where xterm lets a program resize its window
// (allowWindowOps); where xterm refuses, as it does by default, the notice
// stays and the game waits. The window is titled DORMAK while the game runs;
// at the end its own size and title come back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sim/scratch_dir.hpp"
#include "terminal/tmux_session.hpp"

namespace {

using dormak::tmux::read_file;
using dormak::tmux::run;
using dormak::tmux::shell_quote;

std::string first_line(const std::string& path) {
    const std::string s = read_file(path);
    return s.substr(0, s.find('\n'));
}

TEST(XtermWindow, AWindowTooSmallGrowsWhereXtermAllowsItAndComesBackAtTheEnd) {
    if (run("command -v xvfb-run >/dev/null && command -v xterm >/dev/null && "
            "command -v xwininfo >/dev/null && echo yes")
            .empty())
        GTEST_SKIP() << "xvfb-run, xterm or xwininfo is not installed";
    struct Case {
        const char* what;
        const char* resources;
        const char* size_during;
    };
    const Case cases[] = {
        {"xterm that allows window operations", "XTerm*allowWindowOps: true", "25 80"},
        {"xterm as it comes: it refuses", "XTerm*allowWindowOps: false", "24 80"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const dormak::sim::ScratchDir dir("xterm");
        const std::string at = dir.path().string() + "/";
        // In the window: the game in the foreground, and beside it a watcher
        // that notes the window's size and whether a window is titled DORMAK
        // once it is 80x25 (or after three seconds), then ends the game with
        // Ctrl-C's signal. After the game, the window's size (once it is
        // 80x24 again, or after two seconds) and its titles.
        const std::string titled = "xwininfo -root -tree | grep -c '\"DORMAK\"'";
        std::ofstream(at + "inner.sh")
            << "( i=0; while [ $i -lt 30 ]; do sleep 0.1; "
               "[ \"$(stty size < /dev/tty)\" = '25 80' ] && break; i=$((i+1)); done; "
               "stty size < /dev/tty > size; "
            << titled
            << " > titled; sleep 1; kill -INT $(cat pid) ) &\n"
               "sh -c 'echo $$ > pid; exec \"$0\"' "
            << shell_quote(DORMAK_BINARY)
            << "\n"
               "i=0; while [ $i -lt 20 ] && [ \"$(stty size)\" != '24 80' ]; do sleep 0.1; "
               "i=$((i+1)); done\n"
               "stty size > size_after\n"
            << titled << " > titled_after\n"
            << "xwininfo -root -tree | grep -c '\"the shell\"' > own_title\n";
        run("cd " + shell_quote(at) + " && LC_ALL=C.UTF-8 timeout 60 xvfb-run -a xterm -xrm " +
            shell_quote(c.resources) + " -T 'the shell' -geometry 80x24 -l -lf " +
            shell_quote(at + "log") + " -e sh inner.sh >/dev/null 2>&1");
        const std::string log = read_file(at + "log");
        if (log.empty()) GTEST_SKIP() << "xterm did not start under xvfb-run here";
        ASSERT_FALSE(read_file(at + "size").empty()) << "the game never ran in xterm";
        EXPECT_EQ(first_line(at + "size"), c.size_during);
        EXPECT_NE(log.find("potrebuje"), std::string::npos) << "the notice came first";
        EXPECT_EQ(log.find(dormak::tmux::title) != std::string::npos,
                  std::string(c.size_during) == "25 80");
        EXPECT_EQ(first_line(at + "titled"), "1") << "titled DORMAK while the game runs";
        EXPECT_EQ(first_line(at + "size_after"), "24 80") << "the window's own size back";
        EXPECT_EQ(first_line(at + "titled_after"), "0");
        EXPECT_EQ(first_line(at + "own_title"), "1") << "the window's own title back";
    }
}

}  // namespace
