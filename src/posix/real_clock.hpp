// The PC's real-time clock on both terminal machines (the full screen and
// plain lines).
#pragma once

#include <cstdint>

#include "console/day_clock.hpp"
#include "console/machine.hpp"
#include "posix/monotonic.hpp"

namespace dormak {

// Hour, minute, second and hundredths: the day clock (console/day_clock.hpp)
// started from the local time of day and run on the monotonic clock. While
// held (the game frozen or stopped) it stands still, so a pause goes on
// afterwards where it stood.
class RealClock {
  public:
    // `monotonic`: the time base, in nanoseconds.
    explicit RealClock(std::int64_t (*monotonic)() = monotonic_ns);
    ClockReading now() const;
    // Nanoseconds until the reading's next hundredth (1 to 10 000 000).
    std::int64_t ns_to_next_hundredth() const;
    // How long the machine's idle sleeps between two readings of a pause:
    // until a little past the next hundredth, so the next reading has moved.
    std::int64_t idle_ns() const;
    // Holds may nest (stopped while frozen); the clock runs again when the
    // last one is released.
    void hold();
    void release();

  private:
    // The monotonic clock less the time spent held.
    std::int64_t running_ns() const;

    std::int64_t (*monotonic_)();
    DayClock day_;
    std::int64_t held_total_ = 0;
    std::int64_t held_since_ = -1;
    int holds_ = 0;
};

}  // namespace dormak
