#include "posix/bounded_write.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "posix/monotonic.hpp"

namespace dormak {

namespace {

// clock_gettime, under it, is async-signal-safe.
std::int64_t now_ms() {
    return monotonic_ns() / 1'000'000;
}

// The descriptor's own path under /proc, without snprintf (not
// async-signal-safe).
void proc_path(int fd, char (&path)[32]) {
    const char prefix[] = "/proc/self/fd/";
    std::size_t at = 0;
    for (const char c : prefix)
        if (c != '\0') path[at++] = c;
    char digits[12];
    std::size_t n = 0;
    unsigned v = fd < 0 ? 0U : static_cast<unsigned>(fd);
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v != 0 && n < sizeof digits);
    while (n > 0) path[at++] = digits[--n];
    path[at] = '\0';
}

// How one piece goes out without waiting: write() on a descriptor that does
// not block, send() with MSG_DONTWAIT on a socket, or a bounded piece after
// poll() on a blocking one.
enum class Way { nonblocking, socket, pieces };

// Writes what can go out until `until`; -1 when the time ran out or the
// descriptor failed.
bool write_until(int fd, Way way, const char* p, std::size_t n, std::int64_t until) {
    // A terminal that says it has room takes at least this much without
    // making a blocking write wait (a 4 KiB line discipline buffer, and
    // usually far more room behind it).
    constexpr std::size_t piece = 64;
    while (n > 0) {
        const std::int64_t left = until - now_ms();
        if (way == Way::pieces) {
            pollfd out{fd, POLLOUT, 0};
            const int r = poll(&out, 1, left > 0 ? static_cast<int>(left) : 0);
            if (r < 0 && errno == EINTR) continue;
            if (r <= 0 || (out.revents & POLLOUT) == 0) return false;
        }
        const std::size_t want = way == Way::pieces && n > piece ? piece : n;
        const ssize_t w = way == Way::socket ? send(fd, p, want, MSG_DONTWAIT | MSG_NOSIGNAL)
                                             : write(fd, p, want);
        if (w > 0) {
            p += w;
            n -= static_cast<std::size_t>(w);
            continue;
        }
        if (w < 0 && errno == EINTR) continue;
        if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && left > 0) {
            pollfd out{fd, POLLOUT, 0};
            poll(&out, 1, static_cast<int>(left));
            continue;
        }
        return false;
    }
    return true;
}

}  // namespace

bool write_within(int fd, const void* bytes, std::size_t n, int limit_ms) {
    const char* p = static_cast<const char*>(bytes);
    const std::int64_t until = now_ms() + limit_ms;
    struct stat st {};
    const bool known = fstat(fd, &st) == 0;
    // A file takes everything without a reader to wait for.
    if (known && S_ISREG(st.st_mode)) return write_until(fd, Way::nonblocking, p, n, until);
    if (known && S_ISSOCK(st.st_mode)) return write_until(fd, Way::socket, p, n, until);
    // The descriptor's file description is shared with the shell that
    // started the game (and with every other program it starts): switched
    // to non-blocking even for a moment, a kill at that moment would leave
    // it so for all of them. A description of the game's own, opened anew
    // on the same terminal or pipe, may be non-blocking instead.
    char path[32];
    proc_path(fd, path);
    const int own = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (own >= 0) {
        const bool done = write_until(own, Way::nonblocking, p, n, until);
        close(own);  // nothing of it is left to flush: a failure cannot matter
        return done;
    }
    // Without /proc or a descriptor to spare: small pieces, each only once
    // the terminal says it has room, on the blocking descriptor itself.
    return write_until(fd, Way::pieces, p, n, until);
}

}  // namespace dormak
