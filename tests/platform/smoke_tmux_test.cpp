// The built game in a real terminal: tmux at 80x25 runs it, keys are sent
// as a player types them, and the screen, its colours, the exit code and the
// state the terminal is left in are read back.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const std::string binary = DORMAK_BINARY;

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

std::string shell_quote(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The colours in force at a column of a line captured with its SGR codes:
// the foreground as a 0-15 number in ANSI order (bold adds 8 to 0-7, as a
// terminal of eight colours shows it), the background 0-7.
struct Colours {
    int fg = -1;
    int bg = -1;
};

// Follows the SGR codes of a screen captured with them (tmux sends a code
// only where the colours change, so they carry over from row to row) up to
// a row and column.
Colours colours_at(const std::vector<std::string>& lines, std::size_t row, std::size_t column) {
    int fg = -1;
    int bg = -1;
    bool bold = false;
    for (std::size_t r = 0; r <= row && r < lines.size(); ++r) {
        const std::string& line = lines[r];
        std::size_t col = 0;
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
                const std::size_t end = line.find_first_not_of("0123456789;", i + 2);
                if (end == std::string::npos) break;
                if (line[end] == 'm') {
                    std::vector<int> params;
                    std::istringstream ps(line.substr(i + 2, end - i - 2));
                    for (std::string n; std::getline(ps, n, ';');)
                        params.push_back(n.empty() ? 0 : std::atoi(n.c_str()));
                    if (params.empty()) params.push_back(0);
                    for (std::size_t k = 0; k < params.size(); ++k) {
                        const int v = params[k];
                        if (v == 0) {
                            fg = bg = -1;
                            bold = false;
                        } else if (v == 1) {
                            bold = true;
                        } else if (v == 22) {
                            bold = false;
                        } else if (v >= 30 && v <= 37) {
                            fg = v - 30;
                        } else if (v >= 90 && v <= 97) {
                            fg = v - 90 + 8;
                        } else if (v >= 40 && v <= 47) {
                            bg = v - 40;
                        } else if ((v == 38 || v == 48) && k + 2 < params.size() &&
                                   params[k + 1] == 5) {
                            (v == 38 ? fg : bg) = params[k + 2];
                            k += 2;
                        } else if (v == 39) {
                            fg = -1;
                        } else if (v == 49) {
                            bg = -1;
                        }
                    }
                }
                i = end + 1;
                continue;
            }
            if (r == row && col == column) return {fg >= 0 && fg < 8 && bold ? fg + 8 : fg, bg};
            // One column per character (the game's characters are all narrow).
            ++i;
            while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
            ++col;
        }
    }
    return {};
}

std::size_t column_of(const std::string& plain_line, const std::string& text) {
    const std::size_t at = plain_line.find(text);
    if (at == std::string::npos) return at;
    std::size_t col = 0;
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(plain_line[i]) & 0xC0) != 0x80) ++col;
    return col;
}

