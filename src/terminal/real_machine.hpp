// The real machine: the screen model drawn on the terminal, the terminal's
// keys turned into the PC's, the PC speaker emulated on the sound device, and
// a clock read off the monotonic clock. The game's thread draws, reads the
// keys and keeps the time; the sound plays on the speaker's audio thread,
// which also opens the device in the background; the handlers of the
// signals that end the program give the terminal back from wherever the
// game is (see posix/signal_guard.hpp).
#pragma once

#include <cstdint>
#include <memory>

#include "console/machine.hpp"

namespace dormak {

class RealMachine : public Machine {
  public:
    // Takes over the terminal (throws TerminalUnusable, of
    // terminal/terminal.hpp, when it cannot). A window too small is asked to
    // grow.
    RealMachine();
    // Gives the terminal back, then closes the sound device, then hands on
    // what was printed on standard error meanwhile.
    ~RealMachine() override;
    RealMachine(const RealMachine&) = delete;
    RealMachine& operator=(const RealMachine&) = delete;

    Screen& screen() override;
    void present() override;
    std::uint8_t read_key(Read why) override;
    void tone(int hz) override;
    void tone_off() override;
    ClockReading now() override;
    void idle() override;
    void note(Note n, const char* name) override;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dormak
