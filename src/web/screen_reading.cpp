#include "web/screen_reading.hpp"

#include "console/code_page.hpp"

namespace dormak {

std::string screen_reading(const Screen& s) {
    std::string out;
    for (int row = 1; row <= Screen::rows; ++row) {
        std::string line;
        bool gap = false;
        for (int col = 1; col <= Screen::cols; ++col) {
            const char32_t c = kamenicky_to_unicode[s.at(col, row).ch];
            // Only the frames of the title and help screens are drawn with
            // asterisks; read aloud they would be noise.
            if (c == U' ' || c == U'\u00A0' || c == U'*') {
                gap = true;
                continue;
            }
            if (gap && !line.empty()) line += ' ';
            gap = false;
            append_utf8(line, c);
        }
        if (line.empty()) continue;
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace dormak
