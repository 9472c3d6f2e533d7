// The PC's real-time clock on the terminal machine.
#pragma once

#include <cstdint>

#include "posix/monotonic.hpp"
#include "console/machine.hpp"

namespace dormak {

// Hour, minute, second and hundredths, counted on the monotonic clock from
// the local time of day read once at the start. A change of the system time
// or of daylight saving cannot stretch or cut a pause. While held (the game
// frozen or stopped) it stands still, so a pause goes on afterwards where it
// stood.
class RealClock {
  public:
    // `monotonic`: the time base, in nanoseconds.
    explicit RealClock(std::int64_t (*monotonic)() = monotonic_ns);
    ClockReading now() const;
    // Nanoseconds until the reading's next hundredth (1 to 10 000 000).
    std::int64_t ns_to_next_hundredth() const;
    // How long the machine's idle sleeps between two readings of a pause:
    // until a little past the next hundredth, so the next reading has moved.
    std::int64_t idle_ns() const { return ns_to_next_hundredth() + 50'000; }
    // Holds may nest (stopped while frozen); the clock runs again when the
    // last one is released.
    void hold();
    void release();

  private:
    std::int64_t time_of_day_ns() const;

    std::int64_t (*monotonic_)();
    std::int64_t start_monotonic_ = 0;
    std::int64_t start_time_of_day_ = 0;
    std::int64_t held_total_ = 0;
    std::int64_t held_since_ = -1;
    int holds_ = 0;
};

}  // namespace dormak
