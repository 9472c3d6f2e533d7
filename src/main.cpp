// The game on the real machine: the terminal it was started in, the sound
// device, the clock. Every way out gives the terminal back as it was.
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <string>

#include "terminal/command_line.hpp"
#include "terminal/real_machine.hpp"
#include "shell/game.hpp"

int main(int argc, char** argv) {
    // --help and --version answer before anything touches the terminal.
    if (const auto code = dormak::answer_command_line(argc, argv)) return *code;
    std::setlocale(LC_ALL, "");
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fputs("dormak: standard input and output must be a terminal\n", stderr);
        return 1;
    }
    int code = 0;
    std::string message;
    try {
        // The machine gives the terminal back when it goes out of scope,
        // before anything is printed below.
        dormak::RealMachine machine;
        code = dormak::run_game(machine);
    } catch (const dormak::ProgramSignalled& s) {
        code = s.exit_code();
    } catch (const dormak::InputEnded&) {
        message = "standard input ended, the game cannot go on";
        code = 1;
    } catch (const dormak::TerminalUnusable& e) {
        message = e.what();
        code = 1;
    } catch (const std::exception& e) {
        message = e.what();
        code = 1;
    }
    if (!message.empty()) std::fprintf(stderr, "dormak: %s\n", message.c_str());
    return code;
}
