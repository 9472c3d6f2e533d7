#include "terminal/job_control.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "terminal/signal_guard.hpp"

namespace dormak {

bool JobControl::in_foreground() {
    const pid_t foreground = tcgetpgrp(STDIN_FILENO);
    return foreground == -1 || foreground == getpgrp();
}

void JobControl::stop() {
    struct sigaction ours {};
    struct sigaction stop {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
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
