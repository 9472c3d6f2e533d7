/*
 * Writes a whole buffer to a descriptor within a time limit, by making it non-blocking meanwhile
 * and polling for room whenever a write would block.
 */
#include "terminal/bounded_write.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>

#include "posix/monotonic.hpp"

namespace dormak {

namespace {

// clock_gettime, under it, is async-signal-safe.
std::int64_t now_ms() {
    return monotonic_ns() / 1'000'000;
}

}  // namespace

bool write_within(int fd, const void* bytes, std::size_t n, int limit_ms) {
    const int flags = fcntl(fd, F_GETFL);
    const bool was_blocking = flags >= 0 && (flags & O_NONBLOCK) == 0;
    // Descriptors duplicated from fd share this flag until it is put back.
    if (was_blocking) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const char* p = static_cast<const char*>(bytes);
    const std::int64_t until = now_ms() + limit_ms;
    bool done = true;
    while (n > 0) {
        const ssize_t w = write(fd, p, n);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        const std::int64_t left = until - now_ms();
        if (w < 0 && errno == EAGAIN && left > 0) {
            pollfd out{fd, POLLOUT, 0};
            // With 400 of 1000 ms gone, this waits up to 600, then the write is retried.
            poll(&out, 1, static_cast<int>(left));
            continue;
        }
        // Some of the bytes may already be out.
        done = false;
        break;
    }
    if (was_blocking) fcntl(fd, F_SETFL, flags);
    return done;
}

}  // namespace dormak
