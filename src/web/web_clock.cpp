#include "web/web_clock.hpp"

#include <cmath>

namespace dormak {

namespace {
constexpr double ms_per_day = 24.0 * 3600 * 1000;
}

double WebClock::time_of_day(double now_ms) const {
    return std::fmod(start_of_day_ + (now_ms - start_), ms_per_day);
}

ClockReading WebClock::at(double now_ms) const {
    return ClockReading::at_hundredths(static_cast<long long>(time_of_day(now_ms) / 10));
}

unsigned WebClock::ms_to_next_hundredth(double now_ms) const {
    const double t = time_of_day(now_ms);
    const double next = (std::floor(t / 10) + 1) * 10;
    // A little past the edge, so the reading after the sleep has moved.
    return static_cast<unsigned>(std::ceil(next - t + 0.05));
}

}  // namespace dormak
