// The PC's real-time clock, as every machine keeps it: the time of day read
// once at the start, carried on by a monotonic clock, so that a change of the
// system time or of daylight saving cannot stretch or cut a pause. A machine
// gives it only its monotonic readings; turning them into a time of day, and
// the time to the next hundredth, is done here (a reading's fields from its
// hundredths are ClockReading::at_hundredths, and the milliseconds between
// two readings the console's elapsed_ms).
#pragma once

#include <cstdint>

#include "console/machine.hpp"

namespace dormak {

class DayClock {
  public:
    static constexpr std::int64_t ns_per_hundredth = 10'000'000;
    static constexpr std::int64_t ns_per_day = 24LL * 3600 * 1'000'000'000;
    // A sleep that ends this much after the next hundredth finds the reading
    // moved, whatever the sleep's own slack in rounding.
    static constexpr std::int64_t past_the_edge_ns = 50'000;

    // time_of_day_ns: the time of day at the start, in nanoseconds since
    // midnight; start_ns: the monotonic reading at the same moment.
    constexpr DayClock(std::int64_t time_of_day_ns, std::int64_t start_ns)
        : start_of_day_(time_of_day_ns), start_(start_ns) {}

    // The time of day at a monotonic reading (not before the start), in
    // nanoseconds since midnight: past midnight the day starts again.
    constexpr std::int64_t time_of_day_ns(std::int64_t monotonic_ns) const {
        return (start_of_day_ + (monotonic_ns - start_)) % ns_per_day;
    }
    // The clock as the PC's BIOS gave it.
    constexpr ClockReading at(std::int64_t monotonic_ns) const {
        return ClockReading::at_hundredths(time_of_day_ns(monotonic_ns) / ns_per_hundredth);
    }
    // Nanoseconds from this reading until the clock's next hundredth: 1 to
    // ns_per_hundredth.
    constexpr std::int64_t ns_to_next_hundredth(std::int64_t monotonic_ns) const {
        return ns_per_hundredth - time_of_day_ns(monotonic_ns) % ns_per_hundredth;
    }
    // How long a machine sleeps between two readings of a pause: until a
    // little past the next hundredth, so that the next reading has moved.
    constexpr std::int64_t idle_ns(std::int64_t monotonic_ns) const {
        return ns_to_next_hundredth(monotonic_ns) + past_the_edge_ns;
    }

  private:
    std::int64_t start_of_day_;
    std::int64_t start_;
};

}  // namespace dormak
