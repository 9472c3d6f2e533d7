// The command line, read once in main: --help and --version are answered on
// standard output before the terminal is touched; --plain plays in plain
// lines of text, whatever the terminal can do; --resize-terminal, which
// older menu entries pass, changes nothing (a window too small is always
// asked to grow); "--" ends the options; anything else,
// and anything after "--", is refused with a one-line usage error. Without
// arguments (or with "--" alone) the game simply starts.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace dormak {

// The game's version, from the build.
std::string_view game_version();

// What a command line asks for, and what to print for it.
struct CommandLine {
    enum class Action { Play, Help, Version, Refuse };
    Action action = Action::Play;
    std::string text;  // for standard output (Help, Version) or standard error (Refuse)
    // --plain: the game in plain lines of text, whatever the terminal can do.
    bool plain = false;
    // 2 for a refused argument, as a usage error; 0 otherwise.
    int exit_code() const { return action == Action::Refuse ? 2 : 0; }
};

// Reads argv without printing anything.
CommandLine parse_command_line(int argc, const char* const* argv);

// Prints what the command line asks for to out or err and gives the exit
// code, or nothing when the game is to start. A failed write of the help or
// the version is reported on err and gives 1.
std::optional<int> answer_command_line(const CommandLine& answer, std::FILE* out = stdout,
                                       std::FILE* err = stderr);

}  // namespace dormak
