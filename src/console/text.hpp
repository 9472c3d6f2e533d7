// Screen texts. The story's sources are UTF-8; each literal is turned into
// Kamenický bytes while the game is compiled, so a letter the code page lacks,
// or a line too long for the screen, is a compile error, not a surprise on screen.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/code_page.hpp"

namespace dormak {

// A screen line is at most 81 characters: 80 fill a row, and an 81st space
// lands in column 1 of the next row (the double-spacing trick).
inline constexpr std::size_t max_line = 81;

// Not constexpr on purpose: reaching one of these while a literal is being
// converted stops the compiler with its name in the message.
void text_contains_a_letter_missing_from_the_code_page();
void text_longer_than_the_line_allows();

struct Text {
    std::array<std::uint8_t, max_line> bytes{};
    std::uint8_t size = 0;

    consteval Text(const char* utf8) : Text(utf8, max_line, 0) {}

    std::string_view view() const { return {reinterpret_cast<const char*>(bytes.data()), size}; }

    // At most `limit` characters, padded with spaces to `pad_to`.
    consteval Text(const char* utf8, std::size_t limit, std::size_t pad_to) {
        std::size_t len = 0;
        while (utf8[len] != '\0') ++len;
        const std::string_view s(utf8, len);
        std::size_t n = 0;
        for (std::size_t i = 0; i < s.size();) {
            const int b = unicode_to_kamenicky(decode_utf8(s, i));
            if (b < 0) text_contains_a_letter_missing_from_the_code_page();
            if (n >= limit) text_longer_than_the_line_allows();
            bytes[n++] = static_cast<std::uint8_t>(b);
        }
        while (n < pad_to) bytes[n++] = ' ';
        size = static_cast<std::uint8_t>(n);
    }
};

// A full-width line: padded with spaces to exactly 80 characters, so that the
// console wraps by itself and the end of line leaves the next row empty.
consteval Text Wide(const char* utf8) {
    return Text(utf8, 80, 80);
}

// A line padded to 81 characters, the last a space: it takes two rows too,
// the space sitting unseen in column 1 of the second.
consteval Text Wide81(const char* utf8) {
    return Text(utf8, 80, 81);
}

}  // namespace dormak
