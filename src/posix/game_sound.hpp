// The PC speaker as the terminal's two machines (the full screen and plain
// lines) use it: opened only while standard error is captured, so that the
// sound system's complaints never reach the player, and none otherwise.
// Its threads block every signal but the faults (all_but_faults,
// posix/signal_lists.hpp), so the ways out stay with the game's thread.
//
// It also says when a beep rings the terminal's bell: at once where there is
// no speaker, or its device is missing, has failed or hangs; otherwise the
// beep waits, at most half a second, for the device to play it (BellRule),
// and rings the bell then if it has not. The machine limits its sleeps to
// that moment (sleep_ns) and rings what is due when it wakes (bells_due).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>

#include "posix/monotonic.hpp"
#include "posix/stderr_capture.hpp"
#include "speaker/bell_rule.hpp"
#include "speaker/pc_speaker.hpp"

namespace dormak {

class GameSound {
  public:
    explicit GameSound(const StderrCapture& capture) {
        if (capture.active()) speaker_ = std::make_unique<PcSpeaker>();
    }

    void tone(int hz) {
        if (!speaker_) return;
        const std::int64_t at = speaker_->tone(hz);
        if (beep_starts_) {
            beep_starts_ = false;
            if (bells_.beep(at, speaker_->report(), monotonic_ns())) ++bells_now_;
        }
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
    // A beep starts (its tone follows): true when it rings the terminal's
    // bell at once. Otherwise it is the speaker's, and rings the bell later
    // (bells_due) should the speaker not play it.
    bool needs_bell() {
        if (!speaker_ || !BellRule::works(speaker_->report(), monotonic_ns())) return true;
        beep_starts_ = true;
        return false;
    }
    // How long the machine may sleep, for a sleep of timeout_ns (negative:
    // for ever), before a beep that waits must be looked at.
    std::int64_t sleep_ns(std::int64_t timeout_ns) const {
        if (bells_now_ > 0) return 0;
        const std::int64_t look = bells_.next_look();
        if (look < 0) return timeout_ns;
        const std::int64_t left = std::max<std::int64_t>(look - monotonic_ns(), 0);
        return timeout_ns < 0 ? left : std::min(timeout_ns, left);
    }
    // The bells to ring now, for beeps the speaker has not played in time.
    int bells_due() {
        int ring = bells_now_;
        bells_now_ = 0;
        if (speaker_) ring += bells_.due(speaker_->report(), monotonic_ns());
        return ring;
    }
    // Plays out what was asked for and closes the sound device (in bounded
    // time), after the terminal is given back.
    void close() { speaker_.reset(); }

  private:
    std::unique_ptr<PcSpeaker> speaker_;
    BellRule bells_;
    bool beep_starts_ = false;
    int bells_now_ = 0;  // beeps whose answer came as their tone was asked for
};

}  // namespace dormak
