// The keys on their way from the terminal to the game: the bytes read from
// the terminal, decoded into PC key bytes as they come, and the keys typed
// ahead, waiting for the game's next read. An Esc (and what else may still
// grow into a longer key) waits a little for the rest; after that it is taken
// as it stands.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "terminal/terminal_keys.hpp"

namespace dormak {

class KeyInput {
  public:
    // How long an Esc waits for the rest of a sequence before it counts as
    // Esc: long enough for a key's bytes split by a slow link (vim waits as
    // long), short enough that Esc itself feels immediate.
    static constexpr std::int64_t escape_wait_ns = 100'000'000;
    // Keys typed ahead beyond this are dropped, as a full keyboard buffer did.
    static constexpr std::size_t typed_ahead_max = 256;

    // Bytes read from the terminal at monotonic time now_ns.
    void feed(std::string_view bytes, std::int64_t now_ns);
    // Nanoseconds until what waits for the rest of a key is taken as it
    // stands; -1 when nothing waits.
    std::int64_t wait_left_ns(std::int64_t now_ns) const;
    // Takes what waits as it stands once its wait has run out.
    void expire(std::int64_t now_ns);
    // Forgets a key or sequence not yet complete (the game was frozen meanwhile).
    void drop_pending() { decoder_.reset(); }

    bool has_key() const { return !keys_.empty(); }
    // The next key byte; has_key() must be true.
    std::uint8_t pop();

  private:
    void take(const KeyDecoder::Keys& keys);

    KeyDecoder decoder_;
    std::int64_t last_byte_at_ = 0;
    std::deque<std::uint8_t> keys_;
};

}  // namespace dormak
