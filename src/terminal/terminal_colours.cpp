#include "terminal/terminal_colours.hpp"

namespace dormak {

namespace {

// DOS colour numbers 0-7 as the terminal's: DOS counts blue, green, red;
// the terminal red, green, blue.
constexpr int dos_to_ansi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The levels of each channel in the 6x6x6 cube of indices 16-231.
constexpr int cube_levels[6] = {0, 95, 135, 175, 215, 255};

int distance2(int r, int g, int b, Rgb c) {
    return (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
}

std::string_view family(std::string_view term) {
    return term.substr(0, term.find('-'));
}

// The first number in a text ("XTerm(379)" gives 379), -1 when there is none.
int number_in(std::string_view s) {
    const std::size_t at = s.find_first_of("0123456789");
    if (at == std::string_view::npos) return -1;
    int n = 0;
    for (std::size_t i = at; i < s.size() && s[i] >= '0' && s[i] <= '9' && n < 100'000'000; ++i)
        n = n * 10 + (s[i] - '0');
    return n;
}

enum class Declared { nothing, cube, direct };

// What the terminal emulator the game talks to says it can show, beyond its
// TERM. A variable counts only beside a TERM of the emulator's own family:
// set by xterm, it is inherited by everything started in it (another
// terminal, GNU screen, tmux), and those set TERM to their own.
Declared declared_by_emulator(const ColourFacts& f) {
    const std::string_view fam = family(f.term);
    const bool vte_direct = !f.vte_version.empty() && number_in(f.vte_version) >= 3600;
    Declared d = Declared::nothing;
    if (fam == "xterm") {
        // xterm has drawn 256 colours for decades, and 24-bit colour since
        // its patch 331.
        if (!f.xterm_version.empty())
            d = number_in(f.xterm_version) >= 331 ? Declared::direct : Declared::cube;
        // VTE (from 0.36 on) and konsole draw 24-bit colour; they say so by
        // COLORTERM too, which su, sudo and ssh drop.
        if (vte_direct || !f.konsole_version.empty()) d = Declared::direct;
    }
    if (fam == "vte" && vte_direct) d = Declared::direct;
    // mlterm draws the 256 colours exactly, though its TERM says eight.
    if (fam == "mlterm" && !f.mlterm.empty()) d = Declared::cube;
    return d;
}

}  // namespace

PaletteChoice choose_palette(const ColourFacts& f) {
    if (!f.no_color.empty()) return {Palette::none, ""};
    const EntryColours own = f.entry ? f.entry("") : EntryColours{};
    // A TERM that asks for no colour (xterm-mono, vt100) gets none, whatever
    // else says more.
    if (!own.found || own.colours < 8) return {Palette::none, ""};
    // curses speaks direct colour through an entry with RGB and 2^24 colours.
    if (own.rgb && own.colours >= 0x1000000) return {Palette::direct, ""};
    const Declared emulator = declared_by_emulator(f);
    // GNU screen drops every 24-bit colour, whatever the terminal around it
    // (whose COLORTERM it passes on) can show; it says so by its TERM, or,
    // under a `term` line of .screenrc that names another (xterm-256color),
    // by the STY it sets for the programs in it.
    const bool screen = f.term.rfind("screen", 0) == 0 || !f.sty.empty();
    const bool direct_declared =
        !screen && (own.rgb || own.tc || f.colorterm == "truecolor" || f.colorterm == "24bit" ||
                    emulator == Declared::direct);
    const auto sibling = [&](std::string_view kind, int at_least, bool rgb) {
        const std::string name = sibling_name(f.term, kind);
        if (name.empty()) return std::string();
        const EntryColours e = f.entry(name);
        return e.found && e.colours >= at_least && (e.rgb || !rgb) ? name : std::string();
    };
    if (direct_declared) {
        const std::string name = sibling("direct", 0x1000000, true);
        if (!name.empty()) return {Palette::direct, name};
    }
    if (own.colours >= 256) return {Palette::cube256, ""};
    if (direct_declared || emulator != Declared::nothing) {
        const std::string name = sibling("256color", 256, false);
        if (!name.empty()) return {Palette::cube256, name};
    }
    if (own.colours >= 16) return {Palette::ansi16, ""};
    return {Palette::ansi8, ""};
}

CursorColourStrings cursor_colour_strings(std::string_view term, const char* cs, const char* cr) {
    if (cs != nullptr && cr != nullptr) return {cs, cr};
    // st takes OSC 12 but not xterm's OSC 112; its cursor's colour is its
    // colour 256, which OSC 104 gives back. (urxvt takes OSC 12 too, but
    // neither gives it back nor says what it was: its cursor is left alone.)
    if (family(term) == "st") return {"\x1b]12;%p1%s\a", "\x1b]104;256\a"};
    return {};
}

std::string sibling_name(std::string_view term, std::string_view kind) {
    const std::string_view fam = family(term);
    if (fam.empty()) return "";
    std::string name = std::string(fam) + "-" + std::string(kind);
    return name == term ? "" : name;
}

int nearest_of_256(Rgb c) {
    int best = 16;
    int best_d = distance2(0, 0, 0, c);
    for (int i = 16; i < 256; ++i) {
        int r, g, b;
        if (i < 232) {
            r = cube_levels[(i - 16) / 36];
            g = cube_levels[(i - 16) / 6 % 6];
            b = cube_levels[(i - 16) % 6];
        } else {
            r = g = b = 8 + 10 * (i - 232);
        }
        const int d = distance2(r, g, b, c);
        if (d < best_d) {
            best = i;
            best_d = d;
        }
    }
    return best;
}

int curses_colour(int dos, Palette p) {
    dos &= 15;
    switch (p) {
        case Palette::none:
            return -1;
        case Palette::ansi8:
            return dos_to_ansi[dos & 7];
        case Palette::ansi16:
            return dos_to_ansi[dos & 7] + (dos >= 8 ? 8 : 0);
        case Palette::cube256:
            return nearest_of_256(vga_palette[static_cast<std::size_t>(dos)]);
        case Palette::direct: {
            const Rgb c = vga_palette[static_cast<std::size_t>(dos)];
            const int rgb = c.r << 16 | c.g << 8 | c.b;
            // The direct-colour entries give numbers below 8 to the
            // terminal's own eight colours, so black, which a theme may
            // make anything, is asked for one step above it.
            return rgb < 8 ? 0x010101 : rgb;
        }
    }
    return -1;
}

bool bright_as_bold(int dos, Palette p) {
    return (dos & 15) >= 8 && (p == Palette::none || p == Palette::ansi8);
}

}  // namespace dormak
