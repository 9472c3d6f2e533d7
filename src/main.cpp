// The game on the real machine: the terminal it was started in, drawn on as
// a full screen or written to in plain lines, the sound device, the clock.
// Every way out gives the terminal back as it was: an ordinary end and a
// failure through the machine's destructor, a signal through the guard's
// handler (posix/signal_guard.hpp), which runs the full screen's restore.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <exception>
#include <string>

#include "plain/plain_choice.hpp"
#include "plain/plain_machine.hpp"
#include "posix/command_line.hpp"
#include "posix/input_ended.hpp"
#include "shell/game.hpp"
#include "story/story.hpp"
#include "terminal/real_machine.hpp"

namespace {

// Standard input, output or error closed by whoever started the game: /dev/null
// takes its place, before anything else opens a file that would take it
// (and, as standard error, receive what libraries print).
void fill_closed_standard_streams() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // open gives the lowest free descriptor, which is this one, so dup2
        // and close are rarely needed and cannot fail (both descriptors are
        // valid). Should open fail (no /dev/null), the stream stays closed
        // and a read or write on it fails as it would have.
        const int null = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {
            dup2(null, fd);
            close(null);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    fill_closed_standard_streams();
    const dormak::CommandLine command_line = dormak::parse_command_line(argc, argv);
    // --help, --version and a refusal answer before anything touches the
    // terminal.
    if (const auto code = dormak::answer_command_line(command_line)) return *code;
    std::setlocale(LC_ALL, "");
    // Plain lines when asked for, and where the full screen cannot work.
    const bool plain = command_line.plain || dormak::full_screen_impossible();
    int code = 0;
    std::string message;
    try {
        // The machine gives the terminal back when it goes out of scope,
        // before anything is printed below.
        if (plain) {
            dormak::PlainMachine machine(dormak::locale_charset());
            code = dormak::run_game(machine, dormak::play_story);
        } else {
            dormak::RealMachine machine;
            code = dormak::run_game(machine, dormak::play_story);
        }
    } catch (const dormak::InputEnded&) {
        message = "standard input ended, the game cannot go on";
        code = 1;
    } catch (const std::exception& e) {
        // TerminalUnusable among them: its message says what to do.
        message = e.what();
        code = 1;
    }
    // Standard error is the only place to say it: should it not take the
    // line, there is nowhere else, and the exit code says it all the same.
    if (!message.empty()) std::fprintf(stderr, "dormak: %s\n", message.c_str());
    return code;
}
