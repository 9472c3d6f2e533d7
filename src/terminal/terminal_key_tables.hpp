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
// Ctrl-Up) leave the key as it is: the PC's keyboard sent the same codes.
inline constexpr FinalKey cursor_keys[] = {
    {'A', ext(scan::up)},     {'B', ext(scan::down)},      {'C', ext(scan::right)},
    {'D', ext(scan::left)},   {'H', ext(scan::home)},      {'F', ext(scan::end)},
    {'E', ext(scan::centre)},  // the keypad's 5
    {'G', ext(scan::centre)},  // the keypad's 5 (PuTTY)
    {'P', ext(scan::f1)},     {'Q', ext(scan::f2)},        {'R', ext(scan::f3)},
    {'S', ext(scan::f4)},     {'Z', ext(scan::shift_tab)},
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

// ESC [ number ~, with the numbers of xterm, rxvt and the Linux console.
inline constexpr NumberKey tilde_keys[] = {
    {1, scan::home},                                            // Linux console
    {2, scan::insert},  {3, scan::del},       {4, scan::end},   // Linux console
    {5, scan::page_up}, {6, scan::page_down}, {7, scan::home},  // rxvt
    {8, scan::end},                                             // rxvt
    {11, scan::f1},     {12, scan::f2},       {13, scan::f3},  {14, scan::f4},
    {15, scan::f5},     {17, scan::f6},       {18, scan::f7},  {19, scan::f8},
    {20, scan::f9},     {21, scan::f10},      {23, scan::f11}, {24, scan::f12},
};

// The Linux console's F1-F5: ESC [ [ A to ESC [ [ E.
inline constexpr FinalKey linux_function_keys[] = {
    {'A', ext(scan::f1)}, {'B', ext(scan::f2)}, {'C', ext(scan::f3)},
    {'D', ext(scan::f4)}, {'E', ext(scan::f5)},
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

// What a bracketed paste ends with.
inline constexpr std::string_view paste_end = "\x1b[201~";
inline constexpr int paste_start_number = 200;

}  // namespace dormak::key_tables
