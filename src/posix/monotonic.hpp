// The monotonic clock, in nanoseconds: the one time base of the terminal
// machine and the speaker emulator, kept apart from both so that neither
// depends on the other for it. It never jumps with the system time.
#pragma once

#include <time.h>

#include <cstdint>

namespace dormak {

inline std::int64_t monotonic_ns() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

}  // namespace dormak
