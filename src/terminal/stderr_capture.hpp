// Standard error while the game is on the screen. Whatever a library prints
// there (the sound system's complaints, a sanitizer's report, the message of
// a failed assertion) would land on top of the game's screen, so for the
// whole game descriptor 2 is a file in memory; when the terminal has been
// given back, its contents go to the real standard error. The crash and
// signal handlers do the same with async-signal-safe calls only.
#pragma once

namespace dormak {

class StderrCapture {
  public:
    // Starts capturing; when it cannot (no memory file, too few file
    // descriptors), standard error is left as it is and active() is false.
    StderrCapture();
    ~StderrCapture() { release(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    bool active() const;
    // Standard error is the real one again, and what was captured is
    // copied there. Call it once the terminal has been given back.
    void release();
    // The same, async-signal-safe, for the handlers of the ways out.
    static void emergency_release();
};

}  // namespace dormak
