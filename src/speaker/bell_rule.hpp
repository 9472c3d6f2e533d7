// Whether a beep rings the terminal's bell: only where the speaker cannot
// sound it. The speaker tells what it knows (SpeakerReport); a beep is
// decided at once where the answer is plain (no device, a failed one, a
// server that hangs), and otherwise within a bound: it has sounded, or it
// rings the bell then. So a beep that wakes the sleeping speaker, whose
// device takes a while to open, rings no bell, and one that a server hung
// while the speaker slept swallows is never lost in silence. Pure: the clock
// comes in as numbers.
#pragma once

#include <algorithm>
#include <cstdint>

namespace dormak {

// The speaker's state as the game thread sees it, clock times on the
// monotonic clock in nanoseconds.
struct SpeakerReport {
    bool failed = false;             // no device, or it has failed
    std::int64_t opening_since = 0;  // the device is being opened since then; 0: not
    bool running = false;            // the device is open and should take sound
    std::int64_t progress = 0;       // while running: when it last took sound
    std::int64_t heard_through = 0;  // every request up to then has been played
    std::int64_t lost_before = 0;    // requests before then were dropped unplayed
};

class BellRule {
  public:
    // A beep that has not sounded this long after it was asked for rings
    // the bell; so does one asked for while the device has been opening for
    // as long.
    static constexpr std::int64_t bound_ns = 500'000'000;
    // A device that has taken nothing for this long, while it should have,
    // is taken for a hung one (a sound server stopped or stuck).
    static constexpr std::int64_t stall_ns = 250'000'000;

    // The speaker works now, as far as it can tell: it has not failed, does
    // not hang, and is not stuck opening.
    static bool works(const SpeakerReport& r, std::int64_t now) {
        if (r.failed) return false;
        if (r.opening_since != 0) return now - r.opening_since < bound_ns;
        return !r.running || now - r.progress < stall_ns;
    }

    // A beep asked for at clock time `at`, at `now`: true when it rings the
    // bell at once; otherwise it waits for its answer.
    bool beep(std::int64_t at, const SpeakerReport& r, std::int64_t now) {
        if (!works(r, now)) return true;
        if (count_ == capacity) {
            // Beeps faster than the bound allows to wait for: the oldest is
            // decided now.
            const bool ring = !sounded(waiting_[0], r);
            std::copy(waiting_ + 1, waiting_ + count_, waiting_);
            --count_;
            waiting_[count_++] = at;
            return ring;
        }
        waiting_[count_++] = at;
        return false;
    }

    // The bells to ring now: one for each waiting beep that has not
    // sounded and never will in time.
    int due(const SpeakerReport& r, std::int64_t now) {
        int ring = 0, kept = 0;
        const bool working = works(r, now);
        for (int i = 0; i < count_; ++i) {
            const std::int64_t at = waiting_[i];
            if (sounded(at, r)) continue;
            if (!working || at < r.lost_before || now - at >= bound_ns) {
                ++ring;
                continue;
            }
            waiting_[kept++] = at;
        }
        count_ = kept;
        return ring;
    }

    // When the waiting beeps must be looked at again; -1 when none waits.
    std::int64_t next_look() const {
        return count_ == 0 ? -1 : *std::min_element(waiting_, waiting_ + count_) + bound_ns;
    }

  private:
    static bool sounded(std::int64_t at, const SpeakerReport& r) {
        return at >= r.lost_before && at <= r.heard_through;
    }

    static constexpr int capacity = 64;
    std::int64_t waiting_[capacity]{};
    int count_ = 0;
};

}  // namespace dormak