class TmuxGame : public testing::Test {
  protected:
    void SetUp() override {
        if (run("command -v tmux").empty()) GTEST_SKIP() << "tmux is not installed";
        socket_ = "dormak-smoke-" + std::to_string(getpid());
        config_ = testing::TempDir() + socket_ + ".conf";
        FILE* f = std::fopen(config_.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("set -sg escape-time 0\nset -g status off\nset -g remain-on-exit on\n", f);
        std::fclose(f);
    }
    void TearDown() override {
        if (socket_.empty()) return;
        tmux("kill-server");
        std::remove(config_.c_str());
        if (!status_file_.empty()) std::remove(status_file_.c_str());
        if (!release_file_.empty()) std::remove(release_file_.c_str());
    }

    std::string tmux(const std::string& args) {
        return run("LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " -f " + shell_quote(config_) + " " +
                   args + " 2>/dev/null");
    }
    // Starts the game at 80x25. A shell waits for it, notes its exit code
    // (and whether the terminal's modes are as before) and keeps the pane open until the test has
    // looked at the terminal the game left behind (tmux hides the cursor when it marks a pane dead,
    // and now and then misses a dead pane's exit status when it is asked about the pane at that
    // moment); then it passes the code on. It waits a minute at most, in case the test never gets
    // that far. The shell's trap only keeps Ctrl-C from ending the shell itself; the game gets the
    // default handling.
    void start() {
        status_file_ = testing::TempDir() + socket_ + ".status";
        release_file_ = testing::TempDir() + socket_ + ".release";
        std::remove(status_file_.c_str());
        std::remove(release_file_.c_str());
        const std::string script =
            "m=$(stty -g); trap : INT; \"$0\"; s=$?; t=$s; "
            "[ \"$(stty -g)\" = \"$m\" ] || t=\"$s, terminal modes not restored\"; "
            "echo \"$t\" > \"$1\"; i=0; "
            "while [ ! -e \"$2\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; exit $s";
        tmux("new-session -d -s main -x 80 -y 25 " +
             shell_quote("exec env LC_ALL=C.UTF-8 sh -c " + shell_quote(script) + " " +
                         shell_quote(binary) + " " + shell_quote(status_file_) + " " +
                         shell_quote(release_file_)));
    }
    std::string screen() { return tmux("capture-pane -p -N -t main"); }
    std::string coloured_screen() { return tmux("capture-pane -p -e -N -t main"); }
    std::string state(const std::string& format) {
        // list-panes rather than display-message: polling the latter keeps
        // tmux 3.3 from ever filling in a dead pane's exit status.
        std::string s = tmux("list-panes -t main -F " + shell_quote(format));
        while (!s.empty() && s.back() == '\n') s.pop_back();
        return s;
    }
    // Polls until `ok` holds, for at most `seconds`: generous, for a
    // machine loaded with other builds and tests.
    bool wait_for(const std::function<bool()>& ok, double seconds = 30) {
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        while (std::chrono::steady_clock::now() < until) {
            if (ok()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return ok();
    }
    bool wait_for_text(const std::string& text) {
        return wait_for([&] { return screen().find(text) != std::string::npos; });
    }
    void expect_title() {
        ASSERT_TRUE(wait_for_text("D O R M A K")) << screen();
        const std::vector<std::string> rows = split_lines(screen());
        ASSERT_GE(rows.size(), 25u);
        EXPECT_EQ(rows[0].rfind("* * *", 0), 0u) << rows[0];
        const std::size_t col = column_of(rows[7], "D O R M A K");
        ASSERT_NE(col, std::string::npos) << rows[7];
        const std::vector<std::string> coloured = split_lines(coloured_screen());
        ASSERT_GE(coloured.size(), 25u);
        const Colours c = colours_at(coloured, 7, col);
        EXPECT_EQ(c.fg, 11) << "yellow: " << testing::PrintToString(coloured[7]);
        EXPECT_EQ(c.bg, 4) << "on blue: " << testing::PrintToString(coloured[7]);
        EXPECT_EQ(state("#{alternate_on}"), "1");
    }
    // The game has ended: the terminal as it was, then the exit code.
    void expect_end(const std::string& code) {
        std::string noted;
        ASSERT_TRUE(wait_for([&] {
            noted = run("cat " + shell_quote(status_file_) + " 2>/dev/null");
            return !noted.empty() && noted.back() == '\n';
        })) << "the game did not end: "
            << screen();
        EXPECT_EQ(noted, code + "\n");
        // The game is gone and the shell is waiting, so what the game left
        // stays as it is, once tmux has read the last of its output.
        EXPECT_TRUE(wait_for([&] { return state("#{alternate_on}") == "0"; }))
            << "the alternate screen was not left";
        EXPECT_TRUE(wait_for([&] { return state("#{cursor_flag}") == "1"; }))
            << "the cursor was left hidden";
        FILE* release = std::fopen(release_file_.c_str(), "w");
        ASSERT_NE(release, nullptr);
        std::fclose(release);
        ASSERT_TRUE(wait_for([&] { return state("#{pane_dead}") == "1"; }));
        const std::string status = state("#{pane_dead_status}");
        if (!status.empty()) {
            EXPECT_EQ(status, code);
        }
    }

    std::string socket_;
    std::string config_;
    std::string status_file_;
    std::string release_file_;
};

TEST_F(TmuxGame, TitleMenuStartsAGameThatEndsWithCodeZero) {
    start();
    expect_title();
    // B: an ordinary game; the rainy street, in Slovak letters.
    tmux("send-keys -t main B");
    ASSERT_TRUE(wait_for_text("pochmúrny, upršaný deň")) << screen();
    ASSERT_TRUE(wait_for_text("< Ak si si prečítal stlač klávesu. >")) << screen();
    // Past the street's three pages, run away (a fatal option), and past
    // its two pages: the ordinary game ends there.
    tmux("send-keys -t main Space Space Space 3 Space Space");
    expect_end("0");
}

TEST_F(TmuxGame, ResizeFreezesAndRedrawsAndCtrlCEndsWith130) {
    start();
    expect_title();
    tmux("resize-window -t main -x 60 -y 20");
    ASSERT_TRUE(wait_for_text("80x25")) << screen();
    EXPECT_NE(screen().find("60x20"), std::string::npos) << screen();
    tmux("resize-window -t main -x 80 -y 25");
    expect_title();
    tmux("send-keys -t main C-c");
    expect_end("130");
}

// Ctrl-S is a key like any other Ctrl-letter, not the terminal's flow
// control (which would freeze the screen and seem to hang the game): at a
// decision it is no option, and the narrator takes it personally.
TEST_F(TmuxGame, CtrlSReachesTheGameAsAKey) {
    start();
    expect_title();
    tmux("send-keys -t main B");
    ASSERT_TRUE(wait_for_text("pochmúrny, upršaný deň")) << screen();
    tmux("send-keys -t main Space Space Space");
    ASSERT_TRUE(wait_for_text("??? -")) << screen();
    tmux("send-keys -t main C-s");
    ASSERT_TRUE(wait_for_text("Dávaj si pozor na to, čo píšeš !")) << screen();
    tmux("send-keys -t main C-c");
    expect_end("130");
}

// Without a terminal the game draws nothing: one line on standard error and
// exit code 1.
TEST(NotATerminal, OneLineOnStandardErrorAndExitCodeOne) {
    int out[2];
    int err[2];
    ASSERT_EQ(pipe(out), 0);
    ASSERT_EQ(pipe(err), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    char* argv[] = {const_cast<char*>(binary.c_str()), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    close(err[1]);
    const auto drain = [](int fd) {
        std::string s;
        char buf[512];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
        close(fd);
        return s;
    };
    const std::string drawn = drain(out[0]);
    const std::string message = drain(err[0]);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(drawn, "");
    EXPECT_EQ(message.rfind("dormak: ", 0), 0u) << message;
    EXPECT_EQ(message.find('\n'), message.size() - 1) << message;
}

}  // namespace
