/*
 * Turns screen cells into plain text: row_reading collapses the gaps in one row, and
 * screen_reading joins the rows that still hold text.
 */
#include "console/screen_text.hpp"

#include "console/code_page.hpp"

namespace dormak {

std::string row_reading(const Screen& s, int row, Charset charset, int last_col,
                        bool keep_trailing_gap) {
    std::string line;
    bool gap = false;
    for (int col = 1; col <= last_col && col <= Screen::cols; ++col) {
        const std::uint8_t ch = s.at(col, row).ch;
        // Only the frames of the title and help screens are drawn with
        // asterisks; read aloud they would be noise.
        if (Screen::blank(ch) || ch == '*') {
            gap = true;
            continue;
        }
        // A gap is written only once a later character proves it lies between words, so leading
        // gaps vanish and a run of blanks and asterisks becomes one space.
        if (gap && !line.empty()) line += ' ';
        gap = false;
        if (charset == Charset::Utf8) {
            append_utf8(line, kamenicky_to_unicode[ch]);
        } else {
            line += kamenicky_to_ascii(ch);
        }
    }
    if (gap && keep_trailing_gap && !line.empty()) line += ' ';
    return line;
}

std::string screen_reading(const Screen& s,
                           const std::function<bool(int, const std::string&)>& keep) {
    std::string out;
    for (int row = 1; row <= Screen::rows; ++row) {
        const std::string line = row_reading(s, row, Charset::Utf8);
        // An empty keep accepts each row with text; a given one is not called for empty rows.
        if (line.empty() || (keep && !keep(row, line))) continue;
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace dormak
