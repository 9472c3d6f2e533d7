// Which colour the game asks of the terminal for each DOS colour, by what
// the terminal can show, and which palette a terminal's description gives.
#include "terminal/terminal_colours.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dormak {
namespace {

// One row per DOS colour: the curses colour on a terminal of 8 colours (with
// bold for the bright ones), of 16, of 256, and in direct colour.
struct ColourRow {
    const char* name;
    int ansi8;
    int ansi16;
    int cube256;
    int direct;
};

// clang-format off
const ColourRow colour_rows[16] = {
    {"black",         0,  0,  16, 0x010101},  // one step above black: 0-7 are the theme's
    {"blue",          4,  4,  19, 0x0000AA},
    {"green",         2,  2,  34, 0x00AA00},
    {"cyan",          6,  6,  37, 0x00AAAA},
    {"red",           1,  1, 124, 0xAA0000},
    {"magenta",       5,  5, 127, 0xAA00AA},
    {"brown",         3,  3, 130, 0xAA5500},
    {"light grey",    7,  7, 248, 0xAAAAAA},  // the grey ramp's 168 beats the cube's 175
    {"dark grey",     0,  8, 240, 0x555555},
    {"light blue",    4, 12,  63, 0x5555FF},
    {"light green",   2, 10,  83, 0x55FF55},
    {"light cyan",    6, 14,  87, 0x55FFFF},
    {"light red",     1,  9, 203, 0xFF5555},
    {"light magenta", 5, 13, 207, 0xFF55FF},
    {"yellow",        3, 11, 227, 0xFFFF55},
    {"white",         7, 15, 231, 0xFFFFFF},
};
// clang-format on

TEST(TerminalColours, EachDosColourOnEachKindOfTerminal) {
    for (int dos = 0; dos < 16; ++dos) {
        const ColourRow& row = colour_rows[dos];
        EXPECT_EQ(curses_colour(dos, Palette::ansi8), row.ansi8) << row.name;
        EXPECT_EQ(curses_colour(dos, Palette::ansi16), row.ansi16) << row.name;
        EXPECT_EQ(curses_colour(dos, Palette::cube256), row.cube256) << row.name;
        EXPECT_EQ(curses_colour(dos, Palette::direct), row.direct) << row.name;
        EXPECT_EQ(curses_colour(dos, Palette::none), -1) << row.name;
        // Bright text is bold where the terminal has no bright colours.
        const bool bright = dos >= 8;
        EXPECT_EQ(bright_as_bold(dos, Palette::none), bright) << row.name;
        EXPECT_EQ(bright_as_bold(dos, Palette::ansi8), bright) << row.name;
        for (const Palette p : {Palette::ansi16, Palette::cube256, Palette::direct})
            EXPECT_FALSE(bright_as_bold(dos, p)) << row.name;
    }
}

// No colour of the 256 lies nearer to a VGA colour than the one chosen.
TEST(TerminalColours, TheCubeColourIsTheNearest) {
    const auto rgb_of = [](int i) {
        constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
        if (i >= 232) {
            const auto v = static_cast<std::uint8_t>(8 + 10 * (i - 232));
            return Rgb{v, v, v};
        }
        return Rgb{static_cast<std::uint8_t>(levels[(i - 16) / 36]),
                   static_cast<std::uint8_t>(levels[(i - 16) / 6 % 6]),
                   static_cast<std::uint8_t>(levels[(i - 16) % 6])};
    };
    const auto d2 = [](Rgb a, Rgb b) {
        return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
    };
    for (const Rgb c : vga_palette) {
        const int chosen = nearest_of_256(c);
        ASSERT_GE(chosen, 16);
        for (int i = 16; i < 256; ++i) EXPECT_LE(d2(rgb_of(chosen), c), d2(rgb_of(i), c)) << i;
    }
}

// The terminfo entries of a Debian system, as far as their colours go; the
// ones marked optional come with the ncurses-term package.
struct KnownEntry {
    const char* name;
    EntryColours colours;
    bool optional;
};
constexpr int direct_colours = 0x1000000;
const KnownEntry known_entries[] = {
    {"xterm", {true, 8}, false},
    {"xterm-256color", {true, 256}, false},
    {"xterm-direct", {true, direct_colours, true}, true},
    {"xterm-mono", {true, -1}, false},
    {"mlterm", {true, 8}, true},
    {"mlterm-256color", {true, 256}, true},
    {"mlterm-direct", {true, direct_colours, true}, true},
    {"screen", {true, 8}, false},
    {"screen-256color", {true, 256}, false},
    {"tmux-256color", {true, 256}, false},
    {"tmux-direct", {true, direct_colours, true}, true},
    {"rxvt-unicode-256color", {true, 256}, false},
    {"st-256color", {true, 256}, true},
    {"vt100", {true, -1}, false},
    // A terminal whose entry has tmux's flag for 24-bit colour.
    {"tc-256color", {true, 256, false, true}, false},
    {"tc-direct", {true, direct_colours, true}, false},
};

struct PaletteCase {
    const char* what;
    const char* term;
    std::vector<std::string> env;  // "NAME=value"
    bool ncurses_term;             // the optional entries installed
    Palette palette;
    const char* entry;  // the one to open, "" for TERM's own
};

ColourFacts facts_of(const PaletteCase& c) {
    ColourFacts f;
    f.term = c.term;
    for (const std::string& e : c.env) {
        const std::string name = e.substr(0, e.find('='));
        const std::string value = e.substr(e.find('=') + 1);
        if (name == "NO_COLOR") f.no_color = value;
        if (name == "COLORTERM") f.colorterm = value;
        if (name == "XTERM_VERSION") f.xterm_version = value;
        if (name == "VTE_VERSION") f.vte_version = value;
        if (name == "KONSOLE_VERSION") f.konsole_version = value;
        if (name == "MLTERM") f.mlterm = value;
        if (name == "STY") f.sty = value;
    }
    const std::string term = c.term;
    const bool optional = c.ncurses_term;
    f.entry = [term, optional](const std::string& name) {
        const std::string wanted = name.empty() ? term : name;
        for (const KnownEntry& k : known_entries)
            if (wanted == k.name && (optional || !k.optional)) return k.colours;
        return EntryColours{};
    };
    return f;
}

// Each terminal as it starts the game by default, and the variables it
// inherits or loses on the way: the palette is the best it shows, and never
// more than it can.
TEST(TerminalColours, ThePaletteIsTheBestTheTerminalShows) {
    using P = Palette;
    const PaletteCase cases[] = {
        // xterm: TERM=xterm and XTERM_VERSION; 24-bit since patch 331.
        {"xterm", "xterm", {"XTERM_VERSION=XTerm(379)"}, true, P::direct, "xterm-direct"},
        {"xterm, TERM=xterm-256color",
         "xterm-256color",
         {"XTERM_VERSION=XTerm(379)"},
         true,
         P::direct,
         "xterm-direct"},
        {"xterm without ncurses-term",
         "xterm",
         {"XTERM_VERSION=XTerm(379)"},
         false,
         P::cube256,
         "xterm-256color"},
        {"an old xterm", "xterm", {"XTERM_VERSION=XTerm(330)"}, true, P::cube256, "xterm-256color"},
        {"TERM=xterm, nothing more said", "xterm", {}, true, P::ansi8, ""},
        // mlterm: TERM=mlterm and MLTERM; the 256 colours.
        {"mlterm", "mlterm", {"MLTERM=3.9.3"}, true, P::cube256, "mlterm-256color"},
        {"TERM=mlterm, nothing more said", "mlterm", {}, true, P::ansi8, ""},
        // VTE (gnome-terminal, xfce4-terminal, lxterminal), konsole, kitty,
        // alacritty: COLORTERM, or their own variable where su or sudo
        // dropped it.
        {"COLORTERM=truecolor",
         "xterm-256color",
         {"COLORTERM=truecolor"},
         true,
         P::direct,
         "xterm-direct"},
        {"COLORTERM=24bit on an eight-colour entry",
         "xterm",
         {"COLORTERM=24bit"},
         true,
         P::direct,
         "xterm-direct"},
        {"COLORTERM=truecolor, no direct entry installed",
         "xterm-256color",
         {"COLORTERM=truecolor"},
         false,
         P::cube256,
         ""},
        {"VTE without COLORTERM",
         "xterm-256color",
         {"VTE_VERSION=7006"},
         true,
         P::direct,
         "xterm-direct"},
        {"a VTE older than 24-bit colour",
         "xterm-256color",
         {"VTE_VERSION=3405"},
         true,
         P::cube256,
         ""},
        {"konsole without COLORTERM",
         "xterm-256color",
         {"KONSOLE_VERSION=230805"},
         true,
         P::direct,
         "xterm-direct"},
        {"COLORTERM of another kind", "xterm-256color", {"COLORTERM=yes"}, true, P::cube256, ""},
        // urxvt and st: their own 256-colour entries.
        {"urxvt", "rxvt-unicode-256color", {}, true, P::cube256, ""},
        {"st", "st-256color", {}, true, P::cube256, ""},
        // What a terminal started from xterm inherits says nothing of it.
        {"urxvt started from xterm",
         "rxvt-unicode-256color",
         {"XTERM_VERSION=XTerm(379)"},
         true,
         P::cube256,
         ""},
        // GNU screen drops 24-bit colour whatever it inherits.
        {"screen in a terminal of 24-bit colour",
         "screen",
         {"COLORTERM=truecolor"},
         true,
         P::ansi8,
         ""},
        {"screen-256color in xterm",
         "screen-256color",
         {"COLORTERM=truecolor", "XTERM_VERSION=XTerm(379)"},
         true,
         P::cube256,
         ""},
        // ... also under .screenrc's "term xterm-256color", where only STY
        // tells it is screen.
        {"screen with term xterm-256color, in gnome-terminal",
         "xterm-256color",
         {"STY=1234.pts-0.host", "COLORTERM=truecolor", "VTE_VERSION=7006"},
         true,
         P::cube256,
         ""},
        {"screen with term xterm-256color, in xterm",
         "xterm-256color",
         {"STY=1234.pts-0.host", "XTERM_VERSION=XTerm(379)"},
         true,
         P::cube256,
         ""},
        // tmux passes 24-bit colour on.
        {"tmux, COLORTERM",
         "tmux-256color",
         {"COLORTERM=truecolor"},
         true,
         P::direct,
         "tmux-direct"},
        {"tmux's direct entry", "tmux-direct", {}, true, P::direct, ""},
        {"the Tc flag", "tc-256color", {}, true, P::direct, "tc-direct"},
        // A TERM that asks for no colour gets none.
        {"xterm-mono, COLORTERM", "xterm-mono", {"COLORTERM=truecolor"}, true, P::none, ""},
        {"xterm-mono in xterm", "xterm-mono", {"XTERM_VERSION=XTerm(379)"}, true, P::none, ""},
        {"vt100, COLORTERM", "vt100", {"COLORTERM=truecolor"}, true, P::none, ""},
        {"an unknown TERM", "nosuch", {"COLORTERM=truecolor"}, true, P::none, ""},
        {"NO_COLOR", "xterm", {"NO_COLOR=1", "XTERM_VERSION=XTerm(379)"}, true, P::none, ""},
    };
    for (const PaletteCase& c : cases)
        EXPECT_EQ(choose_palette(facts_of(c)), (PaletteChoice{c.palette, c.entry})) << c.what;
}

// The cursor's colour: the entry's own strings where it has both; for st,
// whose entry has neither, OSC 12 and OSC 104 of its colour 256 (it ignores
// OSC 112); nothing for any other terminal without both, urxvt among them,
// which takes OSC 12 but has no way to give its own colour back.
TEST(TerminalColours, TheCursorsColourByTheEntryOrTheFamily) {
    const CursorColourStrings osc = {"\x1b]12;%p1%s\a", "\x1b]112\a"};
    const CursorColourStrings st = {"\x1b]12;%p1%s\a", "\x1b]104;256\a"};
    const CursorColourStrings none = {};
    struct Case {
        const char* term;
        const char* cs;
        const char* cr;
        CursorColourStrings strings;
    };
    const Case cases[] = {
        {"xterm-256color", "\x1b]12;%p1%s\a", "\x1b]112\a", osc},
        {"tmux-256color", "\x1b]12;%p1%s\x07", "\x1b]112\x07", osc},
        {"foot",
         "\x1b]12;%p1%s\x1b\\",
         "\x1b]112\x1b\\",
         {"\x1b]12;%p1%s\x1b\\", "\x1b]112\x1b\\"}},
        {"rxvt-unicode-256color", nullptr, nullptr, none},
        {"st-256color", nullptr, nullptr, st},
        {"st", nullptr, nullptr, st},
        {"xterm-256color", "\x1b]12;%p1%s\a", nullptr, none},  // a colour it cannot give back
        {"screen", nullptr, nullptr, none},
        {"linux", nullptr, nullptr, none},
        {"rxvt", nullptr, nullptr, none},  // the old rxvt
        {"stterm-like", nullptr, nullptr, none},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cursor_colour_strings(c.term, c.cs, c.cr), c.strings) << c.term;
}

TEST(TerminalColours, TheSiblingsOfATerminalType) {
    EXPECT_EQ(sibling_name("xterm-256color", "direct"), "xterm-direct");
    EXPECT_EQ(sibling_name("tmux-256color", "direct"), "tmux-direct");
    EXPECT_EQ(sibling_name("xterm", "direct"), "xterm-direct");
    EXPECT_EQ(sibling_name("xterm", "256color"), "xterm-256color");
    EXPECT_EQ(sibling_name("xterm-direct", "direct"), "");
    EXPECT_EQ(sibling_name("", "direct"), "");
}

}  // namespace
}  // namespace dormak
