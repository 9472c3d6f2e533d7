#include "terminal/terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "posix/bounded_write.hpp"
#include "posix/environment.hpp"
#include "posix/job_control.hpp"
#include "posix/locale_utf8.hpp"
#include "posix/signal_guard.hpp"
#include "terminal/curses.hpp"
#include "terminal/terminal_keys.hpp"

namespace dormak {

namespace {

// What the handlers of the ways out need, prepared while nothing is wrong:
// the bytes that put the terminal back and the terminal modes the shell had.
char restore_bytes[512];
std::size_t restore_length = 0;
// Where in them the terminal's own screen comes back (rmcup): a window the
// game made larger is asked back to its size just before, so that the
// shell's screen returns in the window it had.
std::size_t screen_back_at = 0;
struct termios shell_modes;
bool have_shell_modes = false;
std::atomic<bool> terminal_taken{false};

// The window the game's own request made larger: the size asked for, and
// the request that gives back the size it had. Set by the game's thread
// only while window_grown is false; the way out sends it only while the
// window still has the size the game asked for.
struct GrownWindow {
    int rows = 0;
    int cols = 0;
    char size_back[32] = {};
    std::size_t length = 0;
};
GrownWindow grown_window;
std::atomic<bool> window_grown{false};

int add_restore_byte(int c) {
    if (restore_length < sizeof restore_bytes)
        restore_bytes[restore_length++] = static_cast<char>(c);
    return c;
}

// Appends a terminal string as the terminal wants it sent (with its padding).
void add_restore(const char* s) {
    if (s != nullptr) tputs(s, 1, add_restore_byte);
}

// A string capability of the terminal, or nullptr when it has none.
const char* capability(const char* name) {
    const char* s = tigetstr(const_cast<char*>(name));
    return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

// Sets the terminal's modes, again when a signal came in between.
bool set_modes(int when, const struct termios& modes) {
    int r;
    do r = tcsetattr(STDIN_FILENO, when, &modes);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// What the game sent that the terminal has not taken yet is of no use once
// the game's screen is being left, and behind it the bytes that put the
// terminal back might not fit (a terminal that has stopped reading): it goes.
// Async-signal-safe.
void discard_unsent_output() {
    // Fails only for a descriptor that is no terminal: then nothing waits.
    tcflush(STDOUT_FILENO, TCOFLUSH);
}

// Whether the terminal takes output within a second.
bool takes_output() {
    pollfd out{STDOUT_FILENO, POLLOUT, 0};
    int r;
    do r = poll(&out, 1, 1000);
    while (r < 0 && errno == EINTR);
    return r > 0 && (out.revents & POLLOUT) != 0;
}

// The request that asks the terminal's window for rows by cols characters
// (xterm's window operation 8), written into `out`; its length.
std::size_t format_size_request(char (&out)[32], int rows, int cols) {
    return static_cast<std::size_t>(std::snprintf(out, sizeof out, "\x1b[8;%d;%dt", rows, cols));
}

// Whether a variable gives a size: a number above 0.
bool size_variable(const char* name) {
    const char* v = std::getenv(name);
    if (v == nullptr || *v == '\0') return false;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return *end == '\0' && n > 0;
}

// Async-signal-safe (a single ioctl).
bool terminal_size(int& rows, int& cols) {
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
        return true;
    }
    return false;
}

// The request that gives a window the game made larger its size back, or
// nothing when there is none to give back: the game never made it larger,
// or the player has resized it since. Async-signal-safe.
std::string_view size_back_request() {
    if (!window_grown.load()) return {};
    int rows = 0;
    int cols = 0;
    if (!terminal_size(rows, cols) || rows != grown_window.rows || cols != grown_window.cols)
        return {};
    return {grown_window.size_back, grown_window.length};
}

// Whether the terminal keeps a stack of window titles, which its screen of
// its own pushes on entering and pops on leaving (xterm's smcup and rmcup
// send CSI 22 ; 0 ; 0 t and CSI 23 ; 0 ; 0 t): a title set meanwhile then
// goes when the game's screen does.
bool keeps_title_stack(const char* smcup, const char* rmcup) {
    return smcup != nullptr && rmcup != nullptr && std::strstr(smcup, "\x1b[22;") != nullptr &&
           std::strstr(rmcup, "\x1b[23;") != nullptr;
}

}  // namespace

Terminal::Terminal() {
    // A signal that ends the program gives the terminal back through this.
    SignalGuard::set_terminal_restore(&Terminal::emergency_restore);
    utf8_ = locale_is_utf8();
    have_shell_modes = tcgetattr(STDIN_FILENO, &shell_modes) == 0;

    const std::string entry = choose_colours();
    scr_ = newterm(entry.empty() ? nullptr : entry.c_str(), stdout, stdin);
    if (scr_ == nullptr) {
        // The description could not be read at all: say so rather than
        // blame TERM.
        const int probe = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (probe < 0 && (errno == EMFILE || errno == ENFILE))
            throw TerminalUnusable(
                "no file descriptor is free to read the terminal's description "
                "(raise the limit, ulimit -n)");
        if (probe >= 0) close(probe);
        const char* term = std::getenv("TERM");
        if (term == nullptr || *term == '\0')
            throw TerminalUnusable("TERM is not set; set it to your terminal's type");
        throw TerminalUnusable(std::string("unknown terminal type \"") + term +
                               "\" (set TERM to your terminal's type)");
    }
    set_term(scr_);
    if (capability("cup") == nullptr) {
        endwin();
        delscreen(scr_);
        scr_ = nullptr;
        throw TerminalUnusable(std::string("the terminal \"") + getenv_or_empty("TERM") +
                               "\" cannot move its cursor; the game needs one that can");
    }

    // What the terminal's entry says its keys send, for those the key
    // decoder's own tables do not know.
    keys_ = terminfo_keys(capability);

    // The PC's cursor is a blinking underline; a terminal that can set its
    // cursor's style (xterm's DECSCUSR) shows it so, and at the end gets
    // back the style its user chose (style 0: the terminal's own default,
    // which terminfo's reset string need not be).
    cursor_style_ = capability("Ss");
    if (cursor_style_ != nullptr) cursor_reset_ = tiparm(cursor_style_, 0);
    // The VGA drew its cursor in the colour of the text under it (yellow on
    // the game's blue), where a terminal's own cursor colour may hardly
    // show. A terminal known to set its cursor's colour, and to give back
    // its own, gets it so.
    if (palette_ != Palette::none) {
        CursorColourStrings c =
            cursor_colour_strings(getenv_or_empty("TERM"), capability("Cs"), capability("Cr"));
        cursor_colour_ = std::move(c.set);
        cursor_colour_reset_ = std::move(c.reset);
    }

    restore_length = 0;
    add_restore(capability("sgr0"));
    add_restore(capability("cnorm"));
    add_restore(cursor_reset_.empty() ? nullptr : cursor_reset_.c_str());
    if (!cursor_colour_.empty()) add_restore(cursor_colour_reset_.c_str());
    screen_back_at = restore_length;
    if (const char* rmcup = capability("rmcup")) {
        add_restore(rmcup);
        title_ = keeps_title_stack(capability("smcup"), rmcup);
    } else {
        // No screen of its own to leave: the game's screen is cleared.
        add_restore(capability("clear"));
    }
    terminal_taken = true;

    // Keys one at a time, unechoed, Enter as CR; Ctrl-C, Ctrl-Z and the
    // quit key still raise their signals. The keypad stays in its normal mode, so
    // its digits are digits.
    cbreak();
    noecho();
    nonl();
    // Ctrl-S and Ctrl-Q are keys like the other Ctrl-letters: as flow
    // control they would freeze the screen until Ctrl-Q, and the game would
    // seem to hang.
    struct termios modes {};
    if (tcgetattr(STDIN_FILENO, &modes) == 0) {
        modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
        // A terminal that refuses keeps its flow control: Ctrl-S and Ctrl-Q
        // then do what they do elsewhere on it, and the game still runs.
        set_modes(TCSADRAIN, modes);
        // What curses puts back after a suspension.
        def_prog_mode();
    }
    intrflush(stdscr, FALSE);
    // Keys typed ahead must not cut a drawing short.
    typeahead(-1);
    leaveok(stdscr, FALSE);
    start_colours();
    resized();
}

Terminal::~Terminal() {
    restore();
}

void Terminal::restore() {
    if (!active()) return;
    // A terminal that takes nothing more would keep the game here for good.
    if (!takes_output()) discard_unsent_output();
    attrset(A_NORMAL);
    curs_set(1);
    reset_cursor_style();
    send(size_back_request());
    window_grown = false;
    endwin();
    delscreen(scr_);
    scr_ = nullptr;
    // A terminal that refuses its modes (one that has gone away) is nobody's
    // to use any more.
    if (have_shell_modes) set_modes(TCSADRAIN, shell_modes);
    // Only now: a signal that ends the program while the terminal is being
    // given back still gives it back.
    terminal_taken = false;
}

void Terminal::emergency_restore() {
    if (!terminal_taken.exchange(false)) return;
    // In the background the terminal is the shell's: leave it alone.
    if (!JobControl::in_foreground()) return;
    discard_unsent_output();
    char bytes[sizeof restore_bytes + sizeof grown_window.size_back];
    std::size_t n = 0;
    const std::string_view size_back = size_back_request();
    for (std::size_t i = 0; i < restore_length; ++i) {
        if (i == screen_back_at)
            for (const char c : size_back) bytes[n++] = c;
        bytes[n++] = restore_bytes[i];
    }
    if (screen_back_at == restore_length)
        for (const char c : size_back) bytes[n++] = c;
    // A terminal that does not read (a stuck link) gets what it takes in a
    // second; its modes are set all the same, without waiting for it. Nothing
    // more can be done about either failing on the way out.
    write_within(STDOUT_FILENO, bytes, n, 1000);
    if (have_shell_modes) set_modes(TCSANOW, shell_modes);
}

void Terminal::suspend() {
    if (!active() || !terminal_taken) return;
    // The shell may have taken the terminal already (see JobControl::stop):
    // the terminal is given back all the same, and whole.
    const JobControl::TtouBlocked unstoppable;
    curs_set(1);
    reset_cursor_style();
    endwin();
    // Leaving the game's screen took its title away.
    titled_ = false;
    terminal_taken = false;
}

void Terminal::resume() {
    if (!active() || terminal_taken) return;
    terminal_taken = true;
    // The first refresh after endwin takes the terminal over again: the
    // game's modes, its screen, everything drawn anew.
    refresh();
    cursor_ = -1;
    resized();
}

void Terminal::retake() {
    suspend();
    resume();
}

void Terminal::resized() {
    int rows = 0;
    int cols = 0;
    const bool known = terminal_size(rows, cols);
    if (known && (rows != LINES || cols != COLS)) resizeterm(rows, cols);
    // A terminal that reads 0x0 (a serial line, some containers) has the
    // size that LINES and COLUMNS give it, or none at all (curses, too,
    // passes over a 0 in them).
    size_known_ = known || (size_variable("LINES") && size_variable("COLUMNS"));
    rows_ = LINES;
    cols_ = COLS;
    if (known) window_resized(rows, cols);
    full_redraw_ = true;
    clearok(curscr, TRUE);
}

void Terminal::ask_to_grow() {
    grow_to_rows_ = rows_ > Screen::rows ? rows_ : Screen::rows;
    grow_to_cols_ = cols_ > Screen::cols ? cols_ : Screen::cols;
    grow_from_rows_ = rows_;
    grow_from_cols_ = cols_;
    char request[32];
    format_size_request(request, grow_to_rows_, grow_to_cols_);
    send(request);
}

void Terminal::window_resized(int rows, int cols) {
    // Read again with nothing changed (after a suspension).
    if (grow_to_rows_ != 0 && rows == grow_from_rows_ && cols == grow_from_cols_) return;
    if (grow_to_rows_ == 0) {
        // Not asked to grow, or the player has resized it since: the
        // window's size is the player's to keep.
        if (window_grown && (rows != grown_window.rows || cols != grown_window.cols))
            window_grown = false;
        return;
    }
    if (rows == grow_to_rows_ && cols == grow_to_cols_ && !window_grown) {
        grown_window.rows = rows;
        grown_window.cols = cols;
        grown_window.length =
            format_size_request(grown_window.size_back, grow_from_rows_, grow_from_cols_);
        window_grown = true;
    }
    // What comes next, the window's own or its player's.
    grow_to_rows_ = 0;
    grow_to_cols_ = 0;
}

void Terminal::give_title() {
    if (!title_ || titled_) return;
    send("\x1b]0;DORMAK\a");
    titled_ = true;
}

void Terminal::send(const char* s) {
    if (s != nullptr) send(std::string_view(s));
}

// Always right after a curs_set or a refresh, which leave nothing of
// curses' own waiting to be sent (putp would queue it behind everything, to
// the end of the program): the cursor's style and colour, the window's size
// and title.
void Terminal::send(std::string_view bytes) {
    const char* s = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, s, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        s += n;
        left -= static_cast<std::size_t>(n);
    }
}

void Terminal::reset_cursor_style() {
    if (cursor_colour_set_ >= 0) {
        send(cursor_colour_reset_.c_str());
        cursor_colour_set_ = -1;
    }
    if (!cursor_styled_) return;
    send(cursor_reset_.c_str());
    cursor_styled_ = false;
}

void Terminal::bell() {
    if (active()) beep();
}

}  // namespace dormak
