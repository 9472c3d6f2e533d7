#include "posix/stderr_capture.hpp"

#include <fcntl.h>
#include <pthread.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "posix/bounded_write.hpp"
#include "posix/signal_lists.hpp"

namespace dormak {

namespace {

// The memory file and the real standard error, while capturing (-1 when
// not). Read by the handlers, so plain atomics.
std::atomic<int> captured_fd{-1};
std::atomic<int> real_stderr{-1};
// Capturing ends once, whichever way out comes first.
std::atomic<bool> released{true};
// How many of the first bytes were dropped to keep the file to its bound.
std::atomic<long long> dropped{0};

// Async-signal-safe: the line that says how much was dropped.
void say_dropped(long long n) {
    char line[96];
    std::size_t at = 0;
    const auto put = [&](const char* s) {
        while (*s != '\0' && at < sizeof line) line[at++] = *s++;
    };
    char digits[24];
    std::size_t k = 0;
    do {
        digits[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0 && k < sizeof digits);
    put("dormak: [");
    while (k > 0 && at < sizeof line) line[at++] = digits[--k];
    put(" earlier bytes of standard error dropped]\n");
    // Nothing more can be done on the way out when it does not go.
    write_within(STDERR_FILENO, line, at, 1000);
}

int memory_file() {
    const int fd = memfd_create("dormak-stderr", MFD_CLOEXEC);
    if (fd >= 0) return fd;
    return open(P_tmpdir, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// Async-signal-safe: the real standard error back on descriptor 2, and the
// captured text copied to it.
void give_back() {
    if (released.exchange(true)) return;
    const int file = captured_fd.load();
    const int real = real_stderr.load();
    // Both are open until here; a failure would only leave standard error
    // where it was, in the file, and the copy below still goes out.
    dup2(real, STDERR_FILENO);
    if (const long long n = dropped.load(); n > 0) say_dropped(n);
    // What was captured up to now, and no more: whatever comes meanwhile
    // goes straight to the real standard error.
    struct stat st {};
    const off_t size = fstat(file, &st) == 0 ? st.st_size : 0;
    char buf[4096];
    off_t at = 0;
    while (at < size) {
        const std::size_t want = size - at < static_cast<off_t>(sizeof buf)
                                     ? static_cast<std::size_t>(size - at)
                                     : sizeof buf;
        const ssize_t n = pread(file, buf, want, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        // A terminal that does not take it in time does not keep the
        // program from ending.
        if (!write_within(STDERR_FILENO, buf, static_cast<std::size_t>(n), 1000)) break;
        at += n;
    }
    // Nothing was written through them that a close could lose.
    close(file);
    close(real);
    captured_fd.store(-1);
    real_stderr.store(-1);
}

}  // namespace

StderrCapture::StderrCapture() {
    // What was printed before goes out before the capture.
    std::fflush(stderr);
    const int file = memory_file();
    if (file < 0) return;
    const int real = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    // The terminal needs descriptors after this: one to read its description
    // (terminfo) and one for the last writes. With fewer left the capture
    // gives way, and the game runs without it (and without sound).
    int spare[2] = {-1, -1};
    bool room = real >= 0;
    for (int& fd : spare)
        if (room) room = (fd = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3)) >= 0;
    for (const int fd : spare)
        if (fd >= 0) close(fd);
    if (!room || dup2(file, STDERR_FILENO) < 0) {
        if (real >= 0) close(real);
        close(file);
        return;
    }
    dropped.store(0);
    captured_fd.store(file);
    real_stderr.store(real);
    released.store(false);
}

void StderrCapture::bound() {
    if (!active()) return;
    const int file = captured_fd.load();
    struct stat st {};
    if (fstat(file, &st) != 0 || st.st_size <= 2 * kept_bytes) return;
    // Standard error writes where the file's shared offset is: the end.
    const off_t end = lseek(file, 0, SEEK_CUR);
    if (end < kept_bytes) return;
    const off_t from = end - kept_bytes;
    // A way out in the middle would hand on a file half moved: the signals
    // wait the millisecond this takes (the faults excepted, which cannot).
    const sigset_t all = all_but_faults();
    sigset_t before;
    pthread_sigmask(SIG_BLOCK, &all, &before);
    struct Unblock {
        const sigset_t* mask;
        ~Unblock() { pthread_sigmask(SIG_SETMASK, mask, nullptr); }
    } unblock{&before};
    static char buf[64 * 1024];
    for (off_t done = 0; done < kept_bytes;) {
        const std::size_t want = kept_bytes - done < static_cast<off_t>(sizeof buf)
                                     ? static_cast<std::size_t>(kept_bytes - done)
                                     : sizeof buf;
        const ssize_t n = pread(file, buf, want, from + done);
        if (n < 0 && errno == EINTR) continue;
        // A memory file that cannot be read or written back is left to grow.
        if (n <= 0 || pwrite(file, buf, static_cast<std::size_t>(n), done) != n) return;
        done += n;
    }
    // A line another thread prints in these few steps may be lost with the
    // rest: the game's own thread is the one that prints, and it is here.
    if (ftruncate(file, kept_bytes) != 0) return;
    // To an offset inside a memory file: cannot fail.
    lseek(file, kept_bytes, SEEK_SET);
    dropped.fetch_add(from);
}

bool StderrCapture::active() const {
    return !released.load();
}

void StderrCapture::release() {
    std::fflush(stderr);
    give_back();
}

void StderrCapture::emergency_release() {
    give_back();
}

}  // namespace dormak
