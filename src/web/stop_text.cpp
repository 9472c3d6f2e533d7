#include "web/stop_text.hpp"

#include "console/screen_text.hpp"

namespace dormak {

namespace {

void append_line(std::string& text, const std::string& line) {
    if (!text.empty()) text += '\n';
    text += line;
}

}  // namespace

StopText::Reading StopText::read(const Screen& s) {
    Reading out;
    for (int row = 1; row <= Screen::rows; ++row) {
        const std::string line = row_reading(s, row, Charset::Utf8);
        if (line.empty()) continue;
        append_line(out.screen, line);
        if (row == row_ && !said_.insert(line).second) continue;
        append_line(out.reader, line);
    }
    row_ = 0;
    return out;
}

}  // namespace dormak
