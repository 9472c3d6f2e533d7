// The 80x25 text screen as the PC's video memory held it: one byte and two
// colours per cell, a cursor, and the rules by which writing moves it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dormak {

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t fg = 7;
    std::uint8_t bg = 0;
    bool operator==(const Cell&) const = default;
};

class Screen {
  public:
    static constexpr int cols = 80;
    static constexpr int rows = 25;

    // A cell that shows nothing: a space, the byte 0 (blank on the PC) or
    // the no-break space (0xFF). The one definition for every reader of the
    // screen.
    static constexpr bool blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 0xFF; }

    // An ordinary character at the cursor, in the current colours. Writing
    // into column 80 moves the cursor at once to column 1 of the next row;
    // a move below row 25 scrolls.
    void put(std::uint8_t ch);
    void write(std::string_view bytes) {
        for (const char c : bytes) put(static_cast<std::uint8_t>(c));
    }
    // Cursor to column 1, then one row down (scrolling at the bottom).
    void end_of_line();
    // All 2000 cells to spaces in the current colours; cursor to (1, 1).
    void clear();
    void move_to(int col, int row);
    void set_text_colour(int c) { fg_ = static_cast<std::uint8_t>(c & 15); }
    // The background takes the colour modulo 8 (15 gives light grey).
    void set_background(int c) { bg_ = static_cast<std::uint8_t>(c & 7); }
    // Cursor shape by start and end scan line; a start with bit 5 set hides it.
    void set_cursor_start(int start) { set_cursor_shape(start, cursor_end_); }
    void set_cursor_shape(int start, int end) {
        if (start == cursor_start_ && end == cursor_end_) return;
        cursor_start_ = start;
        cursor_end_ = end;
        ++version_;
    }

    int text_colour() const { return fg_; }
    int background() const { return bg_; }
    int cursor_col() const { return col_; }
    int cursor_row() const { return row_; }
    bool cursor_visible() const { return (cursor_start_ & 0x20) == 0; }
    int cursor_start() const { return cursor_start_; }
    int cursor_end() const { return cursor_end_; }
    // How many times the screen has scrolled since it was made; no screen of
    // the game should ever scroll. Only the model can count it, so the count
    // lives here although only the tests look at it.
    long scrolls() const { return scrolls_; }
    // Bumped on every change, so a display can tell when to redraw.
    unsigned long version() const { return version_; }
    // How many times the screen has been cleared: a reader of the screen's
    // text tells a new screen from a changed one by it, also when the new
    // screen holds the same text as the last.
    unsigned long clears() const { return clears_; }

    const Cell& at(int col, int row) const { return cells_[index(col, row)]; }

  private:
    static std::size_t index(int col, int row) {
        return static_cast<std::size_t>((row - 1) * cols + (col - 1));
    }
    void scroll_up();
    void next_row();

    std::array<Cell, cols * rows> cells_{};
    int col_ = 1;
    int row_ = 1;
    std::uint8_t fg_ = 7;
    std::uint8_t bg_ = 0;
    int cursor_start_ = 6;
    int cursor_end_ = 7;
    long scrolls_ = 0;
    unsigned long version_ = 0;
    unsigned long clears_ = 0;
};

}  // namespace dormak
