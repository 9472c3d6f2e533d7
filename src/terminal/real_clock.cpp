/*
 * Reads the time of day as the local time at construction plus the monotonic time elapsed, less
 * the time spent held, wrapped at midnight.
 */
#include "terminal/real_clock.hpp"

#include <ctime>

namespace dormak {

namespace {

constexpr std::int64_t ns_per_hundredth = 10'000'000;
constexpr std::int64_t ns_per_day = 24LL * 3600 * 1'000'000'000;

}  // namespace

RealClock::RealClock(std::int64_t (*monotonic)()) : monotonic_(monotonic) {
    start_monotonic_ = monotonic_();
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    const time_t secs = wall.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    start_time_of_day_ =
        ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1'000'000'000 + wall.tv_nsec;
}

std::int64_t RealClock::time_of_day_ns() const {
    // While held, the moment the hold began stands in for now.
    const std::int64_t at = held_since_ >= 0 ? held_since_ : monotonic_();
    // Started at 23:59:59, it reads 00:00:01 two seconds later.
    return (start_time_of_day_ + (at - start_monotonic_ - held_total_)) % ns_per_day;
}

ClockReading RealClock::now() const {
    return ClockReading::at_hundredths(time_of_day_ns() / ns_per_hundredth);
}

std::int64_t RealClock::ns_to_next_hundredth() const {
    // On an exact boundary this is a full hundredth, never 0.
    return ns_per_hundredth - time_of_day_ns() % ns_per_hundredth;
}

void RealClock::hold() {
    if (holds_++ == 0) held_since_ = monotonic_();
}

void RealClock::release() {
    // An unmatched release does nothing, and an inner one only lowers the count.
    if (holds_ == 0 || --holds_ > 0) return;
    held_total_ += monotonic_() - held_since_;
    held_since_ = -1;
}

}  // namespace dormak
