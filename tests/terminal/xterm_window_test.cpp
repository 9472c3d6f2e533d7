// The game started as the desktop menu starts it, in a real xterm window of
// 80x24 on a virtual X display: with --resize-terminal it asks the window
// for 25 rows, and reaches the title screen where xterm lets a program resize
// its window (allowWindowOps); where xterm refuses, as it does by default,
// the notice stays and the game waits.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "sim/scratch_dir.hpp"
#include "terminal/tmux_session.hpp"

namespace {

using dormak::tmux::read_file;
using dormak::tmux::run;
using dormak::tmux::shell_quote;

TEST(XtermWindow, AMenuStartGrowsTheWindowWhereXtermAllowsIt) {
    if (run("command -v xvfb-run >/dev/null && command -v xterm >/dev/null && echo yes").empty())
        GTEST_SKIP() << "xvfb-run or xterm is not installed";
    struct Case {
        const char* what;
        const char* resources;
        const char* size_after;
        bool title;
    };
    const Case cases[] = {
        {"xterm that allows window operations", "XTerm*allowWindowOps: true", "25 80", true},
        {"xterm as it comes: it refuses", "XTerm*allowWindowOps: false", "24 80", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const dormak::sim::ScratchDir dir("xterm");
        const std::string at = dir.path().string() + "/";
        // In the window: the game in the foreground, and beside it a watcher
        // that notes the window's size once it is 80x25 (or after three
        // seconds), then ends the game with Ctrl-C's signal.
        std::ofstream(at + "inner.sh")
            << "me=$$\n"
               "( i=0; while [ $i -lt 30 ]; do sleep 0.1; "
               "[ \"$(stty size < /dev/tty)\" = '25 80' ] && break; i=$((i+1)); done; "
               "stty size < /dev/tty > "
            << shell_quote(at + "size") << "; sleep 1; kill -INT $me ) &\n"
            << "exec " << shell_quote(DORMAK_BINARY) << " --resize-terminal\n";
        run("cd " + shell_quote(at) + " && LC_ALL=C.UTF-8 timeout 60 xvfb-run -a xterm -xrm " +
            shell_quote(c.resources) + " -geometry 80x24 -l -lf " + shell_quote(at + "log") +
            " -e sh inner.sh >/dev/null 2>&1");
        const std::string log = read_file(at + "log");
        if (log.empty()) GTEST_SKIP() << "xterm did not start under xvfb-run here";
        std::string size = read_file(at + "size");
        ASSERT_FALSE(size.empty()) << "the game never ran in xterm";
        size.pop_back();
        EXPECT_EQ(size, c.size_after);
        EXPECT_NE(log.find("potrebuje"), std::string::npos) << "the notice came first";
        EXPECT_EQ(log.find(dormak::tmux::title) != std::string::npos, c.title);
    }
}

}  // namespace
