// The day clock every machine keeps: readings across midnight and from a
// start inside a hundredth, and the sleep to the next hundredth.
#include "console/day_clock.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace dormak {
namespace {

constexpr std::int64_t ms = 1'000'000;  // nanoseconds

constexpr std::int64_t at_time(int h, int m, int s, std::int64_t rest_ns) {
    return ((h * 60LL + m) * 60 + s) * 1'000'000'000 + rest_ns;
}

std::string shown(const ClockReading& r) {
    char s[32];
    std::snprintf(s, sizeof s, "%02d:%02d:%02d.%02d", r.hour, r.minute, r.second, r.hundredths);
    return s;
}

TEST(DayClock, ReadsTheTimeOfDayFromTheMonotonicClock) {
    struct Case {
        const char* what;
        std::int64_t start_of_day, start, now;
        const char* reads;
    };
    const Case cases[] = {
        {"at the start", at_time(13, 5, 59, 994 * ms), 5'000, 5'000, "13:05:59.99"},
        {"a start inside a hundredth: the next one comes after the rest of it",
         at_time(13, 5, 59, 994 * ms), 5'000, 5'000 + 6 * ms - 1, "13:05:59.99"},
        {"...and not a nanosecond later", at_time(13, 5, 59, 994 * ms), 5'000, 5'000 + 6 * ms,
         "13:06:00.00"},
        {"an hour and more on", at_time(9, 0, 0, 0), 0, at_time(1, 2, 3, 456 * ms), "10:02:03.45"},
        {"the last hundredth of the day", at_time(23, 59, 59, 995 * ms), 0, 4 * ms, "23:59:59.99"},
        {"midnight: the day starts again", at_time(23, 59, 59, 995 * ms), 0, 5 * ms, "00:00:00.00"},
        {"a second into the new day", at_time(23, 59, 59, 995 * ms), 0, 1'015 * ms, "00:00:01.01"},
        {"whole days later, the same time", at_time(6, 30, 0, 0), 0,
         3 * DayClock::ns_per_day + 20 * ms, "06:30:00.02"},
    };
    for (const Case& c : cases) {
        const DayClock clock(c.start_of_day, c.start);
        EXPECT_EQ(shown(clock.at(c.now)), c.reads) << c.what;
    }
}

// From any point inside a hundredth, the next one is there after exactly
// the rest of it; the idle sleep goes a little past it, never a whole
// hundredth more, and the reading after it has moved by one.
TEST(DayClock, SleepsToTheNextHundredth) {
    struct Case {
        std::int64_t into_hundredth;
        std::int64_t to_next;
    };
    const Case cases[] = {
        {0, 10 * ms},
        {1, 10 * ms - 1},
        {4 * ms, 6 * ms},
        {10 * ms - 1, 1},
    };
    for (const std::int64_t start_of_day :
         {at_time(0, 0, 0, 0), at_time(12, 0, 0, 3 * ms + 7), DayClock::ns_per_day - 10 * ms}) {
        const DayClock clock(start_of_day, 1'000);
        for (const Case& c : cases) {
            // A monotonic reading `into_hundredth` past a hundredth's start.
            const std::int64_t base = 1'000 + (10 * ms - start_of_day % (10 * ms));
            const std::int64_t now = base + c.into_hundredth;
            SCOPED_TRACE("start " + std::to_string(start_of_day) + ", " +
                         std::to_string(c.into_hundredth) + " ns into the hundredth");
            EXPECT_EQ(clock.ns_to_next_hundredth(now), c.to_next);
            const std::int64_t sleep = clock.idle_ns(now);
            EXPECT_GT(sleep, c.to_next);
            EXPECT_LT(sleep, c.to_next + 10 * ms);
            const int before = clock.at(now).hundredths;
            const int after = clock.at(now + sleep).hundredths;
            EXPECT_EQ((after - before + 100) % 100, 1);
        }
    }
}

}  // namespace
}  // namespace dormak
