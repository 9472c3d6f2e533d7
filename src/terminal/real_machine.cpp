#include "terminal/real_machine.hpp"

#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "speaker/pc_speaker.hpp"

namespace dormak {

namespace {

constexpr std::int64_t ns_per_hundredth = 10'000'000;
constexpr std::int64_t ns_per_day = 24LL * 3600 * 1'000'000'000;
// How long the end of input waits for the hang-up signal that may follow it.
constexpr std::int64_t hangup_grace_ns = 300'000'000;

// Set by the handlers, taken by the machine when it wakes.
volatile std::sig_atomic_t got_interrupt = 0;
volatile std::sig_atomic_t got_terminate = 0;
volatile std::sig_atomic_t got_hangup = 0;
volatile std::sig_atomic_t got_resize = 0;
volatile std::sig_atomic_t got_stop = 0;
volatile std::sig_atomic_t got_continue = 0;

void on_signal(int sig) {
    switch (sig) {
        case SIGINT:
            got_interrupt = 1;
            break;
        case SIGTERM:
            got_terminate = 1;
            break;
        case SIGHUP:
            got_hangup = 1;
            break;
        case SIGWINCH:
            got_resize = 1;
            break;
        case SIGTSTP:
            got_stop = 1;
            break;
        case SIGCONT:
            got_continue = 1;
            break;
        default:
            break;
    }
}

// A crash: give the terminal back, then die of the same signal.
void on_crash(int sig) {
    Terminal::emergency_restore();
    signal(sig, SIG_DFL);
    raise(sig);
}

constexpr int taken_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT};

}  // namespace

// ---- the clock ----

RealClock::RealClock() {
    start_monotonic_ = monotonic_ns();
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    const time_t secs = wall.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    start_time_of_day_ =
        ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1'000'000'000 + wall.tv_nsec;
}

std::int64_t RealClock::time_of_day_ns() const {
    const std::int64_t at = held_since_ >= 0 ? held_since_ : monotonic_ns();
    return (start_time_of_day_ + (at - start_monotonic_ - held_total_)) % ns_per_day;
}

ClockReading RealClock::now() const {
    const std::int64_t hundredths = time_of_day_ns() / ns_per_hundredth;
    return {static_cast<int>(hundredths / 360000), static_cast<int>(hundredths / 6000 % 60),
            static_cast<int>(hundredths / 100 % 60), static_cast<int>(hundredths % 100)};
}

std::int64_t RealClock::ns_to_next_hundredth() const {
    return ns_per_hundredth - time_of_day_ns() % ns_per_hundredth;
}

void RealClock::hold() {
    if (holds_++ == 0) held_since_ = monotonic_ns();
}

void RealClock::release() {
    if (holds_ == 0 || --holds_ > 0) return;
    held_total_ += monotonic_ns() - held_since_;
    held_since_ = -1;
}

