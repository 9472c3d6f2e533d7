// The built game in plain lines as its players meet it: an answer typed into
// a terminal whose output goes through a pipe, Ctrl-D after part of a line,
// the bell in Emacs' buffer, and input that never ends its line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "sim/scratch_dir.hpp"
#include "terminal/tmux_session.hpp"

namespace {

using dormak::tmux::Options;
using dormak::tmux::read_file;
using dormak::tmux::Session;
using dormak::tmux::shell_quote;

// The first screen of a game after its title: the answer has been taken.
const char* const street = "Je pochmúrny, upršaný deň.";
// The street's second screen, after its footer.
const char* const second_screen = "Zľava kráča po chodníku";

// The terminal echoes what the player types, and the game's output goes to
// a pipe: through tee, or (as under ssh -T) the typing comes to the game
// through a pipe from a terminal at the other end. The answer and the
// Enter at a footer are on the screen once, as the terminal echoed them.
TEST(PlainPlayer, AnAnswerShowsOnceWhenTheOutputIsAPipe) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    struct Case {
        const char* what;
        std::string before, after;  // around the game's command
        std::vector<std::string> env;
    };
    const Case cases[] = {
        {"dormak | tee", "", " | tee game.txt", {}},
        {"ssh -T", "cat | ", "", {"SSH_CONNECTION=192.0.2.1 50000 192.0.2.2 22"}},
    };
    for (const Case& c : cases) {
        Session tmux;
        Options o;
        o.env = c.env;
        o.before = "unset SSH_TTY";
        tmux.start_shell(o);
        ASSERT_TRUE(tmux.wait_for_text("$ ")) << tmux.screen();
        tmux.send_text("cd " + shell_quote(tmux.scratch("")) + " && " + c.before +
                       tmux.game_command(o) + c.after);
        tmux.send_keys("Enter");
        ASSERT_TRUE(tmux.wait_for_text("??? -")) << c.what << "\n" << tmux.screen();
        tmux.send_text("c");
        tmux.send_keys("Enter");
        ASSERT_TRUE(tmux.wait_for_text(street)) << c.what << "\n" << tmux.screen();
        tmux.send_keys("Enter");
        ASSERT_TRUE(tmux.wait_for_text(second_screen)) << c.what << "\n" << tmux.screen();
        const std::string seen = tmux.history();
        EXPECT_NE(seen.find("??? - c\n\nJe pochmúrny"), std::string::npos) << c.what << "\n"
                                                                           << seen;
        EXPECT_NE(seen.find("klávesu.\n\n" + std::string(second_screen)), std::string::npos)
            << c.what << "\n"
            << seen;
        tmux.send_keys("C-c");
        if (c.after.empty()) continue;
        // The file holds the game's side: each prompt's line ends where the
        // player's answer stood on the screen, and each screen's rows follow.
        std::string file;
        EXPECT_TRUE(tmux.wait_for([&] {
            file = read_file(tmux.scratch("game.txt"));
            return file.find(second_screen) != std::string::npos;
        })) << file;
        EXPECT_NE(file.find("??? - \nJe pochmúrny"), std::string::npos) << file;
        EXPECT_NE(file.find("klávesu.\n" + std::string(second_screen)), std::string::npos) << file;
    }
}

// `x` then Ctrl-D hands the x over without a line end; the next Ctrl-D is
// the end of input. The x is read (a wrong key at the question), then the
// game ends as at any end of input.
TEST(PlainPlayer, APartialLineThenCtrlDEndsTheGame) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    Session tmux;
    Options o;
    o.term = "dumb";
    o.redirect = "2>" + shell_quote(tmux.scratch("err"));
    tmux.start(o);
    ASSERT_TRUE(tmux.wait_for_text("??? -")) << tmux.screen();
    tmux.send_text("b");
    tmux.send_keys("Enter");
    for (int page = 0; page < 3; ++page) tmux.send_keys("Enter");
    ASSERT_TRUE(tmux.wait_for_text("5. Opýtaš sa neznámeho, či nemá oheň.")) << tmux.screen();
    tmux.send_text("x");
    tmux.send_keys("C-d");
    tmux.send_keys("C-d");
    EXPECT_EQ(tmux.finish().noted, "1") << tmux.screen();
    EXPECT_NE(tmux.history().find("??? - x\n\nDávaj si pozor na to, čo píšeš !"), std::string::npos)
        << tmux.history();
    EXPECT_EQ(read_file(tmux.scratch("err")),
              "dormak: standard input ended, the game cannot go on\n");
}

