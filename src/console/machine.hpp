// The machine the game runs on: an 80x25 text screen, a keyboard that gives
// PC key bytes, a speaker and a clock. The game talks to nothing else. The
// real machines are the terminal's (the full screen, or plain lines), with a
// speaker emulator, and the browser's; the tests run the game on a simulated
// one whose clock only moves when the game waits.
#pragma once

#include <cstdint>
#include <stdexcept>

#include "console/screen.hpp"

namespace dormak {

// The real-time clock as the PC's BIOS gave it.
struct ClockReading {
    int hour = 0;
    int minute = 0;
    int second = 0;
    int hundredths = 0;

    // The reading at a time of day counted in hundredths since midnight.
    static constexpr ClockReading at_hundredths(long long h) {
        return {static_cast<int>(h / 360000), static_cast<int>(h / 6000 % 60),
                static_cast<int>(h / 100 % 60), static_cast<int>(h % 100)};
    }
};

// What the game is doing, told to the machine as it happens; each machine acts
// on the notes it needs. The terminal's and the plain lines' ring the
// terminal's bell at a Beep when there is no sound device; the browser's,
// after a Footer, Prompt or MenuPrompt, hands the screen's text to the page's
// reader when the game then waits for a key; the simulated one records all of
// them so tests can check where the game stood.
enum class Note {
    Scene,       // a scene routine starts (name given)
    Node,        // the story arrives at a decision node's re-entry point (name given)
    Footer,      // a page footer is about to be written
    Prompt,      // the option prompt is about to be written
    MenuPrompt,  // the framed title or help screen's "???" is written
    Beep,        // the short beep starts
};

// What a key read is for; the machine may use it (the tests' explorer picks
// its keys by it), the game's behaviour never depends on it.
enum class Read {
    Footer,       // any key passes a page footer
    Choice,       // a decision node's answer
    Forgiveness,  // the answer at the forgiveness screen
    Title,        // the title menu
    Help,         // the help screen
};

class Machine {
  public:
    virtual ~Machine() = default;

    virtual Screen& screen() = 0;
    // Shows the screen model as it stands now.
    virtual void present() = 0;
    // One key byte, waiting until there is one: a character key gives its
    // byte, a key without a character gives 0 and then, at the next read,
    // its scan code. Keys typed ahead are kept for later reads.
    virtual std::uint8_t read_key(Read why) = 0;
    // The speaker: a square wave of hz until tone_off. The console never asks
    // for a frequency the PC speaker could not sound
    // (Console::lowest_ignored_hz or less).
    virtual void tone(int hz) = 0;
    virtual void tone_off() = 0;
    virtual ClockReading now() = 0;
    // Called between two clock readings of a pause: let a little time pass
    // (at most until the clock's next hundredth) without burning the processor.
    virtual void idle() = 0;
    virtual void note(Note, const char* /*name*/ = nullptr) {}
};

// The program ends: thrown by the end of the game, from however deep in a
// scene or the narrator's answer it comes, and caught by run_game, which
// returns its code to the caller that wired up the machine. Every end thus
// leaves the game the same way, and the caller restores its machine once.
struct ProgramExit {
    int code = 0;
};

}  // namespace dormak
