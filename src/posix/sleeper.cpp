/*
 * Waits in a single poll call and turns its result into a Wake, falling back to a short pause when
 * the call fails.
 */
#include "posix/sleeper.hpp"

#include <cerrno>
#include <ctime>

#include "posix/monotonic.hpp"

namespace dormak {

namespace {

timespec span(std::int64_t ns) {
    timespec t{};
    t.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
    t.tv_nsec = static_cast<long>(ns % 1'000'000'000);
    return t;
}

}  // namespace

Wake Sleeper::wait(int fd, std::int64_t timeout_ns, const sigset_t* mask) const {
    pollfd p{fd, POLLIN, 0};
    const timespec t = span(timeout_ns >= 0 ? timeout_ns : 0);
    const int n =
        poll_(fd >= 0 ? &p : nullptr, fd >= 0 ? 1 : 0, timeout_ns >= 0 ? &t : nullptr, mask);
    // A hang-up or error on fd counts as Input too, so the read that follows may find no bytes.
    if (n > 0) return Wake::Input;
    if (n == 0) return Wake::Timeout;
    if (errno == EINTR) return Wake::Signal;
    // The terminal cannot be watched just now: wait a while for signals
    // alone, then let the caller look again.
    const timespec retry = span(timeout_ns >= 0 && timeout_ns < retry_ns ? timeout_ns : retry_ns);
    if (poll_(nullptr, 0, &retry, mask) == 0) return Wake::Timeout;
    if (errno == EINTR) return Wake::Signal;
    // The mask is not applied here, so signals the thread blocks stay pending through this sleep.
    nanosleep(&retry, nullptr);
    return Wake::Timeout;
}

void Sleeper::wait_for_hangup(const sigset_t* mask) const {
    const std::int64_t until = monotonic_ns() + hangup_grace_ns;
    // Measured against a fixed deadline: a signal taken after 100 ms leaves 200 ms to wait, not a
    // fresh 300.
    for (std::int64_t left = hangup_grace_ns; left > 0; left = until - monotonic_ns())
        wait(-1, left, mask);
}

}  // namespace dormak
