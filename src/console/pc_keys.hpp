// The PC's keyboard as the game reads it, the one place these facts are kept:
// the scan codes of the keys without a character, the codes of the function
// keys with Shift, Ctrl and Alt, the Alt codes of letters and digits, the
// size of the keyboard buffer, the byte a typed character gives, and the
// Slovak and Czech number rows. The terminal's decoder and the page's keys
// both take them from here, so a key gives the same bytes in either.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dormak {

// PC scan codes of the keys that have no character: such a key reads as 0,
// then its scan code.
namespace scan {
inline constexpr std::uint8_t ctrl_at = 0x03;  // Ctrl-@ (Ctrl-Space): NUL, then 3
inline constexpr std::uint8_t shift_tab = 0x0F;
// Where the function keys' codes start: F1-F10 are 0x3B-0x44, F11 and F12
// 0x85 and 0x86; function_key_scan gives each one, with its modifiers.
inline constexpr std::uint8_t f1 = 0x3B;
inline constexpr std::uint8_t f11 = 0x85;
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

// The keys without a character by the names the browser gives them (the
// names of the W3C's UI Events), so the page needs no list of its own.
struct NamedKey {
    const char* name;
    std::uint8_t scan;
};
inline constexpr NamedKey named_keys[] = {
    {"Home", scan::home},      {"ArrowUp", scan::up},     {"PageUp", scan::page_up},
    {"ArrowLeft", scan::left}, {"Clear", scan::centre},   {"ArrowRight", scan::right},
    {"End", scan::end},        {"ArrowDown", scan::down}, {"PageDown", scan::page_down},
    {"Insert", scan::insert},  {"Delete", scan::del},
};

// Which of Shift, Ctrl and Alt is held with a function key.
enum class Modifier : std::uint8_t { none, shift, ctrl, alt };

// With more than one held, the PC gave the code of the strongest: Alt, then
// Ctrl, then Shift.
constexpr Modifier held_modifier(bool shift, bool ctrl, bool alt) {
    return alt ? Modifier::alt : ctrl ? Modifier::ctrl : shift ? Modifier::shift : Modifier::none;
}

// The scan code of F1-F12 (n) with a modifier, as the PC's BIOS gave them:
// F1-F10 0x3B-0x44, Shift-F1-F10 0x54-0x5D, Ctrl 0x5E-0x67, Alt 0x68-0x71;
// F11 and F12 0x85/0x86, with Shift 0x87/0x88, Ctrl 0x89/0x8A, Alt
// 0x8B/0x8C. 0 for any other n.
constexpr std::uint8_t function_key_scan(int n, Modifier m) {
    if (n < 1 || n > 12) return 0;
    const int i = static_cast<int>(m);
    if (n <= 10)
        return static_cast<std::uint8_t>((i == 0 ? scan::f1 : 0x54 + 10 * (i - 1)) + n - 1);
    return static_cast<std::uint8_t>(scan::f11 + 2 * i + n - 11);
}

// The Alt scan code of the key that types ch (a letter in either case, a
// digit, '-' or '='), by the key's place on the PC's keyboard; 0 for any
// other byte.
std::uint8_t alt_scan_code(std::uint8_t ch);

// The PC's keyboard buffer held fifteen keys typed ahead; a key without a
// character is one key there, though the game reads it as two bytes. What
// comes beyond is dropped, without the PC's beep, which here would only
// sound like the game complaining.
inline constexpr std::size_t typed_ahead_keys = 15;

// The byte a typed character gives the game: its byte in the code page, '?'
// for a character the code page lacks. A character the code page holds only
// as one of the PC's control glyphs (a smiley, a note, an arrow, the house)
// gives '?' too: no key of the PC typed it, and its byte would be a control
// key (the note is 13, which is Enter; the left arrow is 27, which is Esc),
// so the player pressing it gets a wrong key seen as a '?', not a hidden
// Enter or Esc, nor a key that seems to do nothing.
int typed_character_byte(char32_t c);

// The digit of the key that types c in the Slovak or Czech number row
// (without Shift: + ľ š č ť ž ý á í é, and Czech ě for ľ, ř for ť; with Caps
// Lock the same letters as capitals), or 0 for any other character. The game
// never asks for one of these letters: its answers are digits and the
// letters A, B and C. '+' counts only when plus_too is set, since a US
// keyboard types '+' too.
char number_row_digit(char32_t c, bool plus_too);

// Whether the player's keyboard is taken for a Slovak or Czech one, whose
// key 1 types '+': the locale, named by the first of LC_ALL, LC_CTYPE and
// LANG that is set and not empty (nullptr for one that is not set), as the
// C library reads them, is Slovak (sk_) or Czech (cs_).
bool number_row_types_plus(const char* lc_all, const char* lc_ctype, const char* lang);

}  // namespace dormak
