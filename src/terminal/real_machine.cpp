#include "terminal/real_machine.hpp"

#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "posix/game_sound.hpp"
#include "posix/input_ended.hpp"
#include "posix/job_control.hpp"
#include "posix/monotonic.hpp"
#include "posix/real_clock.hpp"
#include "posix/signal_guard.hpp"
#include "posix/sleeper.hpp"
#include "posix/stderr_capture.hpp"
#include "terminal/key_input.hpp"
#include "terminal/terminal.hpp"

namespace dormak {

struct RealMachine::Impl {
    Impl() : sound_(capture_), input_(KeyLocale::of_environment(), terminal_.keys()) {}
    ~Impl();

    void present();
    std::uint8_t read_key();
    void idle();
    void note(Note n);

    // One sleep: until input, a signal or `timeout_ns`; takes the keys typed
    // meanwhile, answers resizes and signals, and stays frozen while the
    // terminal is too small.
    void sleep(std::int64_t timeout_ns);
    void take_input();
    // True when the game stood still meanwhile (stopped, in the background).
    bool handle_signals();
    void stop_for_shell();
    void continued();
    void wait_for_foreground();
    void freeze_until_fits();
    // The clock and the sound stand still, and go on.
    void hold();
    void release();
    void draw();

    // First of all, so that nothing any library prints lands on the screen.
    StderrCapture capture_;
    SignalGuard signals_;
    RealClock clock_;
    Screen screen_;
    Terminal terminal_;
    // Silent when standard error could not be captured: the game rings the
    // terminal's bell for a beep then.
    GameSound sound_;
    KeyInput input_;
    Sleeper sleeper_;
    // What was drawn last, to skip a present that changes nothing.
    unsigned long drawn_version_ = ~0UL;
};

RealMachine::Impl::~Impl() {
    // The terminal first: a sound device slow to close must not keep the
    // game's screen up.
    terminal_.restore();
    sound_.close();
    capture_.release();
}

void RealMachine::Impl::draw() {
    terminal_.show(screen_);
    drawn_version_ = screen_.version();
}

void RealMachine::Impl::present() {
    if (!terminal_.fits()) {
        freeze_until_fits();
        return;
    }
    if (screen_.version() == drawn_version_) return;
    draw();
}

std::uint8_t RealMachine::Impl::read_key() {
    present();
    for (;;) {
        if (input_.has_key()) return input_.pop();
        sleep(-1);
    }
}

void RealMachine::Impl::idle() {
    sleep(clock_.idle_ns());
}

void RealMachine::Impl::note(Note n) {
    if (n == Note::Beep && sound_.needs_bell()) terminal_.bell();
}

void RealMachine::Impl::hold() {
    clock_.hold();
    sound_.hold();
}

void RealMachine::Impl::release() {
    sound_.release();
    clock_.release();
}

void RealMachine::Impl::sleep(std::int64_t timeout_ns) {
    // An Esc whose wait has run out is taken as Esc only after a look at what
    // has come meanwhile (a wait of 0), so the rest of a sequence that sat
    // unread while the game was busy still joins it.
    const std::int64_t left = input_.wait_left_ns(monotonic_ns());
    if (left >= 0 && (timeout_ns < 0 || left < timeout_ns)) timeout_ns = left;
    const Wake w = sleeper_.wait(STDIN_FILENO, sound_.sleep_ns(timeout_ns), signals_.sleep_mask());
    for (int n = sound_.bells_due(); n > 0; --n) terminal_.bell();
    // After a stop the input seen before it may be gone: the next sleep looks again.
    if (!handle_signals() && w == Wake::Input) take_input();
    input_.expire(monotonic_ns());
    capture_.bound();
    if (!terminal_.fits()) freeze_until_fits();
}

void RealMachine::Impl::take_input() {
    char buf[1024];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // Perhaps a hang-up, whose signal comes a moment later.
        sleeper_.wait_for_hangup(signals_.sleep_mask());
        throw InputEnded{};
    }
    // A frozen game takes no keys.
    if (!terminal_.fits()) return;
    input_.feed(std::string_view(buf, static_cast<std::size_t>(n)), monotonic_ns());
}

bool RealMachine::Impl::handle_signals() {
    bool stood_still = false;
    if (SignalGuard::take_stop()) {
        stop_for_shell();
        stood_still = true;
    }
    if (SignalGuard::take_continue()) {
        // Stopped and continued by someone else: the terminal may have been
        // anyone's meanwhile.
        continued();
        stood_still = true;
    }
    bool redraw = stood_still;
    if (SignalGuard::take_resize()) {
        terminal_.resized();
        redraw = true;
    }
    // A resize redraws at once, also in the middle of a pause or a key read.
    if (redraw && terminal_.fits()) draw();
    return stood_still;
}

// Ctrl-Z: the terminal goes back to the shell while the program is stopped;
// the sound and the clock stand still meanwhile, also while the shell keeps
// the program in the background.
void RealMachine::Impl::stop_for_shell() {
    hold();
    terminal_.suspend();
    JobControl::stop();
    wait_for_foreground();
    terminal_.resume();
    release();
}

void RealMachine::Impl::continued() {
    hold();
    wait_for_foreground();
    terminal_.retake();
    release();
}

// A job in the background does not touch the terminal: no drawing, no keys.
// `fg` brings it back with a signal; it looks now and then all the same.
void RealMachine::Impl::wait_for_foreground() {
    while (!JobControl::in_foreground()) {
        sleeper_.wait(-1, JobControl::recheck_ns, signals_.sleep_mask());
        SignalGuard::take_continue();
    }
}

// A terminal too small for the screen: a notice, and the game stands still
// (no key is taken, no pause runs on, no tone sounds) until it fits again.
void RealMachine::Impl::freeze_until_fits() {
    hold();
    terminal_.show(screen_);
    while (!terminal_.fits()) {
        const Wake w = sleeper_.wait(STDIN_FILENO, -1, signals_.sleep_mask());
        if (!handle_signals() && w == Wake::Input) take_input();
        terminal_.show(screen_);
    }
    release();
    input_.drop_pending();
    draw();
}

RealMachine::RealMachine() : impl_(std::make_unique<Impl>()) {}

RealMachine::~RealMachine() = default;

Screen& RealMachine::screen() {
    return impl_->screen_;
}

void RealMachine::present() {
    impl_->present();
}

std::uint8_t RealMachine::read_key(Read) {
    return impl_->read_key();
}

void RealMachine::tone(int hz) {
    impl_->sound_.tone(hz);
}

void RealMachine::tone_off() {
    impl_->sound_.off();
}

ClockReading RealMachine::now() {
    return impl_->clock_.now();
}

void RealMachine::idle() {
    impl_->idle();
}

void RealMachine::note(Note n, const char*) {
    impl_->note(n);
}

}  // namespace dormak
