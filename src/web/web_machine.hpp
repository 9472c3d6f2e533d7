// The browser machine: the screen model handed to the page to draw, the keys
// the page collected, the page's Web Audio speaker, and a clock read off the
// browser's monotonic clock. The game's thread is the page's main thread:
// every wait gives it back to the browser (the build's asyncify unwinds the
// game's stack and picks it up again), so the page stays responsive and idle.
#pragma once

#include <array>
#include <cstdint>

#include "console/machine.hpp"

namespace dormak {

// The PC's real-time clock, counted on the browser's monotonic clock from the
// local time of day read when the machine is made. Pure, so a test of the
// arithmetic needs no browser.
class WebClock {
  public:
    // ms_of_day: local time of day at the start; start_ms: the monotonic
    // clock at the same moment.
    WebClock(double ms_of_day, double start_ms) : start_of_day_(ms_of_day), start_(start_ms) {}
    ClockReading at(double now_ms) const;
    // Milliseconds to sleep from now_ms until the reading has moved to its
    // next hundredth (at least 1, as the browser's timers count).
    unsigned ms_to_next_hundredth(double now_ms) const;

  private:
    double time_of_day(double now_ms) const;

    double start_of_day_;
    double start_;
};

class WebMachine : public Machine {
  public:
    WebMachine();

    Screen& screen() override { return screen_; }
    void present() override;
    std::uint8_t read_key(Read why) override;
    void tone(int hz) override;
    void tone_off() override;
    ClockReading now() override;
    void idle() override;
    void note(Note n, const char* name) override;

  private:
    Screen screen_;
    WebClock clock_;
    // The cells as the page takes them: character, text colour, background.
    std::array<std::uint8_t, Screen::cols * Screen::rows * 3> cells_{};
    unsigned long shown_version_ = ~0UL;
    int shown_cursor_start_ = -1;
    // The game has told that it is about to stop and wait: the next key read
    // gives the screen's text to the page's reader.
    bool stop_pending_ = false;
};

}  // namespace dormak
