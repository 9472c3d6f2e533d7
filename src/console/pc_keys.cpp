/*
 * Maps typed characters to PC key codes, code page bytes or number-row digits, and judges from the
 * locale whether key 1 types '+'; the functions keep no state between calls.
 */
#include "console/pc_keys.hpp"

#include <initializer_list>
#include <string_view>

#include "console/code_page.hpp"

namespace dormak {

std::uint8_t alt_scan_code(std::uint8_t ch) {
    // The PC's keyboard rows: Q to P, A to L, Z to M.
    static constexpr char rows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
    if (ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') {
        // The index is the distance from Q's code, 0x10, and the NULs hold the places between the
        // rows: A at index 14 gives 0x1E, Z at 28 gives 0x2C.
        for (std::size_t i = 0; i < sizeof rows - 1; ++i)
            if (rows[i] == static_cast<char>(ch)) return static_cast<std::uint8_t>(0x10 + i);
        return 0;
    }
    if (ch >= '1' && ch <= '9') return static_cast<std::uint8_t>(0x78 + (ch - '1'));
    if (ch == '0') return 0x81;
    if (ch == '-') return 0x82;
    if (ch == '=') return 0x83;
    return 0;
}

int typed_character_byte(char32_t c) {
    const int b = unicode_to_kamenicky(c);
    // The lower bound catches both the -1 of a missing character and the glyphs below 0x20; 0x7F
    // needs its own test.
    return b >= 0x20 && b != 0x7F ? b : '?';
}

char number_row_digit(char32_t c, bool plus_too) {
    struct RowKey {
        char32_t small, capital;
        char digit;
    };
    // The keys 1 to 0 without Shift, Slovak and Czech.
    static constexpr RowKey row[] = {
        {U'ľ', U'Ľ', '2'}, {U'ě', U'Ě', '2'}, {U'š', U'Š', '3'}, {U'č', U'Č', '4'},
        {U'ť', U'Ť', '5'}, {U'ř', U'Ř', '5'}, {U'ž', U'Ž', '6'}, {U'ý', U'Ý', '7'},
        {U'á', U'Á', '8'}, {U'í', U'Í', '9'}, {U'é', U'É', '0'},
    };
    if (c == U'+') return plus_too ? '1' : 0;
    for (const RowKey& k : row)
        if (c == k.small || c == k.capital) return k.digit;
    return 0;
}

bool number_row_types_plus(const char* lc_all, const char* lc_ctype, const char* lang) {
    for (const char* v : {lc_all, lc_ctype, lang}) {
        if (v == nullptr || *v == '\0') continue;
        // The first name set decides alone: LC_ALL en_US with LANG sk_SK gives false.
        const std::string_view name = v;
        return name.starts_with("sk_") || name.starts_with("cs_");
    }
    return false;
}

}  // namespace dormak
