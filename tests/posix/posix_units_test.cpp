// The small units both terminal machines stand on, on their own: the sleep,
// the clock, the capture of standard error and the write that gives up.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "posix/bounded_write.hpp"
#include "posix/real_clock.hpp"
#include "posix/sleeper.hpp"
#include "posix/stderr_capture.hpp"

namespace {

using namespace dormak;

// ---- the sleep ----

// What the sleeper asked of ppoll, call by call; the stand-in fails every
// call that watches a descriptor, as a ppoll that keeps failing does.
struct PollCall {
    nfds_t nfds;
    std::int64_t timeout_ns;  // -1: none
    const sigset_t* mask;
};
std::vector<PollCall> calls;
int failing_poll(pollfd*, nfds_t nfds, const timespec* t, const sigset_t* mask) {
    calls.push_back({nfds, t ? t->tv_sec * 1'000'000'000LL + t->tv_nsec : -1, mask});
    if (nfds == 0) return 0;
    errno = EINVAL;
    return -1;
}

// A failing wait for a key is not taken for a timeout at once, over and
// over (a busy loop): the sleeper waits for signals alone for a while.
TEST(Sleeper, AWaitThatKeepsFailingStillSleeps) {
    const Sleeper s(failing_poll);
    sigset_t mask;
    sigemptyset(&mask);
    struct Case {
        std::int64_t timeout_ns;
        std::int64_t slept_ns;
    };
    for (const Case c : {Case{-1, Sleeper::retry_ns}, Case{5'000'000, 5'000'000},
                         Case{Sleeper::retry_ns * 3, Sleeper::retry_ns}}) {
        calls.clear();
        EXPECT_EQ(s.wait(0, c.timeout_ns, &mask), Wake::Timeout);
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].nfds, 1u);
        EXPECT_EQ(calls[0].timeout_ns, c.timeout_ns);
        EXPECT_EQ(calls[1].nfds, 0u);
        EXPECT_EQ(calls[1].timeout_ns, c.slept_ns) << "timeout " << c.timeout_ns;
        // Signals still come while it sleeps.
        EXPECT_EQ(calls[1].mask, &mask);
    }
}

// ---- the clock ----

std::int64_t fake_ns = 0;
std::int64_t fake_clock() {
    return fake_ns;
}

std::int64_t hundredths(const ClockReading& r) {
    return ((r.hour * 60LL + r.minute) * 60 + r.second) * 100 + r.hundredths;
}

// Held, the clock stands still; released, it goes on from where it stood,
// so a pause neither ends nor shortens while the game is stopped. Holds nest.
TEST(RealClock, StandsStillWhileHeld) {
    fake_ns = 1'000'000'000;
    RealClock clock(fake_clock);
    const std::int64_t start = hundredths(clock.now());
    fake_ns += 250'000'000;
    EXPECT_EQ(hundredths(clock.now()) - start, 25);
    clock.hold();
    clock.hold();
    fake_ns += 60'000'000'000;
    EXPECT_EQ(hundredths(clock.now()) - start, 25);
    clock.release();
    fake_ns += 60'000'000'000;
    EXPECT_EQ(hundredths(clock.now()) - start, 25) << "one hold is still in force";
    clock.release();
    fake_ns += 10'000'000;
    EXPECT_EQ(hundredths(clock.now()) - start, 26);
    clock.release();  // one too many changes nothing
    EXPECT_EQ(hundredths(clock.now()) - start, 26);
}

// ---- standard error ----

// Standard error of this test process, pointed at a pipe for the length of
// a test, so that what reaches "the real standard error" can be read.
class StderrToPipe {
  public:
    StderrToPipe() {
        EXPECT_EQ(pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0);
        saved_ = dup(STDERR_FILENO);
        dup2(fds_[1], STDERR_FILENO);
    }
    ~StderrToPipe() {
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        close(fds_[0]);
        close(fds_[1]);
    }
    std::string take() {
        std::string s;
        char buf[256];
        ssize_t n;
        while ((n = read(fds_[0], buf, sizeof buf)) > 0) s.append(buf, static_cast<std::size_t>(n));
        return s;
    }

