// Standard error while the game runs. Whatever a library prints there (the
// sound system's complaints, a sanitizer's report, the message of a failed
// assertion) would land on top of the game's screen, or among its plain
// lines, so for the whole game descriptor 2 is a file in memory; when the
// game is over (the terminal given back), its contents go to the real
// standard error. The crash and signal handlers do the same with
// async-signal-safe calls only.
#pragma once

#include <sys/types.h>

namespace dormak {

class StderrCapture {
  public:
    // What is kept of a standard error that a library fills without end:
    // the last this many bytes, with a line saying how much came before.
    static constexpr off_t kept_bytes = 256 * 1024;

    // Starts capturing; when it cannot (no memory file, too few file
    // descriptors, or so few that the terminal would lack them),
    // standard error is left as it is and active() is false.
    StderrCapture();
    ~StderrCapture() { release(); }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    bool active() const;
    // Keeps the file to its bound: past twice kept_bytes, only the last
    // kept_bytes stay. For the game's own thread, now and then.
    void bound();
    // Standard error is the real one again, and what was captured is
    // copied there. Call it once the terminal has been given back.
    void release();
    // The same, async-signal-safe, for the handlers of the ways out.
    static void emergency_release();
};

}  // namespace dormak
