// The one way both terminal machines (the full screen and plain lines) wait:
// for input on standard input, a signal, or the end of a pause, without
// using the processor meanwhile.
#pragma once

#include <poll.h>
#include <signal.h>

#include <cstdint>

namespace dormak {

enum class Wake { Timeout, Input, Signal };

class Sleeper {
  public:
    using Poll = int (*)(pollfd*, nfds_t, const timespec*, const sigset_t*);
    // After a failed wait the sleeper waits this long (or less, for a
    // shorter timeout) before it lets the caller try again, so a wait that
    // keeps failing costs no more than a few wake-ups a second.
    static constexpr std::int64_t retry_ns = 100'000'000;

    // `poll`: ppoll, or a stand-in.
    explicit Sleeper(Poll poll = ::ppoll) : poll_(poll) {}

    // Sleeps until `fd` has input (no fd when negative), a signal arrives or
    // `timeout_ns` has passed (never when negative). While it sleeps the
    // signal mask is `mask` (when given), so signals blocked the rest of the
    // time are taken here and only here.
    Wake wait(int fd, std::int64_t timeout_ns, const sigset_t* mask) const;

    // A terminal that hangs up (its window closed) shows the end of input at
    // once, and its SIGHUP comes a moment later: from the kernel, or from the
    // shell passing it on to its jobs. After the end of input a machine
    // sleeps this long for signals alone, so that a hang-up ends the game as
    // a hang-up.
    static constexpr std::int64_t hangup_grace_ns = 300'000'000;
    void wait_for_hangup(const sigset_t* mask) const;

  private:
    Poll poll_;
};

}  // namespace dormak
