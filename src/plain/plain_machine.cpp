#include "plain/plain_machine.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "posix/input_ended.hpp"
#include "posix/job_control.hpp"

namespace dormak {

namespace {

// Emacs' shell buffer shows the terminal's bell as the text "^G"; it says
// it is there by this variable.
bool inside_emacs() {
    const char* v = std::getenv("INSIDE_EMACS");
    return v != nullptr && *v != '\0';
}

}  // namespace

PlainMachine::PlainMachine(Charset charset)
    : writer_(charset),
      in_terminal_(isatty(STDIN_FILENO) == 1),
      out_terminal_(isatty(STDOUT_FILENO) == 1),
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
    const Wake w = sleeper_.wait(fd, timeout_ns, signals_.sleep_mask());
    handle_signals();
    capture_.bound();
    return w == Wake::Input;
}

void PlainMachine::take_input() {
    char buf[4096];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n > 0) {
        // A line typed on the terminal the lines are written to is on the
        // player's screen with its end, shown by the terminal's echo (or, in
        // Emacs' shell buffer, whose terminal does not echo, by Emacs): the
        // output stands at the start of a line. Lines written elsewhere (a
        // pipe to tee) keep the game's own echo of the answer.
        if (in_terminal_ && out_terminal_) writer_.line_echoed();
        reader_.feed(std::string_view(buf, static_cast<std::size_t>(n)));
        return;
    }
    reader_.end();
    if (reader_.has_key()) return;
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
