// The real machine: the screen model drawn on the terminal, the terminal's
// keys turned into the PC's, the PC speaker emulated on the sound device, and
// a clock read off the monotonic clock. Everything runs on the game's own
// thread; the sound device opens in the background.
#pragma once

#include <signal.h>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "console/machine.hpp"
#include "terminal/key_input.hpp"
#include "terminal/monotonic.hpp"
#include "terminal/terminal.hpp"

namespace dormak {

class PcSpeaker;

// The program is ended from outside: Ctrl-C (the PC's Ctrl-Break), a hang-up
// of the terminal or a request to terminate. Carried up to main, which gives
// the terminal back and exits with 128 + the signal's number.
struct ProgramSignalled {
    int signal = 0;
    int exit_code() const { return 128 + signal; }
};

// Standard input has ended: no key can ever come again.
struct InputEnded {};

// The PC's real-time clock: hour, minute, second and hundredths, counted on
// the monotonic clock from the local time of day read once at the start. A
// change of the system time or of daylight saving cannot stretch or cut a
// pause. While held (the game frozen or stopped) it stands still, so a pause
// goes on afterwards where it stood.
class RealClock {
  public:
    RealClock();
    ClockReading now() const;
    // Nanoseconds until the reading's next hundredth (1 to 10 000 000).
    std::int64_t ns_to_next_hundredth() const;
    // How long the machine's idle sleeps between two readings of a pause:
    // until a little past the next hundredth, so the next reading has moved.
    std::int64_t idle_ns() const { return ns_to_next_hundredth() + 50'000; }
    void hold();
    void release();

  private:
    std::int64_t time_of_day_ns() const;

    std::int64_t start_monotonic_ = 0;
    std::int64_t start_time_of_day_ = 0;
    std::int64_t held_total_ = 0;
    std::int64_t held_since_ = -1;
    int holds_ = 0;  // holds may nest (stopped while frozen)
};

enum class Wake { Timeout, Input, Signal };
// Sleeps until `fd` has input (no fd when negative), a signal arrives or
// `timeout_ns` has passed (never when negative). While it sleeps the signal
// mask is `mask` (when given), so signals blocked the rest of the time are
// taken here and only here.
Wake sleep_on(int fd, std::int64_t timeout_ns, const sigset_t* mask);

// The signals the machine takes while it sleeps, and the crash handlers that
// give the terminal back before the program dies.
class SignalGuard {
  public:
    SignalGuard();
    SignalGuard(const SignalGuard&) = delete;
    SignalGuard& operator=(const SignalGuard&) = delete;
    // The signal mask while sleeping: the taken signals let through.
    const sigset_t* sleep_mask() const { return &sleep_mask_; }

  private:
    sigset_t sleep_mask_;
};

class RealMachine : public Machine {
  public:
    // Takes over the terminal (throws TerminalUnusable when it cannot).
    RealMachine();
    ~RealMachine() override;

    Screen& screen() override { return screen_; }
    void present() override;
    std::uint8_t read_key(Read why) override;
    void tone(int hz) override;
    void tone_off() override;
    ClockReading now() override { return clock_.now(); }
    void idle() override;
    void note(Note n, const char* name) override;

  private:
    // One sleep: until input, a signal or `timeout_ns`; takes the keys typed
    // meanwhile, answers resizes and signals, and stays frozen while the
    // terminal is too small.
    void sleep(std::int64_t timeout_ns);
    void take_input();
    void handle_signals();
    void stop_program();
    void freeze_until_fits();
    void draw();

    SignalGuard signals_;
    RealClock clock_;
    Screen screen_;
    Terminal terminal_;
    std::unique_ptr<PcSpeaker> speaker_;
    KeyInput input_;
    // What was drawn last, to skip a present that changes nothing.
    unsigned long drawn_version_ = ~0UL;
    int drawn_cursor_start_ = -1;
};

}  // namespace dormak
