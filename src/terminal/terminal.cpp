#include "terminal/terminal.hpp"

// ncurses' wide-character interface.
#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif

#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "console/code_page.hpp"

// term.h defines macros named like terminal capabilities; a few of them
// clash with ordinary words.
#undef columns
#undef lines
#undef bell
#undef cursor_visible

namespace dormak {

namespace {

// What the crash handlers need, prepared while nothing is wrong: the bytes
// that put the terminal back and the terminal modes the shell had.
char restore_bytes[512];
std::size_t restore_length = 0;
struct termios shell_modes;
bool have_shell_modes = false;
volatile std::sig_atomic_t terminal_taken = 0;
// Standard error while the game is on the screen (it goes to /dev/null
// then, so nothing a library prints lands on the game's screen).
int saved_stderr = -1;

// Appends a terminfo string without its padding ("$<5>"), or `fallback`
// when the terminal has no such capability.
void add_restore(const char* capname, const char* fallback) {
    const char* s = tigetstr(const_cast<char*>(capname));
    if (s == nullptr || s == reinterpret_cast<char*>(-1)) s = fallback;
    for (const char* p = s; *p != '\0' && restore_length + 1 < sizeof restore_bytes; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        restore_bytes[restore_length++] = *p;
    }
}

// Straight to the terminal. For the cursor's style, always right after a
// curs_set, which leaves nothing of curses' own waiting to be sent (putp
// would queue it behind everything, to the end of the program).
void write_out(const char* s) {
    if (s == nullptr) return;
    std::size_t left = std::strlen(s);
    while (left > 0) {
        const ssize_t n = write(STDOUT_FILENO, s, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        s += n;
        left -= static_cast<std::size_t>(n);
    }
}

// A string capability of the terminal, or nullptr when it has none.
const char* capability(const char* name) {
    const char* s = tigetstr(const_cast<char*>(name));
    return s == nullptr || s == reinterpret_cast<char*>(-1) ? nullptr : s;
}

bool terminal_size(int& rows, int& cols) {
    struct winsize ws {};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        rows = ws.ws_row;
        cols = ws.ws_col;
        return true;
    }
    return false;
}

}  // namespace

Terminal::Terminal() {
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset != nullptr &&
            (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    have_shell_modes = tcgetattr(STDIN_FILENO, &shell_modes) == 0;

    const std::string entry = choose_colours();
    scr_ = newterm(entry.empty() ? nullptr : entry.c_str(), stdout, stdin);
    if (scr_ == nullptr) {
        const char* term = std::getenv("TERM");
        if (term == nullptr || *term == '\0')
            throw TerminalUnusable("TERM is not set; set it to your terminal's type");
        throw TerminalUnusable(std::string("unknown terminal type \"") + term +
                               "\" (set TERM to your terminal's type)");
    }
    set_term(scr_);
    const char* cup = tigetstr(const_cast<char*>("cup"));
    if (cup == nullptr || cup == reinterpret_cast<char*>(-1)) {
        endwin();
        delscreen(scr_);
        scr_ = nullptr;
        const char* term = std::getenv("TERM");
        throw TerminalUnusable(std::string("the terminal \"") + (term ? term : "") +
                               "\" cannot move its cursor; the game needs one that can");
    }
    active_ = true;

    restore_length = 0;
    // The PC's cursor is a blinking underline; a terminal that can set its
    // cursor's style (xterm's DECSCUSR) shows it so, and gets its own style
    // back at the end.
    cursor_style_ = capability("Ss");
    cursor_reset_ = capability("Se");
    if (cursor_style_ == nullptr || cursor_reset_ == nullptr)
        cursor_style_ = cursor_reset_ = nullptr;

    add_restore("sgr0", "\033[m");
    add_restore("cnorm", "\033[?25h");
    if (cursor_reset_ != nullptr) add_restore("Se", "");
    add_restore("rmcup", "");
    terminal_taken = 1;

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
        tcsetattr(STDIN_FILENO, TCSADRAIN, &modes);
        // What curses puts back after a suspension.
        def_prog_mode();
    }
    intrflush(stdscr, FALSE);
    // Keys typed ahead must not cut a drawing short.
    typeahead(-1);
    leaveok(stdscr, FALSE);
    start_colours();
    rows_ = LINES;
    cols_ = COLS;
    resized();

    if (isatty(STDERR_FILENO)) {
        const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null_fd >= 0) {
            saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 10);
            if (saved_stderr >= 0) dup2(null_fd, STDERR_FILENO);
            close(null_fd);
        }
    }
}

Terminal::~Terminal() {
    restore();
}

void Terminal::restore() {
    if (!active_) return;
    active_ = false;
    terminal_taken = 0;
    attrset(A_NORMAL);
    curs_set(1);
    reset_cursor_style();
    endwin();
    delscreen(scr_);
    scr_ = nullptr;
    if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSADRAIN, &shell_modes);
    if (saved_stderr >= 0) {
        dup2(saved_stderr, STDERR_FILENO);
        close(saved_stderr);
        saved_stderr = -1;
    }
}

void Terminal::emergency_restore() {
    if (!terminal_taken) return;
    terminal_taken = 0;
    std::size_t done = 0;
    while (done < restore_length) {
        const ssize_t n = write(STDOUT_FILENO, restore_bytes + done, restore_length - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (have_shell_modes) tcsetattr(STDIN_FILENO, TCSANOW, &shell_modes);
    if (saved_stderr >= 0) dup2(saved_stderr, STDERR_FILENO);
}

void Terminal::suspend() {
    if (!active_) return;
    curs_set(1);
    reset_cursor_style();
    endwin();
    terminal_taken = 0;
    if (saved_stderr >= 0) dup2(saved_stderr, STDERR_FILENO);
}

void Terminal::resume() {
    if (!active_) return;
    if (saved_stderr >= 0) {
        const int null_fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null_fd >= 0) {
            dup2(null_fd, STDERR_FILENO);
            close(null_fd);
        }
    }
    terminal_taken = 1;
    // The first refresh after endwin takes the terminal over again.
    refresh();
    cursor_ = -1;
    resized();
}

void Terminal::resized() {
    int rows = 0;
    int cols = 0;
    const bool known = terminal_size(rows, cols);
    if (known && (rows != LINES || cols != COLS)) resizeterm(rows, cols);
    // A terminal that reads 0x0 (a serial line, some containers) has the
    // size that LINES and COLUMNS give it, or none at all.
    size_known_ = known || (std::getenv("LINES") != nullptr && std::getenv("COLUMNS") != nullptr);
    rows_ = LINES;
    cols_ = COLS;
    full_redraw_ = true;
    clearok(curscr, TRUE);
}

void Terminal::send(const char* s) {
    write_out(s);
}

void Terminal::reset_cursor_style() {
    if (!cursor_styled_) return;
    write_out(cursor_reset_);
    cursor_styled_ = false;
}

void Terminal::bell() {
    if (active_) beep();
}

}  // namespace dormak
