/*
 * Writing stores a cell, then moves the cursor; put and end_of_line share next_row, which scrolls
 * at the bottom. The cursor is back within 80x25 after each public call, which keeps index inside
 * the array.
 */
#include "console/screen.hpp"

#include <algorithm>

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
    // Copying forwards is sound although the ranges overlap, since the destination starts first.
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

}  // namespace dormak
