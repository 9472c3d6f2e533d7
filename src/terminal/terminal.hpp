// The real display: the 80x25 screen model drawn on a terminal with ncursesw,
// centred in a black margin when the terminal is larger, and a short notice
// instead when it is too small or its size is unknown. curses sends only the
// cells that changed. Input is not read here: the machine reads the
// terminal's bytes itself (see terminal_keys.hpp).
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/screen.hpp"
#include "terminal/terminal_colours.hpp"
#include "terminal/terminal_keys.hpp"

struct screen;  // ncurses' SCREEN

namespace dormak {

// The terminal cannot run the game (an unknown terminal type, one that
// cannot move its cursor); the message says why, in plain words.
struct TerminalUnusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The terminal taken over and given back, and what is drawn on it. Its
// functions are defined in two files, each group under its file's name:
// terminal.cpp (taking and giving back, the window's size and title) and
// terminal_display.cpp (the colours, the drawing, the cursor).
class Terminal {
  public:
    // terminal.cpp

    // Takes over the terminal on standard input and output: the alternate
    // screen, no echo, keys one by one, the cursor under the game's control.
    // setlocale(LC_ALL, "") must have run before.
    Terminal();
    ~Terminal();
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    // The terminal's size may have changed: read it again; the next show
    // draws everything.
    void resized();
    bool fits() const { return size_known_ && rows_ >= Screen::rows && cols_ >= Screen::cols; }
    // The terminal bell.
    void bell();
    // The keys its terminfo entry describes (see terminfo_keys).
    const SequenceKeys& keys() const { return keys_; }

    // Gives the terminal back to the shell for a while (Ctrl-Z) and takes
    // it over again.
    void suspend();
    void resume();
    // Takes the terminal over again after someone else may have used it
    // (the program was stopped and continued from outside).
    void retake();
    // Gives the terminal back for good; the destructor does it too. A window
    // the game made larger is asked back to the size it had.
    void restore();

    // Async-signal-safe: puts the terminal back as the shell had it (the
    // saved terminal modes, cursor visible in the terminal's own style,
    // colours reset, the window's size and title back, alternate screen
    // left), unless the program is in the background. For the handlers of
    // the signals that end the program.
    static void emergency_restore();

    // terminal_display.cpp

    // Draws the screen model, or the notice when the terminal is too small
    // or does not know its size; a window too small is asked to grow once
    // each time it becomes so.
    void show(const Screen& s);

  private:
    // terminal.cpp

    // Asks the terminal's window for 25 rows and 80 columns at least, a
    // larger side kept (xterm's window operation, which gnome-terminal,
    // xfce4-terminal, urxvt, mlterm and konsole honour too); a terminal that
    // cannot or will not resize itself ignores it, and the notice stays.
    void ask_to_grow();
    // The window has this size now: whether the game's request made it so
    // (then the way out asks for the old size again), or the player did.
    void window_resized(int rows, int cols);
    // The window titled DORMAK, where the terminal takes the title away
    // again with the game's screen.
    void give_title();
    // The cursor's style and colour the terminal's own again.
    void reset_cursor_style();
    // Straight to the terminal, past curses' own output queue.
    static void send(const char* s);
    static void send(std::string_view bytes);
    // The terminal is the game's from the constructor until restore().
    bool active() const { return scr_ != nullptr; }

    // terminal_display.cpp

    struct Colour {
        short pair;
        unsigned attr;
    };
    // Before curses starts: the palette from what the terminal says of
    // itself, and the terminfo entry to open for it ("" for TERM's own).
    std::string choose_colours();
    // After curses has started.
    void start_colours();
    Colour colour(int fg, int bg);
    void draw_cell(int col, int row, const Cell& c);
    void draw_notice();
    // The cursor in the colour of its cell's text, as the VGA drew it.
    void colour_cursor(const Screen& s);

    ::screen* scr_ = nullptr;
    SequenceKeys keys_;
    bool utf8_ = false;
    Palette palette_ = Palette::none;
    int rows_ = 0;
    int cols_ = 0;
    // False when the terminal reads 0x0 and LINES and COLUMNS say nothing.
    bool size_known_ = true;
    bool full_redraw_ = true;
    bool notice_shown_ = false;
    // Whether the window was asked to grow since it last fitted: once each
    // time it becomes too small.
    bool asked_to_grow_ = false;
    // The size asked for (0 when no request waits for its answer) and the
    // size the window had then.
    int grow_to_rows_ = 0;
    int grow_to_cols_ = 0;
    int grow_from_rows_ = 0;
    int grow_from_cols_ = 0;
    // Whether the terminal gives its own title back with its screen, and
    // whether the game's title is up.
    bool title_ = false;
    bool titled_ = false;
    int cursor_ = -1;  // the visibility last asked of curses
    // The terminal's string to set its cursor's style (nullptr when it has
    // none), the one that gives back the terminal's own style, and whether
    // the style was set.
    const char* cursor_style_ = nullptr;
    std::string cursor_reset_;
    bool cursor_styled_ = false;
    // The terminal's strings to set its cursor's colour and to give back its
    // own ("" when it has none: see cursor_colour_strings), and the colour
    // set (-1: the terminal's own).
    std::string cursor_colour_;
    std::string cursor_colour_reset_;
    int cursor_colour_set_ = -1;
    std::array<short, 16 * 8> pairs_{};  // per fg * 8 + bg, 0 when not yet made
    short next_pair_ = 1;
};

}  // namespace dormak
