// The terminal machine's one way to wait: for a key on the terminal, a
// signal, or the end of a pause, without using the processor meanwhile.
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

  private:
    Poll poll_;
};

}  // namespace dormak
