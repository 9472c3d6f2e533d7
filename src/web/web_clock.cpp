#include "web/web_clock.hpp"

#include <cmath>

namespace dormak {

namespace {

constexpr double ns_per_ms = 1'000'000;

std::int64_t to_ns(double ms) {
    return static_cast<std::int64_t>(std::llround(ms * ns_per_ms));
}

}  // namespace

WebClock::WebClock(double ms_of_day, double start_ms) : day_(to_ns(ms_of_day), to_ns(start_ms)) {}

ClockReading WebClock::at(double now_ms) const {
    return day_.at(to_ns(now_ms));
}

unsigned WebClock::ms_to_next_hundredth(double now_ms) const {
    // The browser's timers count whole milliseconds: rounded up, so the
    // reading after the sleep has moved.
    const std::int64_t ns = day_.idle_ns(to_ns(now_ms));
    return static_cast<unsigned>((ns + 999'999) / 1'000'000);
}

}  // namespace dormak
