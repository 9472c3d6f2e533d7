// The PC's real-time clock in the browser: hour, minute, second and
// hundredths, counted on the browser's monotonic clock from the local time of
// day read once at the start, so a change of the system time cannot stretch
// or cut a pause. Pure arithmetic, the readings of both clocks given.
#pragma once

#include "console/machine.hpp"

namespace dormak {

class WebClock {
  public:
    // ms_of_day: the local time of day at the start, in milliseconds since
    // midnight; start_ms: the monotonic clock at the same moment.
    WebClock(double ms_of_day, double start_ms) : start_of_day_(ms_of_day), start_(start_ms) {}
    ClockReading at(double now_ms) const;
    // Milliseconds to sleep from now_ms until the reading has moved on to its
    // next hundredth: at least 1, as the browser's timers count.
    unsigned ms_to_next_hundredth(double now_ms) const;

  private:
    double time_of_day(double now_ms) const;

    double start_of_day_;
    double start_;
};

}  // namespace dormak
