// The terminal's keyboard turned into the PC's: what a terminal sends for a
// key (a byte, a UTF-8 character, an escape sequence) becomes the byte or
// bytes the PC's keyboard would have given for it. Pure functions, so every
// sequence can be checked in a table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dormak {

// PC scan codes of the keys that have no character.
namespace scan {
inline constexpr std::uint8_t ctrl_at = 0x03;  // Ctrl-@ (Ctrl-Space): NUL, then 3
inline constexpr std::uint8_t shift_tab = 0x0F;
inline constexpr std::uint8_t f1 = 0x3B;  // F1-F10 are 0x3B-0x44
inline constexpr std::uint8_t f11 = 0x85;
inline constexpr std::uint8_t f12 = 0x86;
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t page_up = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t centre = 0x4C;  // the keypad's 5 without Num Lock
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t page_down = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
}  // namespace scan

// One key as the PC's keyboard gave it: a character key is one byte; a key
// without a character is 0 followed by its scan code.
struct PcKey {
    std::uint8_t bytes[2]{};
    std::uint8_t count = 0;

    static constexpr PcKey character(std::uint8_t b) { return PcKey{{b, 0}, 1}; }
    static constexpr PcKey extended(std::uint8_t scan_code) { return PcKey{{0, scan_code}, 2}; }
    bool operator==(const PcKey&) const = default;
};

struct DecodedKey {
    // Bytes of input taken; 0 when the input so far is only the beginning
    // of a key and more bytes are on their way.
    std::size_t used = 0;
    PcKey key;
};

// The key at the start of `in` (which must not be empty). While
// `more_may_follow`, an input that may still grow into a longer key (a lone
// Esc, half an escape sequence, half a UTF-8 character) asks for more by
// returning used == 0. Without it, every input decodes to some key: a lone
// Esc is Esc, an unknown or cut escape sequence is swallowed whole and reads
// as Esc (so its digits never pass for an answer), and a byte that is not
// UTF-8 reads as '?'.
DecodedKey decode_terminal_key(std::string_view in, bool more_may_follow);

// A whole input, all of it there, as the PC bytes it gives.
std::string decode_terminal_input(std::string_view in);

// The Alt scan code of a letter or digit, or 0 for any other byte.
std::uint8_t alt_scan_code(std::uint8_t ch);

}  // namespace dormak
