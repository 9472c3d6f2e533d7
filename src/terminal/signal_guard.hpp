// The signals of the terminal machine.
//
// Every signal whose default action ends the program (Ctrl-C, the quit key,
// a hang-up, a request to terminate, a crash, an alarm nobody asked for ...)
// ends it here too, but first the terminal is given back and what was
// printed on standard error meanwhile is handed on; then the signal is taken
// again with its default action, so the caller sees the program ended by it
// (a shell's 130 for Ctrl-C, 143 for SIGTERM, 129 for a hang-up). This
// happens at once, whatever the game is doing, even while a write to the
// terminal is stuck.
//
// A resize, Ctrl-Z and the continuation after a stop are the game's own
// business: they are blocked except while the machine sleeps, and taken up
// when it wakes.
#pragma once

#include <signal.h>

namespace dormak {

class SignalGuard {
  public:
    SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;

    // The signal mask while sleeping: the game's own signals let through.
    const sigset_t* sleep_mask() const { return &sleep_mask_; }

    // Has the signal come since the last look? Each look takes it.
    static bool take_resize();
    static bool take_stop();
    static bool take_continue();

  private:
    sigset_t sleep_mask_;
};

}  // namespace dormak
