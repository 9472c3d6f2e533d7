#include "posix/signal_guard.hpp"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <csignal>

#include "posix/signal_lists.hpp"
#include "posix/stderr_capture.hpp"

#if defined(__SANITIZE_ADDRESS__)
#define DORMAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(undefined_behavior_sanitizer)
#define DORMAK_SANITIZED 1
#endif
#endif
#ifdef DORMAK_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace dormak {

namespace {

volatile std::sig_atomic_t got_resize = 0;
volatile std::sig_atomic_t got_stop = 0;
volatile std::sig_atomic_t got_continue = 0;

std::atomic<bool> leaving{false};

// Read in the handler: a lock-free atomic, so the read is async-signal-safe.
std::atomic<SignalGuard::TerminalRestore> terminal_restore{nullptr};
static_assert(std::atomic<SignalGuard::TerminalRestore>::is_always_lock_free);

// The signals that end a program by default, besides the faults of the
// program itself (fault_signals), which are always taken, whatever was
// inherited. One of these the program was started with ignored (nohup, a
// background job of a shell without job control) stays ignored.
constexpr int enders[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGTERM, SIGUSR1, SIGUSR2, SIGPIPE,  SIGALRM,
                          SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSTKFLT};
// The game's own.
constexpr int taken[] = {SIGWINCH, SIGTSTP, SIGCONT};

// The terminal (when the full screen has it) and standard error given back.
void give_back() {
    if (const SignalGuard::TerminalRestore restore = terminal_restore.load()) restore();
    StderrCapture::emergency_release();
}

// Everything given back, then the signal once more, with its default action.
void on_way_out(int sig) {
    // Another thread is already on its way out: it ends the program.
    if (leaving.exchange(true)) {
        for (;;) pause();
    }
    give_back();
    // With a valid signal none of these can fail; and should the signal not
    // end the program, _exit below does, with the shell's code for it.
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    sigset_t just;
    sigemptyset(&just);
    sigaddset(&just, sig);
    pthread_sigmask(SIG_UNBLOCK, &just, nullptr);
    _exit(128 + sig);
}

#ifdef DORMAK_SANITIZED
// A sanitizer's report ends the program without a signal.
void on_sanitizer_death() {
    if (!leaving.exchange(true)) give_back();
}
#endif

void on_taken(int sig) {
    if (sig == SIGWINCH) got_resize = 1;
    if (sig == SIGTSTP) got_stop = 1;
    if (sig == SIGCONT) got_continue = 1;
}

bool ignored(int sig) {
    struct sigaction was {};
    // Only fails for an invalid signal: then `was` says the default.
    sigaction(sig, nullptr, &was);
    return (was.sa_flags & SA_SIGINFO) == 0 && was.sa_handler == SIG_IGN;
}

bool take(volatile std::sig_atomic_t& flag) {
    if (flag == 0) return false;
    flag = 0;
    return true;
}

// A stack for the handlers of their own, so a stack that ran over still
// gives the terminal back.
alignas(16) char handler_stack[64 * 1024];

}  // namespace

SignalGuard::SignalGuard() {
    stack_t alt{};
    if (sigaltstack(nullptr, &alt) == 0 && (alt.ss_flags & SS_DISABLE) != 0) {
        alt.ss_sp = handler_stack;
        alt.ss_size = sizeof handler_stack;
        alt.ss_flags = 0;
        // Without it a handler runs on the ordinary stack: every way out but
        // a stack that ran over still gives the terminal back.
        sigaltstack(&alt, nullptr);
    }

    struct sigaction out {};
    out.sa_handler = on_way_out;
    out.sa_flags = SA_ONSTACK;
    // One way out at a time: the others wait behind the first.
    sigemptyset(&out.sa_mask);
    for (const int sig : fault_signals) sigaddset(&out.sa_mask, sig);
    for (const int sig : enders) sigaddset(&out.sa_mask, sig);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) sigaddset(&out.sa_mask, sig);
    // sigaction fails only for a signal that cannot be caught, and these can.
    for (const int sig : fault_signals) sigaction(sig, &out, nullptr);
    for (const int sig : enders)
        if (!ignored(sig)) sigaction(sig, &out, nullptr);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig)
        if (!ignored(sig)) sigaction(sig, &out, nullptr);
#ifdef DORMAK_SANITIZED
    __sanitizer_set_death_callback(on_sanitizer_death);
#endif

    struct sigaction own {};
    own.sa_handler = on_taken;
    sigemptyset(&own.sa_mask);
    sigset_t blocked;
    sigemptyset(&blocked);
    for (const int sig : taken) {
        if (sig == SIGTSTP && ignored(sig)) continue;
        sigaction(sig, &own, nullptr);
        sigaddset(&blocked, sig);
    }
    // Taken only while the machine sleeps: the rest of the time they wait,
    // so none is lost between a look at the flags and the next sleep. Fails
    // only for a bad argument.
    pthread_sigmask(SIG_BLOCK, &blocked, &sleep_mask_);
    for (const int sig : taken) sigdelset(&sleep_mask_, sig);
}

void SignalGuard::set_terminal_restore(TerminalRestore restore) {
    terminal_restore.store(restore);
}

bool SignalGuard::take_resize() {
    return take(got_resize);
}

bool SignalGuard::take_stop() {
    return take(got_stop);
}

bool SignalGuard::take_continue() {
    return take(got_continue);
}

}  // namespace dormak
