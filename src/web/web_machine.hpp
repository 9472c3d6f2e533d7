// The browser machine: the screen model handed to the page to draw, the keys
// the page collected, the page's Web Audio speaker, and a clock read off the
// browser's monotonic clock. The game's thread is the page's main thread:
// every wait gives it back to the browser (the build's asyncify unwinds the
// game's stack and picks it up again), so the page stays responsive and idle.
#pragma once

#include <cstdint>

#include "console/machine.hpp"
#include "web/stop_text.hpp"
#include "web/web_clock.hpp"

namespace dormak {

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
    unsigned long shown_version_ = ~0UL;
    // Where the game has said it is about to stop and wait, and which stops
    // the reader has heard this game: the next key read that waits gives the
    // page the screen's text.
    StopText stop_;
};

}  // namespace dormak
