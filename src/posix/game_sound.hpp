// The PC speaker as the terminal's two machines (the full screen and plain
// lines) use it: opened only while standard error is captured, so that the
// sound system's complaints never reach the player, and none otherwise.
// Its threads block every signal but the faults (all_but_faults,
// posix/signal_lists.hpp), so the ways out stay with the game's thread.
#pragma once

#include <memory>

#include "posix/stderr_capture.hpp"
#include "speaker/pc_speaker.hpp"

namespace dormak {

class GameSound {
  public:
    explicit GameSound(const StderrCapture& capture) {
        if (capture.active()) speaker_ = std::make_unique<PcSpeaker>();
    }

    void tone(int hz) {
        if (speaker_) speaker_->tone(hz);
    }
    void off() {
        if (speaker_) speaker_->off();
    }
    // The sound stands still (Ctrl-Z, a frozen game) and goes on.
    void hold() {
        if (speaker_) speaker_->hold();
    }
    void release() {
        if (speaker_) speaker_->release();
    }
    // A beep must ring the terminal's bell instead: there is no speaker, or
    // its device is missing or has failed.
    bool needs_bell() const { return !speaker_ || !speaker_->has_device(); }
    // Closes the sound device (in bounded time), after the terminal is given back.
    void close() { speaker_.reset(); }

  private:
    std::unique_ptr<PcSpeaker> speaker_;
};

}  // namespace dormak
