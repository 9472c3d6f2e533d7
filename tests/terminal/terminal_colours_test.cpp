// Which colour the game asks of the terminal for each DOS colour, by what
// the terminal can show, and which palette a terminal's description gives.
#include "terminal/terminal_colours.hpp"

#include <gtest/gtest.h>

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

struct PaletteCase {
    const char* what;
    ColourFacts facts;
    PaletteChoice choice;
};

TEST(TerminalColours, ThePaletteFollowsWhatTheTerminalSays) {
    const PaletteCase cases[] = {
        {"no colours at all", {"", "", -1, false, false, false}, {Palette::none, false}},
        {"eight colours", {"", "", 8, false, false, false}, {Palette::ansi8, false}},
        {"sixteen colours", {"", "", 16, false, false, false}, {Palette::ansi16, false}},
        {"256 colours", {"", "", 256, false, false, false}, {Palette::cube256, false}},
        {"an entry made for direct colour",
         {"", "", 0x1000000, true, false, false},
         {Palette::direct, false}},
        {"COLORTERM=truecolor, a direct sibling installed",
         {"", "truecolor", 256, false, false, true},
         {Palette::direct, true}},
        {"COLORTERM=24bit on an eight-colour entry",
         {"", "24bit", 8, false, false, true},
         {Palette::direct, true}},
        {"the Tc flag", {"", "", 256, false, true, true}, {Palette::direct, true}},
        {"COLORTERM=truecolor, no sibling installed",
         {"", "truecolor", 256, false, false, false},
         {Palette::cube256, false}},
        {"sibling installed, nothing declared",
         {"", "", 256, false, false, true},
         {Palette::cube256, false}},
        {"COLORTERM of another kind",
         {"", "yes", 256, false, false, true},
         {Palette::cube256, false}},
        {"NO_COLOR", {"1", "truecolor", 0x1000000, true, false, true}, {Palette::none, false}},
    };
    for (const PaletteCase& c : cases) EXPECT_EQ(choose_palette(c.facts), c.choice) << c.what;
}

TEST(TerminalColours, TheDirectSiblingOfATerminalType) {
    EXPECT_EQ(direct_sibling_name("xterm-256color"), "xterm-direct");
    EXPECT_EQ(direct_sibling_name("tmux-256color"), "tmux-direct");
    EXPECT_EQ(direct_sibling_name("xterm"), "xterm-direct");
    EXPECT_EQ(direct_sibling_name("xterm-direct"), "");
    EXPECT_EQ(direct_sibling_name(""), "");
}

}  // namespace
}  // namespace dormak
