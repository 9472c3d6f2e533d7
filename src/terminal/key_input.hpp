// The keys on their way from the terminal to the game: the bytes read from
// the terminal, decoded into PC key bytes as they come, and the keys typed
// ahead, waiting for the game's next read. An Esc and the start of a sequence
// wait a little for the rest; after that they are taken as they stand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace dormak {

class KeyInput {
  public:
    // How long an Esc waits for the rest of a sequence before it counts as Esc.
    static constexpr std::int64_t escape_wait_ns = 30'000'000;
    // Keys typed ahead beyond this are dropped, as a full keyboard buffer did.
    static constexpr std::size_t typed_ahead_max = 256;

    // Bytes read from the terminal at monotonic time now_ns.
    void feed(std::string_view bytes, std::int64_t now_ns);
    // Nanoseconds until a sequence still incomplete is taken as it stands;
    // -1 when nothing waits.
    std::int64_t wait_left_ns(std::int64_t now_ns) const;
    // Takes an incomplete sequence as it stands once its wait has run out.
    void expire(std::int64_t now_ns);
    // Forgets an incomplete sequence (the game was frozen meanwhile).
    void drop_pending() { pending_.clear(); }

    bool has_key() const { return !keys_.empty(); }
    // The next key byte; has_key() must be true.
    std::uint8_t pop();

  private:
    void decode(bool more_may_follow);

    std::string pending_;
    std::int64_t pending_at_ = 0;
    std::deque<std::uint8_t> keys_;
};

}  // namespace dormak
