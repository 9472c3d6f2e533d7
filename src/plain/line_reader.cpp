#include "plain/line_reader.hpp"

#include "console/code_page.hpp"

namespace dormak {

void LineReader::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        const std::size_t room = kept_bytes - partial_.size();
        partial_.append(piece.substr(0, room));
        if (piece.size() > room) cut_ = true;
        if (end == std::string_view::npos) break;
        take_line();
        bytes.remove_prefix(end + 1);
    }
}

void LineReader::end() {
    if (!partial_.empty()) take_line();
    partial_.clear();
    cut_ = false;
}

std::uint8_t LineReader::pop() {
    const std::uint8_t k = keys_.front();
    keys_.pop_front();
    return k;
}

void LineReader::take_line() {
    std::string_view line = partial_;
    // A file written with CR LF line ends has the same lines.
    if (!cut_ && line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) {
        keys_.push_back(enter);
    } else {
        std::size_t taken = 0;
        for (std::size_t i = 0; i < line.size() && taken < line_keys; ++taken) {
            const char32_t c = decode_utf8(line, i);
            // ASCII, control characters (Tab, Esc) included, is its own
            // byte, but for the number row's '+'; any other character is the
            // digit of its number-row key, or the byte a key typing it gives
            // the game.
            int byte = number_row_digit(c, number_row_plus_);
            if (byte == 0) byte = c > 0 && c < 0x80 ? static_cast<int>(c) : typed_character_byte(c);
            keys_.push_back(static_cast<std::uint8_t>(byte));
        }
    }
    partial_.clear();
    cut_ = false;
}

}  // namespace dormak
