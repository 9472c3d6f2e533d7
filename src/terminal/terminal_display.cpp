// Drawing the screen model on the terminal: the game's cells in their
// colours, centred in a black margin, or the notice of a terminal too small.
#include "terminal/terminal.hpp"

// ncurses' wide-character interface.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif

#include <curses.h>
#include <term.h>

#include <cwchar>

#include "console/code_page.hpp"

#undef columns
#undef lines
#undef bell
#undef cursor_visible

namespace dormak {

namespace {

// DOS colour numbers 0-7 as the terminal's: DOS counts blue, green, red;
// the terminal red, green, blue.
constexpr short dos_to_curses[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

}  // namespace

Terminal::Colour Terminal::colour(int fg, int bg) {
    if (colours_ == 0) return {0, static_cast<unsigned>(fg >= 8 ? A_BOLD : A_NORMAL)};
    const bool bright = fg >= 8;
    const short fgc =
        static_cast<short>(dos_to_curses[fg & 7] + (bright && colours_ >= 16 ? 8 : 0));
    const short bgc = dos_to_curses[bg & 7];
    // Bright colours on a terminal of eight are the bold ones.
    const unsigned attr = bright && colours_ < 16 ? A_BOLD : A_NORMAL;
    // Every combination gets a pair of its own, white on black too: pair 0
    // means the terminal's default colours, which need not be black.
    short& pair = pairs_[static_cast<std::size_t>(fgc * 8 + bgc)];
    if (pair == 0 && next_pair_ < COLOR_PAIRS) {
        if (init_pair(next_pair_, fgc, bgc) == OK) pair = next_pair_++;
    }
    return {pair, attr};
}

void Terminal::draw_cell(int col, int row, const Cell& c) {
    const Colour k = colour(c.fg, c.bg);
    const int y = (rows_ - Screen::rows) / 2 + row - 1;
    const int x = (cols_ - Screen::cols) / 2 + col - 1;
    if (utf8_) {
        wchar_t wc[2] = {static_cast<wchar_t>(kamenicky_to_unicode[c.ch]), L'\0'};
        cchar_t cc;
        setcchar(&cc, wc, static_cast<attr_t>(k.attr), k.pair, nullptr);
        mvadd_wch(y, x, &cc);
    } else {
        auto ascii = static_cast<unsigned char>(kamenicky_to_ascii(c.ch));
        if (ascii < 0x20 || ascii >= 0x7F) ascii = '?';
        mvaddch(y, x,
                static_cast<chtype>(ascii) | static_cast<chtype>(k.attr) |
                    static_cast<chtype>(COLOR_PAIR(k.pair)));
    }
}

// What a terminal too small for the game shows until it is made larger.
void Terminal::draw_notice() {
    bkgdset(' ' | COLOR_PAIR(colour(7, 0).pair));
    attrset(A_NORMAL);
    erase();
    wchar_t size[64];
    std::swprintf(size, 64, utf8_ ? L"Teraz má %dx%d." : L"Teraz ma %dx%d.", cols_, rows_);
    const wchar_t* lines[] = {
        utf8_ ? L"DORMAK potrebuje terminál 80x25." : L"DORMAK potrebuje terminal 80x25.", size,
        utf8_ ? L"Zväčši okno, hra počká." : L"Zvacsi okno, hra pocka."};
    int y = 0;
    for (const wchar_t* line : lines) {
        if (y >= rows_) break;
        mvaddnwstr(y++, 0, line, cols_);
    }
    if (cursor_ != 0) {
        curs_set(0);
        cursor_ = 0;
    }
    refresh();
}

void Terminal::show(const Screen& s) {
    if (!active_) return;
    if (!fits()) {
        if (full_redraw_ || !notice_shown_) draw_notice();
        notice_shown_ = true;
        full_redraw_ = false;
        return;
    }
    if (full_redraw_ || notice_shown_) {
        // The margin around the game's screen is black.
        bkgdset(' ' | COLOR_PAIR(colour(7, 0).pair));
        attrset(A_NORMAL);
        erase();
        for (int row = 1; row <= Screen::rows; ++row)
            for (int col = 1; col <= Screen::cols; ++col) {
                const Cell& c = s.at(col, row);
                draw_cell(col, row, c);
                shown_[static_cast<std::size_t>((row - 1) * Screen::cols + col - 1)] = c;
            }
        full_redraw_ = false;
        notice_shown_ = false;
    } else {
        for (int row = 1; row <= Screen::rows; ++row)
            for (int col = 1; col <= Screen::cols; ++col) {
                const Cell& c = s.at(col, row);
                Cell& was = shown_[static_cast<std::size_t>((row - 1) * Screen::cols + col - 1)];
                if (c == was) continue;
                draw_cell(col, row, c);
                was = c;
            }
    }
    const int visible = s.cursor_visible() ? 1 : 0;
    if (visible != cursor_) {
        curs_set(visible);
        cursor_ = visible;
        // Blinking underline (3), or a blinking block (1) for a shape that
        // starts in the upper half of the cell.
        if (visible != 0 && cursor_style_ != nullptr) {
            send(tiparm(cursor_style_, s.cursor_start() >= 4 ? 3 : 1));
            cursor_styled_ = true;
        }
    }
    move((rows_ - Screen::rows) / 2 + s.cursor_row() - 1,
         (cols_ - Screen::cols) / 2 + s.cursor_col() - 1);
    refresh();
}

}  // namespace dormak
