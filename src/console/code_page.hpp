// The Kamenický code page (the Czech and Slovak PC code page): every byte the
// game stores and writes to its screen is one of these, exactly as the video
// memory of the PC held it. Only the terminal turns bytes into Unicode.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dormak {

// Unicode for each of the 256 bytes, sixteen to a row below. 0x01-0x1F and
// 0x7F are the PC's glyphs (smileys, card suits, arrows ...), because the
// screen shows every byte as a character; 0x00 shows as a blank cell, as it
// did on the PC (written \u0020 below, as the no-break space of 0xFF is
// written \u00A0, so that neither hides in its row).
inline constexpr std::array<char32_t, 256> kamenicky_to_unicode = [] {
    std::array<char32_t, 256> t{};
    // clang-format off
    constexpr char32_t low[] =
        U"\u0020☺☻♥♦♣♠•◘○◙♂♀♪♫☼"  // 0x00
        U"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"  // 0x10
        ;
    // clang-format on
    static_assert(std::size(low) == 32 + 1);
    for (std::size_t i = 0; i < 32; ++i) t[i] = low[i];
    for (std::size_t i = 32; i < 127; ++i) t[i] = char32_t(i);
    t[127] = U'\u2302';
    // 0x80-0xAF the Czech and Slovak letters and four signs; 0xB0-0xDF
    // shades and box drawing, and 0xE0-0xFE Greek and mathematics, as on
    // every PC code page; 0xFF the no-break space.
    // clang-format off
    constexpr char32_t high[] =
        U"ČüéďäĎŤčěĚĹÍľĺÄÁ"  // 0x80
        U"ÉžŽôöÓůÚýÖÜŠĽÝŘť"  // 0x90
        U"áíóúňŇŮÔšřŕŔ¼§«»"  // 0xA0
        U"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"  // 0xB0
        U"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"  // 0xC0
        U"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"  // 0xD0
        U"αßΓπΣσµτΦΘΩδ∞φε∩"  // 0xE0
        U"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"  // 0xF0
        ;
    // clang-format on
    static_assert(std::size(high) == 128 + 1);
    for (std::size_t i = 0; i < 128; ++i) t[128 + i] = high[i];
    return t;
}();

// The byte for a Unicode character, or -1 when the code page has none. Space
// maps to 0x20 (never to 0x00), and no-break space to 0xFF. The section sign
// is both a letter of the code page (0xAD) and a control glyph (0x15): text
// gets the letter.
constexpr int unicode_to_kamenicky(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return int(c);
    for (std::size_t i = 0x80; i < 256; ++i)
        if (kamenicky_to_unicode[i] == c) return static_cast<int>(i);
    for (std::size_t i = 1; i < 0x20; ++i)
        if (kamenicky_to_unicode[i] == c) return static_cast<int>(i);
    if (c == kamenicky_to_unicode[0x7F]) return 0x7F;
    return -1;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Returns U+FFFD for a
// malformed sequence (and advances by one byte), never reads past the end.
constexpr char32_t decode_utf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t extra = 0;
    char32_t c = 0;
    if (b0 < 0x80) {
        ++i;
        return b0;
    } else if ((b0 & 0xE0) == 0xC0) {
        extra = 1;
        c = b0 & 0x1F;
    } else if ((b0 & 0xF0) == 0xE0) {
        extra = 2;
        c = b0 & 0x0F;
    } else if ((b0 & 0xF8) == 0xF0) {
        extra = 3;
        c = b0 & 0x07;
    } else {
        ++i;
        return U'\uFFFD';
    }
    if (i + extra >= s.size()) {
        ++i;
        return U'\uFFFD';
    }
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) {
            ++i;
            return U'\uFFFD';
        }
        c = (c << 6) | (b & 0x3F);
    }
    i += extra + 1;
    return c;
}

// UTF-8 text to Kamenický bytes; a character without a byte becomes '?'.
std::string to_kamenicky(std::string_view utf8);
// Appends the UTF-8 form of one code point.
void append_utf8(std::string& out, char32_t c);
// A readable ASCII stand-in for a byte, for terminals without UTF-8
// ("č" becomes "c", box lines become "+", "-" and "|").
char kamenicky_to_ascii(std::uint8_t byte);

}  // namespace dormak
