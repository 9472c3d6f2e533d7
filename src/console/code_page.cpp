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

namespace {

// clang-format off
// The ASCII look-alike of every byte, sixteen to a row, for terminals
// without UTF-8: letters lose their marks, box lines are - | and +, shades
// and blocks #, the PC's little pictures * or the arrow they show (> < ^ v),
// the notes d; the code page's Greek and most of its mathematics ?.
constexpr std::string_view ascii_rows[16] = {
    // 0123456789ABCDEF
    R"( **v*********dd*)",      // 0x00: blank, ☺ ☻ ♥ ... ♪ ♫ ☼
    R"(><******^v><**^v)",      // 0x10: ► ◄ ... ↑ ↓ → ← ... ▲ ▼
    R"( !"#$%&'()*+,-./)",      // 0x20
    R"(0123456789:;<=>?)",      // 0x30
    R"(@ABCDEFGHIJKLMNO)",      // 0x40
    R"(PQRSTUVWXYZ[\]^_)",      // 0x50
    R"(`abcdefghijklmno)",      // 0x60
    R"(pqrstuvwxyz{|}~*)",      // 0x70: ... ⌂
    R"(CuedaDTceELIllAA)",      // 0x80: Č ü é ď ä Ď Ť č ě Ě Ĺ Í ľ ĺ Ä Á
    R"(EzZooOuUyOUSLYRt)",      // 0x90: É ž Ž ô ö Ó ů Ú ý Ö Ü Š Ľ Ý Ř ť
    R"(aiounNUOsrrR%S<>)",      // 0xA0: á í ó ú ň Ň Ů Ô š ř ŕ Ŕ ¼ § « »
    R"(###|++++++|+++++)",      // 0xB0: ░ ▒ ▓ │ ┤ ╡ ╢ ╖ ╕ ╣ ║ ╗ ╝ ╜ ╛ ┐
    R"(++++-++++++++-++)",      // 0xC0: └ ┴ ┬ ├ ─ ┼ ╞ ╟ ╚ ╔ ╩ ╦ ╠ ═ ╬ ╧
    R"(+++++++++++#####)",      // 0xD0: ╨ ╤ ╥ ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌ █ ▄ ▌ ▐ ▀
    R"(?s????u?????????)",      // 0xE0: α ß Γ π Σ σ µ τ Φ Θ Ω δ ∞ φ ε ∩
    R"(?+><??/~o..??2# )",      // 0xF0: ≡ ± ≥ ≤ ⌠ ⌡ ÷ ≈ ° ∙ · √ ⁿ ² ■ no-break space
};
// clang-format on

constexpr bool rows_complete() {
    for (const std::string_view row : ascii_rows) {
        if (row.size() != 16) return false;
        for (const char c : row)
            if (c < 0x20 || c > 0x7E) return false;
    }
    return true;
}
static_assert(rows_complete(), "sixteen printable look-alikes a row");

}  // namespace

char kamenicky_to_ascii(std::uint8_t byte) {
    return ascii_rows[byte >> 4][byte & 15];
}

}  // namespace dormak
