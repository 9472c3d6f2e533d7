#include "terminal/stderr_capture.hpp"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>

#include "terminal/bounded_write.hpp"

namespace dormak {

namespace {

// The memory file and the real standard error, while capturing (-1 when
// not). Read by the handlers, so plain atomics.
std::atomic<int> captured_fd{-1};
std::atomic<int> real_stderr{-1};
// Capturing ends once, whichever way out comes first.
std::atomic<bool> released{true};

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
    dup2(real, STDERR_FILENO);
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
    close(file);
    close(real);
    captured_fd.store(-1);
    real_stderr.store(-1);
}

}  // namespace

StderrCapture::StderrCapture() {
    std::fflush(stderr);
    const int file = memory_file();
    if (file < 0) return;
    const int real = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (real < 0 || dup2(file, STDERR_FILENO) < 0) {
        if (real >= 0) close(real);
        close(file);
        return;
    }
    captured_fd.store(file);
    real_stderr.store(real);
    released.store(false);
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
