// The game started in an unfriendly environment, in a real terminal:
// standard streams closed, too few file descriptors, a terminal whose
// cursor's style the user chose.
#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/tmux_session.hpp"

namespace {

using namespace dormak::tmux;

using Environment = InTmux<>;

// A closed standard stream is /dev/null to the game, which is then no
// terminal: without input the game tells its first screen in plain lines and
// ends with 1 at the end of input; without output it plays in plain lines to
// nobody until Ctrl-C. Without standard error it plays as ever, and what a
// library prints (here the dynamic linker's trace) goes nowhere.
TEST_F(Environment, ClosedStandardStreams) {
    {
        Session tmux;
        Options o;
        o.redirect = "0<&-";
        tmux.start(o);
        EXPECT_EQ(tmux.wait_for_exit(), "1");
        EXPECT_NE(tmux.screen().find("dormak: standard input ended"), std::string::npos)
            << tmux.screen();
        EXPECT_NE(tmux.screen().find("( C ) - HRA S POMOCOU."), std::string::npos) << tmux.screen();
    }
    {
        Session tmux;
        Options o;
        o.redirect = "1>&-";
        tmux.start(o);
        ASSERT_TRUE(tmux.wait_for([&] { return tmux.game_pid() > 0; })) << tmux.screen();
        tmux.send_keys("C-c");
        EXPECT_EQ(tmux.wait_for_exit(), "130");
    }
    Options o;
    o.redirect = "2>&-";
    o.env = {"LD_DEBUG=bindings"};
    tmux_.start(o);
    ASSERT_TRUE(tmux_.wait_for_text(title)) << tmux_.screen();
    tmux_.send_keys("C-c");
    const Session::Ending end = tmux_.finish();
    EXPECT_EQ(end.noted, "130");
    EXPECT_TRUE(end.alternate_left);
}

// With four to six file descriptors the capture of standard error gives way
// to the terminal, which needs one to read its description, and the sound
// cannot start quietly, so it does not start: the game plays, and nothing a
// library says reaches the title screen.
TEST_F(Environment, TooFewFileDescriptorsKeepTheScreenClean) {
#ifdef DORMAK_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' runtime needs file descriptors of its own";
#endif
    for (const int limit : {4, 5, 6}) {
        SCOPED_TRACE("ulimit -n " + std::to_string(limit));
        Session tmux;
        Options o;
        o.before = "ulimit -n " + std::to_string(limit);
        tmux.start(o);
        ASSERT_TRUE(tmux.wait_for_text(title)) << tmux.screen();
        ASSERT_TRUE(tmux.wait_for([&] { return tmux.game_pid() > 0; }));
        // A library's complaint, in any of the words they use.
        const auto chatter = [&] {
            for (std::string row : split_lines(tmux.screen())) {
                for (char& ch : row)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                for (const char* word : {"alsa", "lib", "error", "descriptor", "pipe", "audio"})
                    if (row.find(word) != std::string::npos) return row;
            }
            return std::string();
        };
        // The game alone, without a thread still opening the sound device:
        // whatever could have printed has had its chance.
        const std::string tasks = "/proc/" + std::to_string(tmux.game_pid()) + "/task";
        ASSERT_TRUE(tmux.wait_for([&] {
            const auto all = std::filesystem::directory_iterator(tasks);
            return std::distance(std::filesystem::begin(all), std::filesystem::end(all)) == 1 ||
                   !chatter().empty();
        })) << "the sound device's thread never gave up: "
            << tmux.screen();
        EXPECT_EQ(chatter(), "");
        tmux.send_keys("C-c");
        EXPECT_EQ(tmux.finish().noted, "130");
    }
}

// A terminal that can set its cursor's style (DECSCUSR) gets back its own
// default style (0) at the end, however the game ends; not the steady block
// that terminfo's reset string would force on a user who chose a bar.
TEST_F(Environment, TheCursorsStyleIsTheTerminalsOwnAgainAtTheEnd) {
    struct Case {
        const char* name;
        const char* keys;
        const char* code;
    };
    for (const Case c : {Case{"Ctrl-C", "C-c", "130"},
                         Case{"the game's end", "B Space Space Space 3 Space Space", "0"}}) {
        SCOPED_TRACE(c.name);
        Session tmux;
        // tmux's own terminal description, with the cursor's style strings
        // of xterm.
        const std::string terminfo = tmux.scratch("terminfo");
        const std::string source = tmux.scratch("styled.src");
        run("printf '%s\\n' 'tmux-styled-cursor|tmux with the cursor style of xterm,' "
            "'\tSs=\\E[%p1%d q, Se=\\E[2 q, use=tmux-256color,' > " +
            shell_quote(source) + " && tic -x -o " + shell_quote(terminfo) + " " +
            shell_quote(source) + " 2>&1");
        Options o;
        o.term = "tmux-styled-cursor";
        o.env = {"TERMINFO=" + terminfo};
        o.record = tmux.scratch("output");
        tmux.start(o);
        ASSERT_TRUE(tmux.wait_for_text(title)) << tmux.screen();
        tmux.send_keys(c.keys);
        EXPECT_EQ(tmux.finish().noted, c.code);
        // The styles the game asked for, in order.
        const std::string out = read_file(o.record);
        std::vector<char> styles;
        for (std::size_t at = out.find("\x1b["); at != std::string::npos;
             at = out.find("\x1b[", at + 1))
            if (at + 4 < out.size() && out[at + 3] == ' ' && out[at + 4] == 'q')
                styles.push_back(out[at + 2]);
        ASSERT_GE(styles.size(), 2u) << "the game never set its cursor's style";
        EXPECT_EQ(styles.back(), '0');
        for (const char s : styles) EXPECT_NE(s, '2');
    }
}

// The cursor in the colour of its cell's text, as the VGA drew it (yellow at
// the title's prompt), where the terminal says how to set its cursor's colour
// (tmux's description does: OSC 12); and the terminal's own colour back
// (OSC 112) however the game ends. NO_COLOR leaves the cursor alone.
TEST_F(Environment, TheCursorHasItsTextsColourWhileTheGameRuns) {
    struct Case {
        const char* name;
        std::vector<std::string> env;
        const char* keys;  // "" for a kill
        const char* code;
        bool coloured;
    };
    const Case cases[] = {
        {"Ctrl-C", {}, "C-c", "130", true},
        {"a kill", {}, "", "143", true},
        {"the game's end", {}, "B Space Space Space 3 Space Space", "0", true},
        {"NO_COLOR", {"NO_COLOR=1"}, "C-c", "130", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session tmux;
        Options o;
        o.term = "tmux-256color";
        o.env = c.env;
        o.record = tmux.scratch("output");
        tmux.start(o);
        ASSERT_TRUE(tmux.wait_for_text(title)) << tmux.screen();
        ASSERT_TRUE(tmux.wait_for([&] { return tmux.game_pid() > 0; }));
        if (*c.keys == '\0') {
            ASSERT_EQ(kill(tmux.game_pid(), SIGTERM), 0);
        } else {
            tmux.send_keys(c.keys);
        }
        EXPECT_EQ(tmux.finish().noted, c.code);
        // The colours the game asked for its cursor, in order, once the
        // terminal has had the last of its output.
        ASSERT_TRUE(tmux.wait_for([&] {
            return read_file(o.record).find("\x1b[?1049l") != std::string::npos;
        })) << "the terminal never got the end of the restore";
        const std::string out = read_file(o.record);
        std::vector<std::string> asked;
        for (std::size_t at = out.find("\x1b]1"); at != std::string::npos;
             at = out.find("\x1b]1", at + 1))
            asked.push_back(out.substr(at + 2, out.find('\a', at) - at - 2));
        if (!c.coloured) {
            EXPECT_TRUE(asked.empty()) << testing::PrintToString(asked);
            continue;
        }
        ASSERT_GE(asked.size(), 2u) << "the game never coloured its cursor";
        EXPECT_EQ(asked.front(), "12;rgb:ff/ff/55");
        EXPECT_EQ(asked.back(), "112");
    }
}

}  // namespace
