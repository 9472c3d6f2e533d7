#include "terminal/key_input.hpp"

#include <cstddef>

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
    const PcKey& key = keys_.front();
    const std::uint8_t b = key.bytes[front_read_++];
    if (front_read_ == key.count) {
        keys_.pop_front();
        front_read_ = 0;
    }
    return b;
}

void KeyInput::take(const KeyDecoder::Keys& keys) {
    for (int k = 0; k < keys.count; ++k) {
        // A key whose first byte the game has read has left the PC's buffer:
        // its scan code waits apart, for the very next read.
        const std::size_t in_buffer = keys_.size() - (front_read_ > 0 ? 1 : 0);
        // Beyond the buffer a key is dropped whole, without a sound.
        if (in_buffer >= typed_ahead_keys) continue;
        keys_.push_back(keys.key[k]);
    }
}

}  // namespace dormak
