#include "console/screen.hpp"

#include <algorithm>

#include "console/code_page.hpp"

namespace dormak {

void Screen::put(std::uint8_t ch) {
    cells_[index(col_, row_)] = Cell{ch, fg_, bg_};
    ++version_;
    if (++col_ > cols) {
        col_ = 1;
        next_row();
    }
}

void Screen::end_of_line() {
    col_ = 1;
    next_row();
    ++version_;
}

void Screen::next_row() {
    if (++row_ > rows) {
        row_ = rows;
        scroll_up();
    }
}

void Screen::scroll_up() {
    std::copy(cells_.begin() + cols, cells_.end(), cells_.begin());
    std::fill(cells_.end() - cols, cells_.end(), Cell{' ', fg_, bg_});
    ++scrolls_;
}

void Screen::clear() {
    cells_.fill(Cell{' ', fg_, bg_});
    col_ = 1;
    row_ = 1;
    ++version_;
    ++clears_;
}

void Screen::move_to(int col, int row) {
    col_ = std::clamp(col, 1, cols);
    row_ = std::clamp(row, 1, rows);
    ++version_;
}

std::string Screen::row_text(int row) const {
    std::string out;
    for (int c = 1; c <= cols; ++c) append_utf8(out, kamenicky_to_unicode[at(c, row).ch]);
    return out;
}

std::string Screen::row_trimmed(int row) const {
    std::string s = row_text(row);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

std::string Screen::text() const {
    std::string out;
    for (int r = 1; r <= rows; ++r) {
        out += row_trimmed(r);
        if (r < rows) out += '\n';
    }
    return out;
}

bool Screen::row_blank(int row) const {
    for (int c = 1; c <= cols; ++c) {
        if (!blank(at(c, row).ch)) return false;
    }
    return true;
}

}  // namespace dormak
