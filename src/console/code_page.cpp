#include "console/code_page.hpp"

namespace dormak {

std::string to_kamenicky(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const int b = unicode_to_kamenicky(decode_utf8(utf8, i));
        out.push_back(static_cast<char>(b < 0 ? '?' : b));
    }
    return out;
}

void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string kamenicky_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char b : bytes)
        append_utf8(out, kamenicky_to_unicode[static_cast<unsigned char>(b)]);
    return out;
}

char kamenicky_to_ascii(std::uint8_t byte) {
    if (byte >= 0x20 && byte < 0x7F) return static_cast<char>(byte);
    // Letters lose their marks; everything else becomes a look-alike.
    static constexpr char high[] =
        "CuedaDTceELIllAA"   // 0x80
        "EzZooOuUyOUSLYRt"   // 0x90
        "aiounNUOsrrR%S<>";  // 0xA0
    if (byte >= 0x80 && byte < 0xB0) return high[byte - 0x80];
    if (byte >= 0xB0 && byte <= 0xB2) return '#';
    if (byte >= 0xB3 && byte <= 0xDA) {
        const char32_t c = kamenicky_to_unicode[byte];
        // Horizontal box lines read as '-', vertical as '|', corners and joints as '+'.
        if (c == U'─' || c == U'═') return '-';
        if (c == U'│' || c == U'║') return '|';
        return '+';
    }
    if (byte >= 0xDB && byte <= 0xDF) return '#';
    switch (byte) {
        case 0xE1:
            return 's';  // ß
        case 0xE6:
            return 'u';  // µ
        case 0xF1:
            return '+';  // ±
        case 0xF2:
            return '>';
        case 0xF3:
            return '<';
        case 0xF6:
            return '/';
        case 0xF7:
            return '~';
        case 0xF8:
            return 'o';  // °
        case 0xF9:
        case 0xFA:
            return '.';
        case 0xFD:
            return '2';
        case 0xFE:
            return '#';
        case 0xFF:
            return ' ';
        default:
            break;
    }
    if (byte >= 0xE0) return '?';
    // 0x00 is blank; the PC's little pictures in 0x01-0x1F and 0x7F.
    switch (byte) {
        case 0x00:
            return ' ';
        case 0x03:
            return 'v';
        case 0x07:
            return '*';
        case 0x0E:
        case 0x0D:
            return 'd';
        case 0x10:
            return '>';
        case 0x11:
            return '<';
        case 0x18:
            return '^';
        case 0x19:
            return 'v';
        case 0x1A:
            return '>';
        case 0x1B:
            return '<';
        case 0x1E:
            return '^';
        case 0x1F:
            return 'v';
        default:
            return '*';
    }
}

}  // namespace dormak
