// What the terminal sends for the keys the game knows, as data: the key
// tables of the decoder (terminal_keys.cpp), one key a line, and ECMA-48's
// classes of the bytes of a control sequence.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "terminal/terminal_keys.hpp"

namespace dormak::key_tables {

inline constexpr std::uint8_t esc = 0x1B;
inline constexpr std::uint8_t bel = 0x07;
inline constexpr std::uint8_t can = 0x18;
inline constexpr std::uint8_t sub = 0x1A;
// rxvt's final of a key with Shift, ESC [ number $ (an intermediate byte to
// ECMA-48).
inline constexpr std::uint8_t rxvt_shift = '$';
inline constexpr PcKey esc_key = PcKey::character(esc);
inline constexpr PcKey bad_character = PcKey::character('?');

constexpr PcKey ext(std::uint8_t scan_code) {
    return PcKey::extended(scan_code);
}
constexpr PcKey chr(std::uint8_t b) {
    return PcKey::character(b);
}

struct FinalKey {
    char final;
    PcKey key;
};

// clang-format off: the key tables, one key a line.

// ESC [ final and ESC O final. Modifiers (xterm's ESC [ 1 ; 5 A for
// Ctrl-Up) leave a cursor key as it is.
inline constexpr FinalKey cursor_keys[] = {
    {'A', ext(scan::up)},        {'B', ext(scan::down)}, {'C', ext(scan::right)},
    {'D', ext(scan::left)},      {'H', ext(scan::home)}, {'F', ext(scan::end)},
    {'E', ext(scan::centre)},  // the keypad's 5
    {'G', ext(scan::centre)},  // the keypad's 5 (PuTTY)
    {'Z', ext(scan::shift_tab)},
};

// Function keys: F1-F4 as ESC O final or ESC [ final, every one as ESC [
// number ~ (xterm, rxvt and the Linux console agree on these numbers). With
// Shift, Ctrl or Alt, xterm adds a parameter (ESC [ 1 ; 2 P is Shift-F1,
// ESC [ 15 ; 5 ~ Ctrl-F5), and the PC had a code for each.
struct FunctionKey {
    int final_or_number;
    int n;  // F1-F12
};
inline constexpr FunctionKey function_finals[] = {{'P', 1}, {'Q', 2}, {'R', 3}, {'S', 4}};
inline constexpr FunctionKey function_numbers[] = {
    {11, 1}, {12, 2}, {13, 3}, {14, 4},  {15, 5},  {17, 6},
    {18, 7}, {19, 8}, {20, 9}, {21, 10}, {23, 11}, {24, 12},
};

// ESC O final alone: the numeric keypad in application mode.
inline constexpr FinalKey keypad_keys[] = {
    {'p', chr('0')}, {'q', chr('1')}, {'r', chr('2')}, {'s', chr('3')},
    {'t', chr('4')}, {'u', chr('5')}, {'v', chr('6')}, {'w', chr('7')},
    {'x', chr('8')}, {'y', chr('9')}, {'M', chr(13)},  // Enter
    {'j', chr('*')}, {'k', chr('+')}, {'l', chr(',')}, {'m', chr('-')},
    {'n', chr('.')}, {'o', chr('/')}, {'X', chr('=')},
};

struct NumberKey {
    int number;
    std::uint8_t scan;
};

// ESC [ number ~ for the other keys, with the numbers of xterm, rxvt and
// the Linux console.
inline constexpr NumberKey tilde_keys[] = {
    {1, scan::home},                                            // Linux console
    {2, scan::insert},  {3, scan::del},       {4, scan::end},   // Linux console
    {5, scan::page_up}, {6, scan::page_down}, {7, scan::home},  // rxvt
    {8, scan::end},                                             // rxvt
};

// The modifier of xterm's second parameter: 1 plus Shift 1, Alt 2, Ctrl 4
// (and Meta 8, which the PC did not have).
constexpr Modifier xterm_modifier(int parameter) {
    const int bits = parameter > 1 ? parameter - 1 : 0;
    return held_modifier(bits & 1, bits & 4, bits & 2);
}

// The modifier of rxvt's finals in place of the ~: $ Shift, ^ Ctrl, @ Ctrl
// and Shift.
constexpr Modifier rxvt_modifier(std::uint8_t final) {
    return final == rxvt_shift ? Modifier::shift
           : final == '^'      ? Modifier::ctrl
           : final == '@'      ? held_modifier(true, true, false)
                               : Modifier::none;
}

// The 8-bit controls that begin a sequence, each the same as ESC and its
// 7-bit form (ECMA-48: the control 0x80 + n is ESC and 0x40 + n): CSI, SS3,
// OSC, DCS, SOS, PM, APC. A terminal sends them as bytes (xterm with 8-bit
// controls in a C locale) or as UTF-8 characters (in a UTF-8 locale).
inline constexpr std::uint8_t c1_introducers[] = {0x9B, 0x8F, 0x9D, 0x90, 0x98, 0x9E, 0x9F};
inline constexpr std::uint8_t c1_string_terminator = 0x9C;  // ST, the 8-bit ESC \ string end

constexpr bool is_c1_introducer(char32_t c) {
    for (const std::uint8_t i : c1_introducers)
        if (c == i) return true;
    return false;
}
constexpr std::uint8_t seven_bit_form(char32_t c1) {
    return static_cast<std::uint8_t>(c1 - 0x40);
}

// The cursor and editing keys of terminfo: the name of the key alone and of
// the key with Shift (empty where terminfo has none; the other modifiers
// add a digit to it).
struct TerminfoKey {
    const char* plain;
    const char* shifted;
    std::uint8_t scan;
};
inline constexpr TerminfoKey terminfo_cursor_keys[] = {
    {"kcuu1", "kUP", scan::up},       {"kcud1", "kDN", scan::down},  {"kcub1", "kLFT", scan::left},
    {"kcuf1", "kRIT", scan::right},   {"khome", "kHOM", scan::home}, {"kend", "kEND", scan::end},
    {"kich1", "kIC", scan::insert},   {"kdch1", "kDC", scan::del},   {"kpp", "kPRV", scan::page_up},
    {"knp", "kNXT", scan::page_down}, {"kb2", "", scan::centre},     {"kcbt", "", scan::shift_tab},
};

// The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
inline constexpr FinalKey linux_function_keys[] = {
    {'A', ext(function_key_scan(1, Modifier::none))},
    {'B', ext(function_key_scan(2, Modifier::none))},
    {'C', ext(function_key_scan(3, Modifier::none))},
    {'D', ext(function_key_scan(4, Modifier::none))},
    {'E', ext(function_key_scan(5, Modifier::none))},
};

// clang-format on

template <std::size_t N>
constexpr bool find_key(const FinalKey (&table)[N], std::uint8_t final, PcKey& key) {
    for (const FinalKey& k : table)
        if (static_cast<std::uint8_t>(k.final) == final) {
            key = k.key;
            return true;
        }
    return false;
}

template <std::size_t N>
constexpr int function_key(const FunctionKey (&table)[N], int final_or_number) {
    for (const FunctionKey& f : table)
        if (f.final_or_number == final_or_number) return f.n;
    return 0;
}

// ECMA-48's classes of the bytes in a control sequence.
constexpr bool is_parameter(std::uint8_t b) {
    return b >= 0x30 && b <= 0x3F;
}
constexpr bool is_intermediate(std::uint8_t b) {
    return b >= 0x20 && b <= 0x2F;
}
constexpr bool is_final(std::uint8_t b) {
    return b >= 0x40 && b <= 0x7E;
}
constexpr bool is_string_introducer(std::uint8_t b) {
    return b == 'P' || b == ']' || b == 'X' || b == '^' || b == '_';
}

// What a bracketed paste ends with: CSI 201 ~, its CSI in any of its forms.
inline constexpr std::string_view paste_ends[] = {"\x1b[201~",
                                                  "\x9b"
                                                  "201~",
                                                  "\xc2\x9b"
                                                  "201~"};
inline constexpr std::size_t paste_end_longest = [] {
    std::size_t n = 0;
    for (const std::string_view end : paste_ends)
        if (end.size() > n) n = end.size();
    return n;
}();
inline constexpr int paste_start_number = 200;

}  // namespace dormak::key_tables
