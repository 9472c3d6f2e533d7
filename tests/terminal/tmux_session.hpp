// The built game in a real terminal: a private tmux server runs it in a pane
// of a given size, TERM, locale and environment; keys are sent as a player
// types them, and the screen, its colours, the cursor, the alternate screen
// and the exit code are read back. Every session has a server and a scratch
// directory of its own, so tests may run in parallel; both go when the
// session does, or when the test's process dies first (killed at its time
// limit, crashed).
//
// Three ways to start:
// - start(): the game alone in the pane, under a small shell that notes its
//   exit code and whether the terminal's modes came back as they were, then
//   keeps the pane open until release() (or end()) so the terminal the game
//   left behind can be looked at;
// - start_shell(): an interactive shell with job control in the pane; the
//   test types game_command() into it (for Ctrl-Z, fg, background jobs);
// - start_watched(): the game under a watcher that tells exactly how it
//   ended: by its exit code, or by a signal (a shell's $? cannot tell 130
//   from SIGINT).
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sim/scratch_dir.hpp"

namespace dormak::tmux {

// The title screen's heading: the game has started and drawn its screen.
inline constexpr const char* title = "D O R M A K";

struct Options {
    int cols = 80;
    int rows = 25;
    // TERM for the game; empty: what tmux sets.
    std::string term;
    // LC_ALL for the game.
    std::string locale = "C.UTF-8";
    // More of the game's environment, each "NAME=value".
    std::vector<std::string> env;
    // Shell commands run just before the game, in the process that becomes
    // it (for example "ulimit -n 4").
    std::string before;
    // The game's arguments, as shell words (for example "--plain").
    std::string args;
    // Shell redirections of the game's command (for example "2>&-").
    std::string redirect;
    // When set, every byte the pane's programs send to the terminal is
    // appended to this file, from the start.
    std::string record;
};

class Session {
  public:
    // Is tmux installed? A test without it skips.
    static bool available();

    Session();
    ~Session();  // ends the server and removes the scratch directory
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    void start(const Options& o = {});
    void start_shell(const Options& o = {});
    void start_watched(const Options& o = {});
    // The command that starts the game from the shell of start_shell().
    std::string game_command(const Options& o = {}) const;

    // tmux key names ("Space", "C-c", "F5", "B"), or literal text.
    void send_keys(const std::string& keys);
    void send_text(const std::string& text);
    // Any tmux command on this session's server; its standard output.
    std::string tmux(const std::string& args);

    std::string screen();
    // Everything the pane's ordinary screen has shown, scrolled away or not
    // (not the alternate screen), with wrapped lines joined.
    std::string history();
    // The screen with its SGR colour codes.
    std::string coloured_screen();
    // A tmux format of the pane ("#{cursor_x}").
    std::string state(const std::string& format);
    bool alternate_on() { return state("#{alternate_on}") == "1"; }
    bool cursor_visible() { return state("#{cursor_flag}") == "1"; }
    int cursor_x() { return std::stoi(state("#{cursor_x}")); }
    int cursor_y() { return std::stoi(state("#{cursor_y}")); }
    bool dead() { return state("#{pane_dead}") == "1"; }
    // After start_watched(): "exit N" or "signal N" once the game has ended,
    // "" when it did not end in time.
    std::string how_it_ended(double seconds = 30);
    // The process id of the game (0 until it has started).
    pid_t game_pid();

    // Polls until `ok` holds, for at most `seconds`: generous, for a
    // machine loaded with other builds and tests.
    bool wait_for(const std::function<bool()>& ok, double seconds = 30);
    bool wait_for_text(const std::string& text, double seconds = 30);

    // After start(): waits for the game to end and gives what the shell
    // noted: the exit code, followed by ", terminal modes not restored" when
    // the modes differ from before. Empty when the game did not end.
    std::string wait_for_exit(double seconds = 30);
    // Lets the shell of start() end, so the pane dies with the game's code;
    // gives the pane's exit status ("" when tmux does not say).
    std::string release();

    // After start(): how the game left the terminal, read once it has ended.
    struct Ending {
        std::string noted;            // as wait_for_exit(); "" when it did not end
        bool alternate_left = false;  // the terminal's ordinary screen is back
        bool cursor_shown = false;    // the cursor is visible
        std::string status;           // the pane's exit status, as release()
    };
    Ending finish(double seconds = 30);

    // A path in this session's scratch directory.
    std::string scratch(const std::string& name) const { return (dir_ / name).string(); }

  private:
    std::string env_prefix(const Options& o) const;
    std::string game_script(const Options& o) const;
    std::string wait_for_line(const std::string& path, double seconds);
    void new_session(const Options& o, const std::string& command);

    // The write end of the pipe to the process that ends the server and
    // removes the scratch directory should this process die first; closed
    // after the directory is removed, so it then finds nothing to do.
    struct Watcher {
        int fd = -1;
        Watcher() = default;
        Watcher(const Watcher&) = delete;
        Watcher& operator=(const Watcher&) = delete;
        ~Watcher();
    };

    std::string socket_;
    Watcher watcher_;
    sim::ScratchDir dir_{"tmux"};
    std::string config_;
};

// A test that runs the game in a tmux session of its own; without tmux it
// skips. A fixture that sets up more calls this SetUp first and returns when
// IsSkipped().
template <class Base = testing::Test>
class InTmux : public Base {
  protected:
    void SetUp() override {
        if (!Session::available()) GTEST_SKIP() << "tmux is not installed";
    }
    Session tmux_;
};

// The system call a process is in, with its first two arguments as /proc
// shows them ("0x0"); number -1 while it runs. Nothing when /proc does not
// say (the process is gone, or may not be looked at here).
struct InCall {
    long number = -1;
    std::string arg1, arg2;
};
std::optional<InCall> in_call(pid_t pid);

// Runs a command with /bin/sh; its standard output.
std::string run(const std::string& command);
std::string shell_quote(const std::string& s);
std::vector<std::string> split_lines(const std::string& s);
// The file's contents ("" when there is none).
std::string read_file(const std::string& path);

// The SGR colours in force at a column of a line captured with its SGR
// codes, as the terminal was asked for them: "33", "93", "38;5;227",
// "38;2;255;255;85", or "" for the terminal's own; and whether bold is on.
struct Sgr {
    std::string fg;
    std::string bg;
    bool bold = false;
};
Sgr sgr_at(const std::vector<std::string>& lines, std::size_t row, std::size_t column);
// The same as numbers: the foreground 0-15 in ANSI order (bold adds 8 to
// 0-7, as a terminal of eight colours shows it; 38;5;N gives N), the
// background 0-15 (or N). -1: the terminal's default (or a direct colour).
struct Colours {
    int fg = -1;
    int bg = -1;
};
Colours colours_at(const std::vector<std::string>& lines, std::size_t row, std::size_t column);
// The column at which `text` starts in a plain line (npos when absent).
std::size_t column_of(const std::string& plain_line, const std::string& text);

}  // namespace dormak::tmux
