// The PC's real-time clock in the browser: the day clock
// (console/day_clock.hpp) started from the local time of day and run on the
// browser's monotonic clock, both given in milliseconds.
#pragma once

#include "console/day_clock.hpp"
#include "console/machine.hpp"

namespace dormak {

class WebClock {
  public:
    // ms_of_day: the local time of day at the start, in milliseconds since
    // midnight; start_ms: the monotonic clock at the same moment.
    WebClock(double ms_of_day, double start_ms);
    ClockReading at(double now_ms) const;
    // Milliseconds to sleep from now_ms until the reading has moved on to its
    // next hundredth: at least 1, as the browser's timers count.
    unsigned ms_to_next_hundredth(double now_ms) const;

  private:
    DayClock day_;
};

}  // namespace dormak
