// The real machine: the screen model drawn on the terminal, the terminal's
// keys turned into the PC's, the PC speaker emulated on the sound device, and
// a clock read off the monotonic clock. Everything runs on the game's own
// thread; the sound device opens in the background.
#pragma once

#include <cstdint>

#include "console/machine.hpp"
#include "posix/game_sound.hpp"
#include "posix/input_ended.hpp"
#include "posix/real_clock.hpp"
#include "posix/signal_guard.hpp"
#include "posix/sleeper.hpp"
#include "posix/stderr_capture.hpp"
#include "terminal/key_input.hpp"
#include "terminal/terminal.hpp"

namespace dormak {

class RealMachine : public Machine {
  public:
    // Takes over the terminal (throws TerminalUnusable when it cannot); with
    // `resize_terminal` a window too small is asked to grow.
    explicit RealMachine(bool resize_terminal = false);
    // Gives the terminal back, then closes the sound device, then hands on
    // what was printed on standard error meanwhile.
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

}  // namespace dormak
