#include "posix/command_line.hpp"

#include <cerrno>
#include <cstring>

#ifndef DORMAK_VERSION
#error "DORMAK_VERSION comes from the project's version in CMakeLists.txt"
#endif

namespace dormak {

namespace {

constexpr std::string_view usage_text =
    "Usage: dormak [--plain] [--help | --version]\n"
    "A text adventure in Slovak, told by a touchy computer on an 80x25\n"
    "yellow-on-blue screen. Started without arguments it takes over the terminal,\n"
    "or plays in plain lines where it cannot.\n"
    "\n"
    "      --plain    plain lines of text, answers typed as lines (for screen\n"
    "                 readers, Emacs, serial consoles and scripts); chosen by\n"
    "                 itself when TERM is dumb or unset, or when standard input\n"
    "                 or output is no terminal\n"
    "  -h, --help     show this help and exit\n"
    "  -V, --version  show the version and exit\n"
    "\n"
    "The terminal needs at least 80 columns and 25 rows; a UTF-8 locale shows\n"
    "the Slovak letters. Ctrl-C ends the game, Ctrl-Z suspends it.\n"
    "More in the manual: man 6 dormak\n";

// An argument as it can be shown on one line: bytes that are no printable
// ASCII (a newline, an escape sequence, stray UTF-8) appear as \xNN.
std::string printable(std::string_view arg) {
    std::string out;
    for (const char c : arg) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

// The one-line usage error for `arg`.
CommandLine refusal(const char* what, std::string_view arg) {
    return {CommandLine::Action::Refuse,
            std::string("dormak: ") + what + " '" + printable(arg) + "' (try 'dormak --help')\n"};
}

}  // namespace

std::string_view game_version() {
    return DORMAK_VERSION;
}

CommandLine parse_command_line(int argc, const char* const* argv) {
    CommandLine answer;
    // Every argument must be one of the six; the first of --help and
    // --version decides, --plain and --resize-terminal go with any. A "--"
    // ends the options, as for every command; the game takes no operands,
    // so whatever comes after it is refused, whatever it looks like.
    bool options_ended = false;
    for (int i = 1; i < argc && argv[i] != nullptr; ++i) {
        const std::string_view arg = argv[i];
        CommandLine::Action action;
        if (!options_ended && arg == "--") {
            options_ended = true;
            continue;
        }
        if (options_ended) {
            return refusal("unexpected argument", arg);
        }
        if (arg == "--plain") {
            answer.plain = true;
            continue;
        }
        if (arg == "-h" || arg == "--help") {
            action = CommandLine::Action::Help;
        } else if (arg == "-V" || arg == "--version") {
            action = CommandLine::Action::Version;
        } else if (arg == "--resize-terminal") {
            // What the menu entry once passed to have a small window asked to
            // grow, which every start does now: accepted, and nothing more.
            continue;
        } else {
            const bool option = arg.size() > 1 && arg[0] == '-';
            return refusal(option ? "unknown option" : "unexpected argument", arg);
        }
        if (answer.action == CommandLine::Action::Play) answer.action = action;
    }
    if (answer.action == CommandLine::Action::Help) answer.text = usage_text;
    if (answer.action == CommandLine::Action::Version)
        answer.text = "dormak " + std::string(game_version()) + "\n";
    return answer;
}

std::optional<int> answer_command_line(const CommandLine& answer, std::FILE* out, std::FILE* err) {
    switch (answer.action) {
        case CommandLine::Action::Play:
            return std::nullopt;
        case CommandLine::Action::Refuse:
            std::fputs(answer.text.c_str(), err);
            return answer.exit_code();
        case CommandLine::Action::Help:
        case CommandLine::Action::Version:
            break;
    }
    // A help text that never arrived (a full disk, a closed pipe) is no success.
    const bool written =
        std::fputs(answer.text.c_str(), out) >= 0 && std::fflush(out) == 0 && !std::ferror(out);
    if (!written) {
        std::fprintf(err, "dormak: cannot write to standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return answer.exit_code();
}

}  // namespace dormak
