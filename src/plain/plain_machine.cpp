#include "plain/plain_machine.hpp"

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "posix/input_ended.hpp"
#include "posix/job_control.hpp"
#include "posix/locale_utf8.hpp"

namespace dormak {

namespace {

bool is_set(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0';
}

// Emacs' shell buffer shows the terminal's bell as the text "^G", and shows
// a line typed into it by itself; it says it is there by this variable.
bool inside_emacs() {
    return is_set("INSIDE_EMACS");
}

// Whether the player's typing is on the player's screen already, so that the
// game writes no echo of its own. A terminal's line editing echoes what is
// typed (whatever standard output is: `dormak | tee game.txt`), and so does
// Emacs' buffer, whose terminal has its echo off. Under ssh without a
// terminal of its own (ssh -T, or a command given to ssh) the player's own
// terminal, at the other end, echoes the lines typed into the pipe the game
// reads; ssh says so by SSH_CONNECTION without SSH_TTY. A file or a pipe
// anywhere else is echoed by nobody.
bool typing_shown() {
    termios t{};
    if (tcgetattr(STDIN_FILENO, &t) == 0) return (t.c_lflag & ECHO) != 0 || inside_emacs();
    struct stat st {};
    const bool pipe =
        fstat(STDIN_FILENO, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISSOCK(st.st_mode));
    return pipe && is_set("SSH_CONNECTION") && !is_set("SSH_TTY");
}

}  // namespace

PlainMachine::PlainMachine(Charset charset)
    : writer_(charset),
      reader_(locale_number_row_plus()),
      in_terminal_(isatty(STDIN_FILENO) == 1),
      out_terminal_(isatty(STDOUT_FILENO) == 1),
      typing_shown_(typing_shown()),
      bell_(out_terminal_ && !inside_emacs()),
      sound_(capture_) {}

PlainMachine::~PlainMachine() {
    try {
        send(writer_.finish());
    } catch (const std::exception&) {
        // Standard output is gone: there is nobody to end the line for.
    }
    sound_.close();
    capture_.release();
}

void PlainMachine::send(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            throw std::runtime_error(std::string("cannot write to standard output: ") +
                                     std::strerror(n < 0 ? errno : EIO));
        done += static_cast<std::size_t>(n);
    }
}

void PlainMachine::present() {
    send(writer_.update(screen_));
}

std::uint8_t PlainMachine::read_key(Read) {
    present();
    while (!reader_.has_key()) {
        if (input_ended_) end_of_input();
        if (sleep(STDIN_FILENO, -1)) take_input();
    }
    return reader_.pop();
}

void PlainMachine::idle() {
    // Input is read only when the game asks for a key, so a pause does not
    // watch it: lines waiting in a file or pipe (or typed ahead) would end
    // every sleep at once and turn the pause into a busy loop.
    sleep(-1, clock_.idle_ns());
}

void PlainMachine::tone(int hz) {
    sound_.tone(hz);
}

void PlainMachine::tone_off() {
    sound_.off();
}

void PlainMachine::note(Note n, const char*) {
    if (n == Note::Beep && bell_ && sound_.needs_bell()) send("\a");
}

bool PlainMachine::sleep(int fd, std::int64_t timeout_ns) {
    const Wake w = sleeper_.wait(fd, sound_.sleep_ns(timeout_ns), signals_.sleep_mask());
    for (int n = sound_.bells_due(); n > 0; --n)
        if (bell_) send("\a");
    handle_signals();
    capture_.bound();
    return w == Wake::Input;
}

void PlainMachine::take_input() {
    char buf[4096];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n > 0) {
        // What the player typed is on the player's screen (see
        // typing_shown), and so is its line end, unless Ctrl-D handed over
        // a part of a line. Lines nobody sees typed keep the game's own
        // echo of the answer.
        if (typing_shown_) writer_.typing_echoed(buf[n - 1] == '\n');
        reader_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        return;
    }
    // The end of input is the end, also on a terminal, where Ctrl-D ends it
    // each time it is typed on an empty line: after `x` Ctrl-D (which hands
    // over the x without a line end) the next Ctrl-D ends the game, once the
    // keys of the line have been read.
    input_ended_ = true;
    reader_.end();
}

void PlainMachine::end_of_input() {
    // On a terminal, perhaps a hang-up, whose signal comes a moment later.
    if (in_terminal_) sleeper_.wait_for_hangup(signals_.sleep_mask());
    throw InputEnded{};
}

void PlainMachine::handle_signals() {
    // Lines have no size: a resize changes nothing.
    SignalGuard::take_resize();
    if (SignalGuard::take_stop()) stop_for_shell();
    // Stopped and continued from outside: there is nothing to take back.
    SignalGuard::take_continue();
}

// Ctrl-Z: the game stops as any program does; the sound and the clock stand
// still meanwhile, so a pause goes on after `fg` where it stood.
void PlainMachine::stop_for_shell() {
    clock_.hold();
    sound_.hold();
    JobControl::stop();
    sound_.release();
    clock_.release();
}

}  // namespace dormak
