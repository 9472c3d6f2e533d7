#include "posix/job_control.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "posix/signal_guard.hpp"

namespace dormak {

bool JobControl::in_foreground() {
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground == -1 || foreground == getpgrp();
}

JobControl::TtouBlocked::TtouBlocked() {
    sigset_t ttou;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    // Only fails for a bad argument.
    pthread_sigmask(SIG_BLOCK, &ttou, &before_);
}

JobControl::TtouBlocked::~TtouBlocked() {
    pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

bool JobControl::continued_meanwhile() {
    sigset_t pending;
    sigemptyset(&pending);
    return sigpending(&pending) == 0 && sigismember(&pending, SIGCONT) == 1;
}

void JobControl::stop() {
    // Ctrl-Z stops the whole job at once. When the game is not the job's
    // only process (`sh -c 'dormak; ...'`, `make run`, a script), the job's
    // leader has stopped already and the shell may have taken the terminal
    // back while the game was still giving it up: the job counts as stopped,
    // and `fg` continues it all. Stopping now, after that, would leave the
    // game stopped where nobody waits for it, once `fg` has given the
    // terminal back to it (and the shell waits for the leader, which runs).
    if (!in_foreground() || continued_meanwhile()) return;
    struct sigaction ours {};
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    // SIGTSTP is a valid signal: neither call can fail.
    sigaction(SIGTSTP, &stop, &ours);
    raise(SIGTSTP);
    // The stop is taken here, the program goes on from here when continued,
    // and the continuation's signal is taken with it: it is this stop's.
    sigset_t stop_and_go;
    sigemptyset(&stop_and_go);
    sigaddset(&stop_and_go, SIGTSTP);
    sigaddset(&stop_and_go, SIGCONT);
    pthread_sigmask(SIG_UNBLOCK, &stop_and_go, nullptr);
    pthread_sigmask(SIG_BLOCK, &stop_and_go, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    SignalGuard::take_continue();
}

}  // namespace dormak
