// The game started in an unfriendly environment, in a real terminal:
// standard streams closed, too few file descriptors, a terminal whose
// cursor's style the user chose.
#include <gtest/gtest.h>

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

// With four file descriptors the sound cannot start quietly, so it does not
// start: nothing a library says reaches the title screen, and the game plays.
TEST_F(Environment, TooFewFileDescriptorsKeepTheScreenClean) {
#ifdef DORMAK_SANITIZED_BUILD
    GTEST_SKIP() << "the sanitizers' runtime needs file descriptors of its own";
#endif
    Options o;
    o.before = "ulimit -n 4";
    tmux_.start(o);
    ASSERT_TRUE(tmux_.wait_for_text(title)) << tmux_.screen();
    ASSERT_TRUE(tmux_.wait_for([&] { return tmux_.game_pid() > 0; }));
    // A library's complaint, in any of the words they use.
    const auto chatter = [&] {
        for (std::string row : split_lines(tmux_.screen())) {
            for (char& ch : row)
                ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            for (const char* word : {"alsa", "lib", "error", "descriptor", "pipe", "audio"})
                if (row.find(word) != std::string::npos) return row;
        }
        return std::string();
    };
    // The game alone, without a thread still opening the sound device:
    // whatever could have printed has had its chance.
    const std::string tasks = "/proc/" + std::to_string(tmux_.game_pid()) + "/task";
    tmux_.wait_for([&] {
        const auto all = std::filesystem::directory_iterator(tasks);
        return std::distance(std::filesystem::begin(all), std::filesystem::end(all)) == 1 ||
               !chatter().empty();
    });
    EXPECT_EQ(chatter(), "");
    tmux_.send_keys("C-c");
    EXPECT_EQ(tmux_.finish().noted, "130");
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

}  // namespace
