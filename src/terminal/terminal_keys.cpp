#include "terminal/terminal_keys.hpp"

#include "console/code_page.hpp"

namespace dormak {

namespace {

constexpr std::uint8_t esc = 0x1B;
// Longer than any key a terminal sends: a sequence still open at this length
// is not waited on any longer but swallowed as one unknown key.
constexpr std::size_t longest_sequence = 32;

constexpr PcKey unknown_key = PcKey::character(esc);
constexpr PcKey bad_character = PcKey::character('?');

DecodedKey need_more() {
    return {};
}
DecodedKey key(std::size_t used, PcKey k) {
    return {used, k};
}

// The key at the end of "ESC [ params final" or "ESC O params final" (the
// modifier parameters of xterm, as in ESC [ 1 ; 5 A, leave the key as it is).
PcKey cursor_or_function_key(char final, bool ss3) {
    switch (final) {
        case 'A':
            return PcKey::extended(scan::up);
        case 'B':
            return PcKey::extended(scan::down);
        case 'C':
            return PcKey::extended(scan::right);
        case 'D':
            return PcKey::extended(scan::left);
        case 'H':
            return PcKey::extended(scan::home);
        case 'F':
            return PcKey::extended(scan::end);
        case 'E':
        case 'G':
            return PcKey::extended(scan::centre);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return PcKey::extended(static_cast<std::uint8_t>(scan::f1 + (final - 'P')));
        case 'Z':
            return PcKey::extended(scan::shift_tab);
        default:
            break;
    }
    if (!ss3) return unknown_key;
    // The numeric keypad in application mode.
    if (final >= 'p' && final <= 'y')
        return PcKey::character(static_cast<std::uint8_t>(final - 'p' + '0'));
    switch (final) {
        case 'M':
            return PcKey::character(13);
        case 'j':
            return PcKey::character('*');
        case 'k':
            return PcKey::character('+');
        case 'l':
            return PcKey::character(',');
        case 'm':
            return PcKey::character('-');
        case 'n':
            return PcKey::character('.');
        case 'o':
            return PcKey::character('/');
        case 'X':
            return PcKey::character('=');
        default:
            return unknown_key;
    }
}

// "ESC [ n ~" (with xterm's, rxvt's and the Linux console's numbers).
PcKey tilde_key(int n) {
    switch (n) {
        case 1:
        case 7:
            return PcKey::extended(scan::home);
        case 2:
            return PcKey::extended(scan::insert);
        case 3:
            return PcKey::extended(scan::del);
        case 4:
        case 8:
            return PcKey::extended(scan::end);
        case 5:
            return PcKey::extended(scan::page_up);
        case 6:
            return PcKey::extended(scan::page_down);
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return PcKey::extended(static_cast<std::uint8_t>(scan::f1 + (n - 11)));
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return PcKey::extended(static_cast<std::uint8_t>(scan::f1 + 5 + (n - 17)));
        case 23:
            return PcKey::extended(scan::f11);
        case 24:
            return PcKey::extended(scan::f12);
        default:
            return unknown_key;
    }
}

bool is_parameter(unsigned char b) {
    return b >= 0x30 && b <= 0x3F;
}
bool is_intermediate(unsigned char b) {
    return b >= 0x20 && b <= 0x2F;
}
bool is_final(unsigned char b) {
    return b >= 0x40 && b <= 0x7E;
}

// in starts with ESC and an introducer ('[' or 'O') at in[1].
DecodedKey decode_sequence(std::string_view in, bool more_may_follow) {
    const bool ss3 = in[1] == 'O';
    // The Linux console's F1-F5: ESC [ [ A ... ESC [ [ E.
    if (!ss3 && in.size() >= 3 && in[2] == '[') {
        if (in.size() == 3) return more_may_follow ? need_more() : key(3, unknown_key);
        const char f = in[3];
        if (f >= 'A' && f <= 'E')
            return key(4, PcKey::extended(static_cast<std::uint8_t>(scan::f1 + (f - 'A'))));
        return key(is_final(static_cast<unsigned char>(f)) ? 4 : 3, unknown_key);
    }
    std::size_t i = 2;
    bool plain_numbers = true;  // only digits and ';' among the parameters
    int first = -1;             // the first number, -1 when there is none
    while (i < in.size() && is_parameter(static_cast<unsigned char>(in[i]))) {
        const char c = in[i];
        if (c >= '0' && c <= '9') {
            if (first < 0) first = 0;
            if (first < 10000) first = first * 10 + (c - '0');
        } else if (c == ';') {
            if (first < 0) first = 1;
            // The rest are modifiers; the first number names the key.
            while (++i < in.size() && is_parameter(static_cast<unsigned char>(in[i]))) {
                const char d = in[i];
                if (!(d >= '0' && d <= '9') && d != ';') plain_numbers = false;
            }
            break;
        } else {
            plain_numbers = false;
        }
        ++i;
    }
    bool intermediates = false;
    while (i < in.size() && is_intermediate(static_cast<unsigned char>(in[i]))) {
        intermediates = true;
        ++i;
    }
    if (i >= in.size()) {
        if (more_may_follow && i < longest_sequence) return need_more();
        // Cut short: ESC O alone is Alt-O; anything longer is swallowed.
        if (ss3 && i == 2) return key(2, PcKey::extended(alt_scan_code('O')));
        return key(i, unknown_key);
    }
    const auto f = static_cast<unsigned char>(in[i]);
    // A byte that cannot end a sequence: the sequence so far is garbage;
    // the byte itself is left to be read as a key of its own.
    if (!is_final(f)) return key(i, unknown_key);
    if (!plain_numbers || intermediates) return key(i + 1, unknown_key);
    if (f == '~') return key(i + 1, ss3 ? unknown_key : tilde_key(first < 0 ? 1 : first));
    return key(i + 1, cursor_or_function_key(static_cast<char>(f), ss3));
}

DecodedKey decode_escape(std::string_view in, bool more_may_follow) {
    if (in.size() == 1) return more_may_follow ? need_more() : key(1, PcKey::character(esc));
    const auto b1 = static_cast<unsigned char>(in[1]);
    if (b1 == '[' || b1 == 'O') return decode_sequence(in, more_may_follow);
    // Alt with a letter or a digit arrives as Esc and the key.
    if (const std::uint8_t alt = alt_scan_code(b1)) return key(2, PcKey::extended(alt));
    // Esc itself, followed by some other key.
    return key(1, PcKey::character(esc));
}

// A character that does not start with ESC.
DecodedKey decode_character(std::string_view in, bool more_may_follow) {
    const auto b0 = static_cast<unsigned char>(in[0]);
    if (b0 == 0) return key(1, PcKey::extended(scan::ctrl_at));
    if (b0 == 0x7F) return key(1, PcKey::character(8));  // Backspace sends DEL
    if (b0 < 0x80) return key(1, PcKey::character(b0));
    std::size_t len = 0;
    char32_t least = 0;  // the smallest code point of that length (no overlong forms)
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        least = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        least = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        least = 0x10000;
    } else {
        return key(1, bad_character);
    }
    for (std::size_t k = 1; k < len; ++k) {
        if (k >= in.size()) return more_may_follow ? need_more() : key(1, bad_character);
        if ((static_cast<unsigned char>(in[k]) & 0xC0) != 0x80) return key(1, bad_character);
    }
    std::size_t at = 0;
    const char32_t c = decode_utf8(in.substr(0, len), at);
    if (at != len || c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
        return key(1, bad_character);
    const int byte = unicode_to_kamenicky(c);
    return key(len, byte > 0 ? PcKey::character(static_cast<std::uint8_t>(byte)) : bad_character);
}

}  // namespace

std::uint8_t alt_scan_code(std::uint8_t ch) {
    // The PC's keyboard rows: Q to P, A to L, Z to M.
    static constexpr char rows[] = "QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM";
    if (ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
    if (ch >= 'A' && ch <= 'Z') {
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

DecodedKey decode_terminal_key(std::string_view in, bool more_may_follow) {
    if (in.empty()) return need_more();
    if (static_cast<unsigned char>(in[0]) == esc) return decode_escape(in, more_may_follow);
    return decode_character(in, more_may_follow);
}

std::string decode_terminal_input(std::string_view in) {
    std::string out;
    while (!in.empty()) {
        const DecodedKey d = decode_terminal_key(in, false);
        for (int i = 0; i < d.key.count; ++i) out += static_cast<char>(d.key.bytes[i]);
        in.remove_prefix(d.used);
    }
    return out;
}

}  // namespace dormak
