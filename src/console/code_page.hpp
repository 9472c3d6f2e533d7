// The Kamenický code page (the Czech and Slovak PC code page): every byte the
// game stores and writes to its screen is one of these, exactly as the video
// memory of the PC held it. Only the terminal turns bytes into Unicode.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dormak {

// Unicode for each of the 256 bytes. 0x01-0x1F and 0x7F are the PC's glyphs
// (smileys, card suits, arrows ...), because the screen shows every byte as a
// character; 0x00 shows as a blank cell, as it did on the PC.
inline constexpr std::array<char32_t, 256> kamenicky_to_unicode = [] {
    std::array<char32_t, 256> t{};
    constexpr char32_t low[32] = {
        U' ',      U'\u263A', U'\u263B', U'\u2665', U'\u2666', U'\u2663', U'\u2660', U'\u2022',
        U'\u25D8', U'\u25CB', U'\u25D9', U'\u2642', U'\u2640', U'\u266A', U'\u266B', U'\u263C',
        U'\u25BA', U'\u25C4', U'\u2195', U'\u203C', U'\u00B6', U'\u00A7', U'\u25AC', U'\u21A8',
        U'\u2191', U'\u2193', U'\u2192', U'\u2190', U'\u221F', U'\u2194', U'\u25B2', U'\u25BC'};
    for (int i = 0; i < 32; ++i) t[i] = low[i];
    for (int i = 32; i < 127; ++i) t[i] = char32_t(i);
    t[127] = U'\u2302';
    constexpr char32_t high[128] = {
        // 0x80
        U'Č', U'ü', U'é', U'ď', U'ä', U'Ď', U'Ť', U'č', U'ě', U'Ě', U'Ĺ', U'Í', U'ľ', U'ĺ', U'Ä',
        U'Á',
        // 0x90
        U'É', U'ž', U'Ž', U'ô', U'ö', U'Ó', U'ů', U'Ú', U'ý', U'Ö', U'Ü', U'Š', U'Ľ', U'Ý', U'Ř',
        U'ť',
        // 0xA0
        U'á', U'í', U'ó', U'ú', U'ň', U'Ň', U'Ů', U'Ô', U'š', U'ř', U'ŕ', U'Ŕ', U'¼', U'§', U'«',
        U'»',
        // 0xB0: shades and box drawing, as on every PC code page
        U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛',
        U'┐', U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═',
        U'╬', U'╧', U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄',
        U'▌', U'▐', U'▀',
        // 0xE0: Greek and mathematics
        U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε',
        U'∩', U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²',
        U'■', U'\u00A0'};
    for (int i = 0; i < 128; ++i) t[128 + i] = high[i];
    return t;
}();

// The byte for a Unicode character, or -1 when the code page has none. Space
// maps to 0x20 (never to 0x00), and no-break space to 0xFF. The section sign
// is both a letter of the code page (0xAD) and a control glyph (0x15): text
// gets the letter.
constexpr int unicode_to_kamenicky(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return int(c);
    for (int i = 0x80; i < 256; ++i)
        if (kamenicky_to_unicode[i] == c) return i;
    for (int i = 1; i < 0x20; ++i)
        if (kamenicky_to_unicode[i] == c) return i;
    if (c == kamenicky_to_unicode[0x7F]) return 0x7F;
    return -1;
}

// Decodes one UTF-8 sequence starting at s[i]; advances i. Returns U+FFFD for a
// malformed sequence (and advances by one byte), never reads past the end.
constexpr char32_t decode_utf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    int extra = 0;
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
    for (int k = 1; k <= extra; ++k) {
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
