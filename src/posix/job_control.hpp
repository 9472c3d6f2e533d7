// The game as a job of the shell that started it: Ctrl-Z stops it, `fg` and
// `bg` continue it, and only the job in the foreground may use the terminal.
#pragma once

#include <signal.h>

#include <cstdint>

namespace dormak {

class JobControl {
  public:
    // How often a job in the background looks again whether it has been
    // brought to the foreground (`fg` continues it with a signal too).
    static constexpr std::int64_t recheck_ns = 200'000'000;

    // Is the program the terminal's foreground job? True when it cannot
    // tell (no job control). Async-signal-safe.
    static bool in_foreground();
    // Stops the program as Ctrl-Z does by default; returns once it is
    // continued. The continuation's signal is taken here. It does not stop
    // when the program is no longer in the foreground, or was continued
    // meanwhile: the stop has then happened without it.
    static void stop();
    // Has a continuation come that the program has not taken yet?
    static bool continued_meanwhile();

    // While one lives, the thread may set the terminal's modes and write to
    // it from the background without being stopped for it (SIGTTOU
    // blocked): for giving the terminal back, which must not stop halfway.
    class TtouBlocked {
      public:
        TtouBlocked();
        ~TtouBlocked();
        TtouBlocked(const TtouBlocked&) = delete;
        TtouBlocked& operator=(const TtouBlocked&) = delete;

      private:
        sigset_t before_;
    };
};

}  // namespace dormak
