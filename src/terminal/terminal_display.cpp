// Drawing the screen model on the terminal: the game's cells in their
// colours, centred in a black margin, or the notice of a terminal too small
// or of unknown size. The colours are the VGA card's where the terminal can
// show them (see terminal_colours.hpp); the terminal's palette is never
// changed.
#include <unistd.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "console/code_page.hpp"
#include "posix/environment.hpp"
#include "terminal/curses.hpp"
#include "terminal/terminal.hpp"

namespace dormak {

namespace {

EntryColours read_entry(const char* name) {
    EntryColours e;
    int error = 0;
    if (setupterm(name, STDOUT_FILENO, &error) != OK) return e;
    e.found = true;
    e.colours = tigetnum(const_cast<char*>("colors"));
    e.rgb = tigetflag(const_cast<char*>("RGB")) > 0;
    e.tc = tigetflag(const_cast<char*>("Tc")) > 0;
    del_curterm(cur_term);
    return e;
}

}  // namespace

std::string Terminal::choose_colours() {
    ColourFacts facts;
    facts.term = getenv_or_empty("TERM");
    facts.no_color = getenv_or_empty("NO_COLOR");
    facts.colorterm = getenv_or_empty("COLORTERM");
    facts.xterm_version = getenv_or_empty("XTERM_VERSION");
    facts.vte_version = getenv_or_empty("VTE_VERSION");
    facts.konsole_version = getenv_or_empty("KONSOLE_VERSION");
    facts.mlterm = getenv_or_empty("MLTERM");
    facts.sty = getenv_or_empty("STY");
    facts.entry = [](const std::string& name) {
        return read_entry(name.empty() ? nullptr : name.c_str());
    };
    const PaletteChoice choice = choose_palette(facts);
    palette_ = choice.palette;
    return choice.entry;
}

void Terminal::start_colours() {
    if (palette_ == Palette::none) return;
    if (!has_colors() || start_color() != OK) palette_ = Palette::none;
}

Terminal::Colour Terminal::colour(int fg, int bg) {
    const unsigned attr = bright_as_bold(fg, palette_) ? A_BOLD : A_NORMAL;
    if (palette_ == Palette::none) return {0, attr};
    // Every combination gets a pair of its own, white on black too: pair 0
    // means the terminal's default colours, which need not be black.
    short& pair = pairs_[static_cast<std::size_t>((fg & 15) * 8 + (bg & 7))];
    if (pair == 0 && next_pair_ < COLOR_PAIRS) {
        if (init_extended_pair(next_pair_, curses_colour(fg, palette_),
                               curses_colour(bg & 7, palette_)) == OK)
            pair = next_pair_++;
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
        const auto ascii = static_cast<unsigned char>(kamenicky_to_ascii(c.ch));
        mvaddch(y, x,
                static_cast<chtype>(ascii) | static_cast<chtype>(k.attr) |
                    static_cast<chtype>(COLOR_PAIR(k.pair)));
    }
}

// What a terminal too small for the game shows until it is made larger, and
// what one that does not know its size shows: a single line, on the top row
// at least, whatever size curses has guessed.
void Terminal::draw_notice() {
    bkgdset(' ' | COLOR_PAIR(colour(7, 0).pair));
    attrset(A_NORMAL);
    erase();
    if (!size_known_) {
        mvaddnwstr(0, 0,
                   utf8_ ? L"Neznáma veľkosť terminálu: nastav LINES a COLUMNS (alebo stty rows 25 "
                           L"cols 80)."
                         : L"Neznama velkost terminalu: nastav LINES a COLUMNS (alebo stty rows 25 "
                           L"cols 80).",
                   cols_);
    } else {
        wchar_t size[64];
        std::swprintf(size, 64, utf8_ ? L"Terminál má teraz %d×%d." : L"Terminal ma teraz %dx%d.",
                      cols_, rows_);
        const wchar_t* lines[] = {utf8_ ? L"DORMAK potrebuje terminál aspoň 80×25."
                                        : L"DORMAK potrebuje terminal aspon 80x25.",
                                  size,
                                  utf8_ ? L"Zväčši okno, hra počká." : L"Zvacsi okno, hra pocka."};
        int y = 0;
        for (const wchar_t* line : lines) {
            if (y >= rows_) break;
            mvaddnwstr(y++, 0, line, cols_);
        }
    }
    if (cursor_ != 0) {
        curs_set(0);
        cursor_ = 0;
    }
    refresh();
    give_title();
}

void Terminal::show(const Screen& s) {
    if (!active()) return;
    if (!fits()) {
        if (full_redraw_ || !notice_shown_) draw_notice();
        notice_shown_ = true;
        full_redraw_ = false;
        // Only a window of known size; a larger side stays as it is.
        if (size_known_ && !asked_to_grow_) ask_to_grow();
        asked_to_grow_ = true;
        return;
    }
    asked_to_grow_ = false;
    if (full_redraw_ || notice_shown_) {
        // The margin around the game's screen is black.
        bkgdset(' ' | COLOR_PAIR(colour(7, 0).pair));
        attrset(A_NORMAL);
        erase();
        full_redraw_ = false;
        notice_shown_ = false;
    }
    // Every cell, every time: curses compares them with what the terminal
    // shows and sends only the difference.
    for (int row = 1; row <= Screen::rows; ++row)
        for (int col = 1; col <= Screen::cols; ++col) draw_cell(col, row, s.at(col, row));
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
    give_title();
    if (visible != 0) colour_cursor(s);
}

// After a refresh, which leaves nothing of curses' own waiting to be sent.
void Terminal::colour_cursor(const Screen& s) {
    if (cursor_colour_.empty()) return;
    const int fg = s.at(s.cursor_col(), s.cursor_row()).fg & 15;
    if (fg == cursor_colour_set_) return;
    const Rgb c = vga_palette[static_cast<std::size_t>(fg)];
    char rgb[16];
    std::snprintf(rgb, sizeof rgb, "rgb:%02x/%02x/%02x", c.r, c.g, c.b);
    send(tiparm(cursor_colour_.c_str(), rgb));
    cursor_colour_set_ = fg;
}

}  // namespace dormak
