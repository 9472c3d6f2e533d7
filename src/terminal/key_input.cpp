#include "terminal/key_input.hpp"

#include "terminal/terminal_keys.hpp"

namespace dormak {

void KeyInput::feed(std::string_view bytes, std::int64_t now_ns) {
    pending_.append(bytes);
    pending_at_ = now_ns;
    decode(true);
}

std::int64_t KeyInput::wait_left_ns(std::int64_t now_ns) const {
    if (pending_.empty()) return -1;
    const std::int64_t left = pending_at_ + escape_wait_ns - now_ns;
    return left > 0 ? left : 0;
}

void KeyInput::expire(std::int64_t now_ns) {
    if (!pending_.empty() && now_ns - pending_at_ >= escape_wait_ns) decode(false);
}

std::uint8_t KeyInput::pop() {
    const std::uint8_t k = keys_.front();
    keys_.pop_front();
    return k;
}

void KeyInput::decode(bool more_may_follow) {
    std::size_t at = 0;
    while (at < pending_.size()) {
        const DecodedKey d =
            decode_terminal_key(std::string_view(pending_).substr(at), more_may_follow);
        if (d.used == 0) break;
        at += d.used;
        if (keys_.size() + d.key.count > typed_ahead_max) continue;
        for (int i = 0; i < d.key.count; ++i) keys_.push_back(d.key.bytes[i]);
    }
    pending_.erase(0, at);
}

}  // namespace dormak