Wake sleep_on(int fd, std::int64_t timeout_ns, const sigset_t* mask) {
    pollfd p{fd, POLLIN, 0};
    timespec t{};
    if (timeout_ns >= 0) {
        t.tv_sec = static_cast<time_t>(timeout_ns / 1'000'000'000);
        t.tv_nsec = static_cast<long>(timeout_ns % 1'000'000'000);
    }
    const int n =
        ppoll(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, timeout_ns >= 0 ? &t : nullptr, mask);
    if (n < 0) return errno == EINTR ? Wake::Signal : Wake::Timeout;
    if (n == 0) return Wake::Timeout;
    return Wake::Input;
}

// ---- signals ----

SignalGuard::SignalGuard() {
    struct sigaction take {};
    take.sa_handler = on_signal;
    sigemptyset(&take.sa_mask);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int sig : taken_signals) {
        struct sigaction was {};
        sigaction(sig, nullptr, &was);
        // A signal the shell told the program to ignore (nohup, a shell
        // without job control) stays ignored.
        if (was.sa_handler == SIG_IGN && sig != SIGWINCH && sig != SIGCONT) continue;
        sigaction(sig, &take, nullptr);
        sigaddset(&blocked, sig);
    }
    // Taken only while the machine sleeps: the rest of the time they wait,
    // so none is lost between a look at the flags and the next sleep.
    pthread_sigmask(SIG_BLOCK, &blocked, &sleep_mask_);
    for (const int sig : taken_signals) sigdelset(&sleep_mask_, sig);

    struct sigaction crash {};
    crash.sa_handler = on_crash;
    sigemptyset(&crash.sa_mask);
    crash.sa_flags = SA_RESETHAND | SA_NODEFER;
    for (const int sig : crash_signals) sigaction(sig, &crash, nullptr);
}

// ---- the machine ----

RealMachine::RealMachine() {
    // After the signals are blocked, so the sound's threads never take them.
    speaker_ = std::make_unique<PcSpeaker>();
}

RealMachine::~RealMachine() {
    if (speaker_) speaker_->off();
}

void RealMachine::draw() {
    terminal_.show(screen_);
    drawn_version_ = screen_.version();
    drawn_cursor_start_ = screen_.cursor_start();
}

void RealMachine::present() {
    if (!terminal_.fits()) {
        freeze_until_fits();
        return;
    }
    if (screen_.version() == drawn_version_ && screen_.cursor_start() == drawn_cursor_start_)
        return;
    draw();
}

std::uint8_t RealMachine::read_key(Read) {
    present();
    for (;;) {
        if (input_.has_key()) return input_.pop();
        sleep(-1);
    }
}

void RealMachine::idle() {
    sleep(clock_.idle_ns());
}

void RealMachine::tone(int hz) {
    speaker_->tone(hz);
}

void RealMachine::tone_off() {
    speaker_->off();
}

void RealMachine::note(Note n, const char*) {
    if (n == Note::Beep && !speaker_->has_device()) terminal_.bell();
}

void RealMachine::sleep(std::int64_t timeout_ns) {
    input_.expire(monotonic_ns());
    const std::int64_t left = input_.wait_left_ns(monotonic_ns());
    if (left >= 0 && (timeout_ns < 0 || left < timeout_ns)) timeout_ns = left;
    const Wake w = sleep_on(STDIN_FILENO, timeout_ns, signals_.sleep_mask());
    handle_signals();
    if (w == Wake::Input) take_input();
    input_.expire(monotonic_ns());
    if (!terminal_.fits()) freeze_until_fits();
}

void RealMachine::take_input() {
    char buf[1024];
    const ssize_t n = read(STDIN_FILENO, buf, sizeof buf);
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
    if (n <= 0) {
        // A terminal that hangs up (its window closed) shows the end of
        // input at once, and its SIGHUP comes a moment later: from the
        // kernel, or from the shell passing it on to its jobs. Wait a little
        // for it, so that a hang-up keeps its own exit code.
        const std::int64_t until = monotonic_ns() + hangup_grace_ns;
        while (!got_hangup && !got_terminate && !got_interrupt) {
            const std::int64_t left = until - monotonic_ns();
            if (left <= 0) break;
            sleep_on(-1, left, signals_.sleep_mask());
        }
        if (got_hangup) throw ProgramSignalled{SIGHUP};
        if (got_terminate) throw ProgramSignalled{SIGTERM};
        if (got_interrupt) throw ProgramSignalled{SIGINT};
        throw InputEnded{};
    }
    // A frozen game takes no keys.
    if (!terminal_.fits()) return;
    input_.feed(std::string_view(buf, static_cast<std::size_t>(n)), monotonic_ns());
}

void RealMachine::handle_signals() {
    if (got_hangup) throw ProgramSignalled{SIGHUP};
    if (got_terminate) throw ProgramSignalled{SIGTERM};
    if (got_interrupt) throw ProgramSignalled{SIGINT};
    bool redraw = false;
    if (got_stop) {
        got_stop = 0;
        stop_program();
        redraw = true;
    }
    if (got_continue) {
        // Stopped and continued by someone else: the screen may be anything.
        got_continue = 0;
        terminal_.resume();
        redraw = true;
    }
    if (got_resize) {
        got_resize = 0;
        terminal_.resized();
        redraw = true;
    }
    // A resize redraws at once, also in the middle of a pause or a key read.
    if (redraw && terminal_.fits()) draw();
}

// Ctrl-Z: the terminal goes back to the shell while the program is stopped;
// the sound and the clock stand still meanwhile.
void RealMachine::stop_program() {
    clock_.hold();
    speaker_->hold();
    terminal_.suspend();

    struct sigaction ours {};
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGTSTP, &stop, &ours);
    sigset_t just_stop;
    sigemptyset(&just_stop);
    sigaddset(&just_stop, SIGTSTP);
    raise(SIGTSTP);
    // The stop is taken here; the program goes on from here when continued.
    pthread_sigmask(SIG_UNBLOCK, &just_stop, nullptr);
    pthread_sigmask(SIG_BLOCK, &just_stop, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);

    terminal_.resume();
    speaker_->release();
    clock_.release();
}

// A terminal too small for the screen: a notice, and the game stands still
// (no key is taken, no pause runs on, no tone sounds) until it fits again.
void RealMachine::freeze_until_fits() {
    clock_.hold();
    speaker_->hold();
    terminal_.show(screen_);
    while (!terminal_.fits()) {
        const Wake w = sleep_on(STDIN_FILENO, -1, signals_.sleep_mask());
        handle_signals();
        if (w == Wake::Input) take_input();
        terminal_.show(screen_);
    }
    speaker_->release();
    clock_.release();
    input_.drop_pending();
    draw();
}

}  // namespace dormak
