// Writing on the way out, when the terminal may not be reading (a stuck
// link, a terminal that has stopped): the bytes go out as far as the terminal
// takes them within a time limit, and then the program goes on without them.
// Async-signal-safe.
#pragma once

#include <cstddef>

namespace dormak {

// Writes the `n` bytes to `fd`, giving up when they have not all gone out
// within `limit_ms` milliseconds; true when everything was written. The
// descriptor's blocking mode is never changed, not even for a moment: it is
// the shell's too.
bool write_within(int fd, const void* bytes, std::size_t n, int limit_ms);

}  // namespace dormak