  private:
    int fds_[2] = {-1, -1};
    int saved_ = -1;
};

void say(const char* s) {
    ASSERT_EQ(write(STDERR_FILENO, s, std::strlen(s)), static_cast<ssize_t>(std::strlen(s)));
}

// While the game runs nothing reaches the real standard error; afterwards
// all of it does, in order, whether the capture ends as usual or on the way
// out of a signal handler; after that, standard error is the real one.
TEST(StderrCapture, KeepsEverythingUntilItIsGivenBack) {
    for (const bool emergency : {false, true}) {
        StderrToPipe err;
        {
            StderrCapture capture;
            ASSERT_TRUE(capture.active());
            say("ALSA lib: no card\n");
            std::fputs("Assertion failed\n", stderr);
            EXPECT_EQ(err.take(), "");
            if (emergency) {
                StderrCapture::emergency_release();
            } else {
                capture.release();
            }
            say("then straight\n");
        }
        EXPECT_EQ(err.take(), "ALSA lib: no card\nAssertion failed\nthen straight\n")
            << (emergency ? "in a handler" : "as usual");
    }
}

// A library that fills standard error without end keeps the game's memory
// bounded: the last kept_bytes (up to twice that) reach the real standard error, after a line
// that says how much came before them; below the bound everything does.
TEST(StderrCapture, KeepsTheLastPartOfWhatWouldNotEnd) {
    struct Case {
        std::size_t lines;  // of 100 bytes each, numbered
        bool dropped;
    };
    for (const Case c : {Case{100, false}, Case{20'000, true}}) {
        SCOPED_TRACE(c.lines);
        FILE* file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        const int saved = dup(STDERR_FILENO);
        dup2(fileno(file), STDERR_FILENO);
        {
            StderrCapture capture;
            ASSERT_TRUE(capture.active());
            for (std::size_t i = 0; i < c.lines; ++i) {
                char line[101];
                std::snprintf(line, sizeof line, "%-99zu\n", i);
                say(line);
                if (i % 1000 == 0) capture.bound();
            }
            capture.bound();
        }
        dup2(saved, STDERR_FILENO);
        close(saved);
        std::string got(static_cast<std::size_t>(lseek(fileno(file), 0, SEEK_END)), '\0');
        ASSERT_EQ(pread(fileno(file), got.data(), got.size(), 0), static_cast<ssize_t>(got.size()));
        std::fclose(file);
        const std::size_t total = c.lines * 100;
        if (!c.dropped) {
            EXPECT_EQ(got.size(), total);
            continue;
        }
        const std::size_t head = got.find('\n') + 1;
        const std::size_t kept = got.size() - head;
        EXPECT_GE(kept, static_cast<std::size_t>(StderrCapture::kept_bytes));
        EXPECT_LE(kept, static_cast<std::size_t>(2 * StderrCapture::kept_bytes));
        EXPECT_EQ(got.substr(0, head), "dormak: [" + std::to_string(total - kept) +
                                           " earlier bytes of standard error dropped]\n");
        char last[101];
        std::snprintf(last, sizeof last, "%-99zu\n", c.lines - 1);
        EXPECT_EQ(got.substr(got.size() - 100), last);
    }
}

// Without a descriptor to spare, nothing is captured and standard error is
// left as it was (the game then starts no sound).
TEST(StderrCapture, WithoutDescriptorsLeavesStandardErrorAlone) {
    StderrToPipe err;
    rlimit was{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &was), 0);
    rlimit none = was;
    none.rlim_cur = 0;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
    bool active = true;
    {
        StderrCapture capture;
        active = capture.active();
        say("straight\n");
    }
    setrlimit(RLIMIT_NOFILE, &was);
    EXPECT_FALSE(active);
    EXPECT_EQ(err.take(), "straight\n");
}

// ---- the write that gives up ----

// The descriptors the last writes meet: a terminal, a pipe, a socket. Each
// is filled until it takes nothing more; the write then gives up within its
// limit, and the shared description stays blocking all the while, so a kill
// at any moment cannot leave the shell's terminal non-blocking.
struct Channel {
    const char* name;
    int writer = -1;
    int reader = -1;
};

Channel open_channel(const std::string& kind) {
    Channel c{kind == "pty" ? "pty" : kind == "pipe" ? "pipe" : "socket"};
    int fds[2] = {-1, -1};
    if (kind == "pipe" && pipe(fds) == 0) {
        c.reader = fds[0];
        c.writer = fds[1];
    } else if (kind == "socket" && socketpair(AF_UNIX, SOCK_STREAM, 0, fds) == 0) {
        c.reader = fds[0];
        c.writer = fds[1];
    } else if (kind == "pty") {
        c.reader = posix_openpt(O_RDWR | O_NOCTTY);
        if (c.reader >= 0 && grantpt(c.reader) == 0 && unlockpt(c.reader) == 0)
            c.writer = open(ptsname(c.reader), O_RDWR | O_NOCTTY);
        termios raw{};
        if (c.writer >= 0 && tcgetattr(c.writer, &raw) == 0) {
            cfmakeraw(&raw);
            tcsetattr(c.writer, TCSANOW, &raw);
        }
    }
    return c;
}

// Fills the channel through a description of its own, as a stuck terminal is:
// until it says it has no room, also a moment later (a terminal's buffers
// move on between its two sides on their own).
void fill(const Channel& c) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", c.writer);
    int own = open(path, O_WRONLY | O_NONBLOCK | O_NOCTTY);
    const bool socket = own < 0;
    if (socket) own = c.writer;
    const auto put = [&](std::size_t n) {
        const std::string chunk(n, 'x');
        return socket ? send(own, chunk.data(), n, MSG_DONTWAIT) : write(own, chunk.data(), n);
    };
    pollfd out{own, POLLOUT, 0};
    do {
        while (put(4096) > 0) {
        }
        while (put(1) > 0) {
        }
    } while (poll(&out, 1, 100) > 0);
    if (!socket) close(own);
}

void drain(const Channel& c) {
    char buf[4096];
    pollfd in{c.reader, POLLIN, 0};
    while (poll(&in, 1, 0) > 0 && (in.revents & POLLIN) != 0 &&
           read(c.reader, buf, sizeof buf) > 0) {
    }
}

TEST(WriteWithin, GivesUpOnADescriptorThatTakesNothingAndNeverMakesItNonBlocking) {
    for (const char* kind : {"pipe", "socket", "pty"}) {
        const Channel c = open_channel(kind);
        SCOPED_TRACE(c.name);
        ASSERT_GE(c.writer, 0);
        ASSERT_EQ(fcntl(c.writer, F_GETFL) & O_NONBLOCK, 0);
        fill(c);
        auto write = std::async(std::launch::async,
                                [&] { return write_within(c.writer, "\x1b[m", 3, 300); });
        bool ever_non_blocking = false;
        while (write.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
            ever_non_blocking |= (fcntl(c.writer, F_GETFL) & O_NONBLOCK) != 0;
        EXPECT_FALSE(write.get());
        EXPECT_FALSE(ever_non_blocking);
        // Drained, it takes everything.
        drain(c);
        EXPECT_TRUE(write_within(c.writer, "\x1b[m", 3, 0));
        char buf[16];
        EXPECT_EQ(read(c.reader, buf, sizeof buf), 3);
        EXPECT_EQ(fcntl(c.writer, F_GETFL) & O_NONBLOCK, 0);
        close(c.reader);
        close(c.writer);
    }
}

TEST(WriteWithin, WritesAFileWhole) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    const std::string text(100'000, 'y');
    EXPECT_TRUE(write_within(fileno(f), text.data(), text.size(), 0));
    EXPECT_EQ(lseek(fileno(f), 0, SEEK_END), static_cast<off_t>(text.size()));
    std::fclose(f);
}

}  // namespace