// An ALSA configuration whose default device is a card that is not there:
// the game has no sound device, however the machine it runs on is set up.
std::string no_sound_card(const dormak::sim::ScratchDir& dir) {
    const std::string path = (dir / "no-card.conf").string();
    std::ofstream(path) << "pcm.!default { type hw card 31 }\n";
    return path;
}

// Without a sound device a beep is the terminal's bell, but not in Emacs'
// buffer, which would show it as "^G". The menu letter's echo beeps.
TEST(PlainPlayer, TheBellRingsButNotInEmacs) {
    if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    const dormak::sim::ScratchDir dir("plain-bell");
    const std::string no_card = no_sound_card(dir);
    struct Case {
        const char* what;
        std::vector<std::string> env;
        bool bell;
    };
    const Case cases[] = {
        {"a dumb terminal", {}, true},
        {"Emacs' shell buffer", {"INSIDE_EMACS=29.1,comint"}, false},
    };
    for (const Case& c : cases) {
        Session tmux;
        Options o;
        o.term = "dumb";
        o.env = c.env;
        o.env.push_back("ALSA_CONFIG_PATH=" + no_card);
        o.record = tmux.scratch("bytes");
        tmux.start(o);
        ASSERT_TRUE(tmux.wait_for_text("??? -")) << tmux.screen();
        tmux.send_text("c");
        tmux.send_keys("Enter");
        ASSERT_TRUE(tmux.wait_for([&] {
            return read_file(o.record).find(street) != std::string::npos;
        })) << tmux.screen();
        const std::string bytes = read_file(o.record);
        const auto bells = std::count(bytes.begin(), bytes.end(), '\a');
        if (c.bell) {
            EXPECT_GE(bells, 1) << c.what;
        } else {
            EXPECT_EQ(bells, 0) << c.what;
        }
        tmux.send_keys("C-c");
        EXPECT_EQ(tmux.finish().noted, "130") << c.what;
    }
}

// The peak of the game's memory, as the kernel counts it (kB).
long peak_kb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    return -1;
}

// Reads the game's output until `text` has come, for at most 30 s.
bool read_until(int fd, std::string& out, const std::string& text) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (out.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        out.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// A line far longer than the game's memory should ever be, of NUL bytes,
// through a pipe: the game keeps what it can use of it, and plays on.
TEST(PlainPlayer, ALongLineDoesNotGrowTheGame) {
    constexpr std::size_t line_bytes = 64u << 20;
    // No sound server's library comes in meanwhile (the sound device is a
    // card that is not there): what grows is the game's own.
    const dormak::sim::ScratchDir dir("plain-long-line");
    const std::string no_card = no_sound_card(dir);
    int in[2], out[2];
    ASSERT_EQ(pipe(in), 0);
    ASSERT_EQ(pipe(out), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dup2(in[0], STDIN_FILENO);
        dup2(out[1], STDOUT_FILENO);
        for (const int fd : {in[0], in[1], out[0], out[1]}) close(fd);
        unsetenv("TERM");
        unsetenv("SSH_CONNECTION");
        setenv("LC_ALL", "C.UTF-8", 1);
        setenv("ALSA_CONFIG_PATH", no_card.c_str(), 1);
        execl(DORMAK_BINARY, DORMAK_BINARY, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(in[0]);
    close(out[1]);
    // Should the game die, a write gets EPIPE rather than ending the test.
    struct sigaction ignore = {};
    struct sigaction was = {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &was);
    std::string seen;
    EXPECT_TRUE(read_until(out[0], seen, "??? - ")) << seen;
    const long before = peak_kb(pid);
    const std::string nuls(1u << 20, '\0');
    bool written = true;
    for (std::size_t done = 0; done < line_bytes && written; done += nuls.size())
        written = write(in[1], nuls.data(), nuls.size()) == static_cast<ssize_t>(nuls.size());
    written = written && write(in[1], "\nc\n", 3) == 3;
    EXPECT_TRUE(written);
    EXPECT_TRUE(read_until(out[0], seen, street))
        << seen.substr(seen.size() - std::min<std::size_t>(seen.size(), 300));
    const long after = peak_kb(pid);
    // The end of input ends it.
    close(in[1]);
    while (read_until(out[0], seen, "\x01never\x01")) {
    }
    close(out[0]);
    sigaction(SIGPIPE, &was, nullptr);
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    }
    RecordProperty("peak_kb", std::to_string(after));
    EXPECT_LT(after - before, 8 * 1024) << "peak " << before << " kB before, " << after << " after";
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(after, 48 * 1024) << "kB";
#endif
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

}  // namespace
