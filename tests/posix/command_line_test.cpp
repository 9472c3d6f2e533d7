// The command line: what each argument list asks for, where the answer is
// written, and the built binary answering --help, --version and a wrong
// argument without a terminal.
#include "posix/command_line.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "terminal/binary_run.hpp"

namespace {

using dormak::CommandLine;
using Action = CommandLine::Action;

CommandLine parse(std::initializer_list<const char*> args) {
    std::vector<const char*> argv{"dormak"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(nullptr);
    return dormak::parse_command_line(static_cast<int>(argv.size() - 1), argv.data());
}

std::string version_line() {
    return "dormak " + std::string(dormak::game_version()) + "\n";
}

TEST(CommandLine, EachArgumentListAsksForOneThing) {
    struct Case {
        std::initializer_list<const char*> args;
        Action action;
        int exit_code;
        bool plain = false;
    };
    const Case cases[] = {
        {{}, Action::Play, 0},
        // Plain lines go with whatever else is asked.
        {{"--plain"}, Action::Play, 0, true},
        {{"--plain", "--plain"}, Action::Play, 0, true},
        {{"--plain", "-h"}, Action::Help, 0, true},
        {{"-V", "--plain"}, Action::Version, 0, true},
        {{"--plain", "--bogus"}, Action::Refuse, 2, true},
        {{"--plain=yes"}, Action::Refuse, 2},
        {{"-p"}, Action::Refuse, 2},
        {{"--help"}, Action::Help, 0},
        {{"-h"}, Action::Help, 0},
        {{"--version"}, Action::Version, 0},
        {{"-V"}, Action::Version, 0},
        // Known options together: the first one decides.
        {{"-h", "--version"}, Action::Help, 0},
        {{"-V", "-h"}, Action::Version, 0},
        // Anything else is refused, also beside a known option.
        {{"-v"}, Action::Refuse, 2},
        {{"--Help"}, Action::Refuse, 2},
        {{"--help=yes"}, Action::Refuse, 2},
        {{"-hV"}, Action::Refuse, 2},
        // "--" ends the options as getopt's does; the game takes no operands,
        // so anything after it is refused, also what looks like an option.
        {{"--"}, Action::Play, 0},
        {{"--plain", "--"}, Action::Play, 0, true},
        {{"--", "x"}, Action::Refuse, 2},
        {{"--", "--plain"}, Action::Refuse, 2},
        {{"--", "--help"}, Action::Refuse, 2},
        {{"--", "--"}, Action::Refuse, 2},
        {{"--", ""}, Action::Refuse, 2},
        {{"--help", "--"}, Action::Help, 0},
        {{"-V", "--"}, Action::Version, 0},
        {{"--help", "--", "x"}, Action::Refuse, 2},
        {{"--bogus", "--"}, Action::Refuse, 2},
        {{"-"}, Action::Refuse, 2},
        {{""}, Action::Refuse, 2},
        {{"story"}, Action::Refuse, 2},
        {{"--version", "--bogus"}, Action::Refuse, 2},
        // --resize-terminal, which older menu entries pass, plays as no
        // argument does, beside the others.
        {{"--resize-terminal"}, Action::Play, 0},
        {{"--resize-terminal", "--help"}, Action::Help, 0},
        {{"--resize-terminal", "--bogus"}, Action::Refuse, 2},
        {{"--resize-terminal=yes"}, Action::Refuse, 2},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const char* a : c.args) shown += std::string(" '") + a + "'";
        const CommandLine answer = parse(c.args);
        EXPECT_EQ(answer.action, c.action) << shown;
        EXPECT_EQ(answer.exit_code(), c.exit_code) << shown;
        if (answer.action != Action::Refuse) {
            EXPECT_EQ(answer.plain, c.plain) << shown;
        }
    }
    EXPECT_EQ(parse({"-V"}).text, version_line());
    EXPECT_EQ(parse({"-h"}).text.rfind("Usage: dormak [--plain] [--help | --version]\n", 0), 0u);
}

TEST(CommandLine, RefusalIsOneLineNamingTheArgumentSafely) {
    struct Case {
        std::initializer_list<const char*> args;
        std::string line;
    };
    const Case cases[] = {
        {{"--bogus"}, "dormak: unknown option '--bogus' (try 'dormak --help')\n"},
        {{"-h", "save.dat"}, "dormak: unexpected argument 'save.dat' (try 'dormak --help')\n"},
        // After "--" every argument is an operand, and the game takes none.
        {{"--", "x"}, "dormak: unexpected argument 'x' (try 'dormak --help')\n"},
        {{"--", "--help"}, "dormak: unexpected argument '--help' (try 'dormak --help')\n"},
        {{"--", "--"}, "dormak: unexpected argument '--' (try 'dormak --help')\n"},
        // A newline or an escape sequence in the argument must neither break the
        // line nor reach the terminal as a control code.
        {{"a\nb"}, "dormak: unexpected argument 'a\\x0Ab' (try 'dormak --help')\n"},
        {{"-\x1b[2J"}, "dormak: unknown option '-\\x1B[2J' (try 'dormak --help')\n"},
        {{"\xc3\xa1"}, "dormak: unexpected argument '\\xC3\\xA1' (try 'dormak --help')\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(parse(c.args).text, c.line);
}

// ---- the built binary ----

using dormak::binary::Outcome;
using dormak::binary::run_binary;

TEST(CommandLineBinary, AnswersWithoutATerminal) {
    const Outcome help = run_binary({"--help"});
    EXPECT_EQ(help.exit_code, 0);
    EXPECT_EQ(help.out, parse({"--help"}).text);
    EXPECT_EQ(help.err, "");

    for (const char* option : {"--version", "-V"}) {
        const Outcome version = run_binary({option});
        EXPECT_EQ(version.exit_code, 0) << option;
        EXPECT_EQ(version.out, version_line()) << option;
        EXPECT_EQ(version.err, "") << option;
    }

    const Outcome refused = run_binary({"--fullscreen"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "dormak: unknown option '--fullscreen' (try 'dormak --help')\n");
}

// "--" alone plays, as no arguments do: without a terminal in plain lines,
// to the end of standard input (/dev/null). An operand after it is refused.
TEST(CommandLineBinary, DoubleDashPlaysAndAnOperandAfterItIsRefused) {
    const Outcome plays = run_binary({"--"});
    EXPECT_EQ(plays.exit_code, 1);
    EXPECT_NE(plays.out, "");
    EXPECT_EQ(plays.err, "dormak: standard input ended, the game cannot go on\n");

    const Outcome refused = run_binary({"--", "x"});
    EXPECT_EQ(refused.exit_code, 2);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "dormak: unexpected argument 'x' (try 'dormak --help')\n");
}

TEST(CommandLineBinary, VersionIntoAFullDiskFails) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    const Outcome o = run_binary({"--version"}, "/dev/full");
    EXPECT_EQ(o.exit_code, 1);
    EXPECT_EQ(o.err.rfind("dormak: cannot write to standard output", 0), 0u) << o.err;
}

}  // namespace
