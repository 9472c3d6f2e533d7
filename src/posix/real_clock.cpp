/*
 * Keeps a time of day that can stand still: the wall clock is read once, at construction, and
 * readings then follow the monotonic clock less the time held.
 */
#include "posix/real_clock.hpp"

#include <ctime>

namespace dormak {

namespace {

// The local time of day now, in nanoseconds since midnight.
std::int64_t local_time_of_day_ns() {
    timespec wall{};
    clock_gettime(CLOCK_REALTIME, &wall);
    const time_t secs = wall.tv_sec;
    tm local{};
    localtime_r(&secs, &local);
    return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1'000'000'000 +
           wall.tv_nsec;
}

}  // namespace

RealClock::RealClock(std::int64_t (*monotonic)())
    : monotonic_(monotonic), day_(local_time_of_day_ns(), monotonic_()) {}

std::int64_t RealClock::running_ns() const {
    // Held since 500 with 100 held before, this stays 400 until the release, however far the clock
    // runs.
    return (held_since_ >= 0 ? held_since_ : monotonic_()) - held_total_;
}

ClockReading RealClock::now() const {
    return day_.at(running_ns());
}

std::int64_t RealClock::ns_to_next_hundredth() const {
    return day_.ns_to_next_hundredth(running_ns());
}

std::int64_t RealClock::idle_ns() const {
    return day_.idle_ns(running_ns());
}

void RealClock::hold() {
    if (holds_++ == 0) held_since_ = monotonic_();
}

void RealClock::release() {
    // A release without a hold does nothing, and of nested ones only the last ends the hold.
    if (holds_ == 0 || --holds_ > 0) return;
    held_total_ += monotonic_() - held_since_;
    held_since_ = -1;
}

}  // namespace dormak
