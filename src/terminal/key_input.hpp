// The keys on their way from the terminal to the game: the bytes read from
// the terminal, decoded into PC key bytes as they come, and the keys typed
// ahead, waiting for the game's next read. An Esc (and what else may still
// grow into a longer key) waits a while for the rest; after that it is taken
// as it stands.
#pragma once

#include <cstdint>
#include <deque>
#include <string_view>
#include <utility>

#include "terminal/terminal_keys.hpp"

namespace dormak {

class KeyInput {
  public:
    // How long an Esc waits for the rest of a sequence before it counts as
    // Esc. Esc is only ever a wrong key in this game, so a long wait costs
    // the player nothing, while a wait too short splits a key whose bytes a
    // slow link (ssh over a bad line) brings apart: F5 would become Esc and
    // the digits 1 and 5, and a digit answers. The same wait, counted from
    // the last byte, ends a sequence or string that stops arriving (Alt-[,
    // Alt-P): it is abandoned, and the keys typed after it count again.
    static constexpr std::int64_t escape_wait_ns = 500'000'000;

    // With the keys the terminal's terminfo entry describes.
    explicit KeyInput(KeyLocale locale = KeyLocale::of_environment(),
                      SequenceKeys terminal_keys = {})
        : decoder_(locale, std::move(terminal_keys)) {}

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
    // The keys typed ahead, at most the PC's keyboard buffer of them; the
    // first one's bytes already read.
    std::deque<PcKey> keys_;
    std::uint8_t front_read_ = 0;
};

}  // namespace dormak
