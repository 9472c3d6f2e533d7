/*
 * Turns screen cells and raw bytes into UTF-8 through one code page table, the whole-screen text
 * being built from trimmed rows.
 */
#include "sim/screen_rows.hpp"

#include "console/code_page.hpp"

namespace dormak {

std::string row_text(const Screen& s, int row) {
    std::string out;
    for (int c = 1; c <= Screen::cols; ++c) append_utf8(out, kamenicky_to_unicode[s.at(c, row).ch]);
    return out;
}

std::string row_trimmed(const Screen& s, int row) {
    std::string t = row_text(s, row);
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

std::string screen_text(const Screen& s) {
    std::string out;
    for (int r = 1; r <= Screen::rows; ++r) {
        out += row_trimmed(s, r);
        // No newline follows the last row, so blank rows still count: an empty screen gives 24
        // newlines.
        if (r < Screen::rows) out += '\n';
    }
    return out;
}

bool row_blank(const Screen& s, int row) {
    for (int c = 1; c <= Screen::cols; ++c)
        if (!Screen::blank(s.at(c, row).ch)) return false;
    return true;
}

std::string kamenicky_to_utf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() * 2);
    // Where char is signed, bytes from 0x80 up would index the table negatively without the cast.
    for (const char b : bytes)
        append_utf8(out, kamenicky_to_unicode[static_cast<unsigned char>(b)]);
    return out;
}

}  // namespace dormak
