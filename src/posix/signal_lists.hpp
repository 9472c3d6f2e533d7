// The signals the game sorts into kinds, written once: the signal guard's
// handlers, which both terminal machines share, take them; the speaker's audio
// thread blocks every signal but the faults, so that a crash in the sound
// still reaches the handler that gives the terminal back; and standard error's
// capture holds the same signals off for the moment it trims its file.
#pragma once

#include <signal.h>

namespace dormak {

// The faults of the program itself: always taken, whatever was inherited, and
// never blocked in any thread (a fault raised while blocked kills the process
// with no handler run).
inline constexpr int fault_signals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};

// Every signal but the faults: what a helper thread of the game blocks, so that
// Ctrl-C, a resized terminal and the like stay with the game's own thread.
inline sigset_t all_but_faults() {
    sigset_t set;
    sigfillset(&set);
    for (const int fault : fault_signals) sigdelset(&set, fault);
    return set;
}

}  // namespace dormak
