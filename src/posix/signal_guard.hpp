// The signals of the terminal's two machines (the full screen and plain
// lines).
//
// Every signal whose default action ends the program (Ctrl-C, the quit key,
// a hang-up, a request to terminate, a crash, an alarm nobody asked for ...)
// ends it here too, but first the terminal is given back (by the restore the
// full screen registers, see set_terminal_restore) and what was printed on
// standard error meanwhile is handed on; then the signal is taken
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

    // What gives the terminal back on a way out, run from the handler: so
    // it must be async-signal-safe. The full screen registers its own before
    // it takes the terminal over; plain lines leave the terminal as it is
    // and register none. A null pointer takes it back.
    using TerminalRestore = void (*)();
    static void set_terminal_restore(TerminalRestore restore);

  private:
    sigset_t sleep_mask_;
};

}  // namespace dormak
