#include "terminal/key_input.hpp"

namespace dormak {

void KeyInput::feed(std::string_view bytes, std::int64_t now_ns) {
    for (const char b : bytes) take(decoder_.put(static_cast<std::uint8_t>(b)));
    if (!bytes.empty()) last_byte_at_ = now_ns;
}

std::int64_t KeyInput::wait_left_ns(std::int64_t now_ns) const {
    if (!decoder_.waiting()) return -1;
    const std::int64_t left = last_byte_at_ + escape_wait_ns - now_ns;
    return left > 0 ? left : 0;
}

void KeyInput::expire(std::int64_t now_ns) {
    if (decoder_.waiting() && now_ns - last_byte_at_ >= escape_wait_ns) take(decoder_.time_out());
}

std::uint8_t KeyInput::pop() {
    const std::uint8_t k = keys_.front();
    keys_.pop_front();
    return k;
}

void KeyInput::take(const KeyDecoder::Keys& keys) {
    for (int k = 0; k < keys.count; ++k) {
        const PcKey& key = keys.key[k];
        // A key goes in whole or not at all.
        if (keys_.size() + key.count > typed_ahead_max) continue;
        for (int i = 0; i < key.count; ++i) keys_.push_back(key.bytes[i]);
    }
}

}  // namespace dormak
