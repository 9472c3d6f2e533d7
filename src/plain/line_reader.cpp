#include "plain/line_reader.hpp"

#include "console/code_page.hpp"
#include "console/pc_keys.hpp"

namespace dormak {

void LineReader::feed(std::string_view bytes) {
    for (;;) {
        const std::size_t end = bytes.find('\n');
        if (end == std::string_view::npos) break;
        partial_.append(bytes.substr(0, end));
        take_line(partial_);
        partial_.clear();
        bytes.remove_prefix(end + 1);
    }
    partial_.append(bytes);
}

void LineReader::end() {
    if (!partial_.empty()) take_line(partial_);
    partial_.clear();
}

std::uint8_t LineReader::pop() {
    const std::uint8_t k = keys_.front();
    keys_.pop_front();
    return k;
}

void LineReader::take_line(std::string_view line) {
    // A file written with CR LF line ends has the same lines.
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) {
        keys_.push_back(enter);
        return;
    }
    for (std::size_t i = 0; i < line.size();) {
        const char32_t c = decode_utf8(line, i);
        // ASCII, control characters (Tab, Esc) included, is its own byte;
        // any other character the byte a key typing it gives the game.
        const int byte = c > 0 && c < 0x80 ? static_cast<int>(c) : typed_character_byte(c);
        keys_.push_back(static_cast<std::uint8_t>(byte));
    }
}

}  // namespace dormak
