// The PC's colours on a terminal: which colour the game asks of curses for
// each of the sixteen DOS colours, by what the terminal can show. Pure
// functions, so the whole mapping can be checked in a table.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dormak {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// The sixteen colours as the PC's VGA card showed them, by DOS number.
inline constexpr std::array<Rgb, 16> vga_palette = {{
    {0, 0, 0},        // black
    {0, 0, 170},      // blue
    {0, 170, 0},      // green
    {0, 170, 170},    // cyan
    {170, 0, 0},      // red
    {170, 0, 170},    // magenta
    {170, 85, 0},     // brown
    {170, 170, 170},  // light grey
    {85, 85, 85},     // dark grey
    {85, 85, 255},    // light blue
    {85, 255, 85},    // light green
    {85, 255, 255},   // light cyan
    {255, 85, 85},    // light red
    {255, 85, 255},   // light magenta
    {255, 255, 85},   // yellow
    {255, 255, 255},  // white
}};

// How the game's colours reach the terminal.
enum class Palette {
    none,     // no colours (or NO_COLOR): the terminal's own; bright text bold
    ansi8,    // eight colours, as the terminal's theme has them; bright text bold
    ansi16,   // sixteen colours, as the terminal's theme has them
    cube256,  // the nearest of the 256-colour cube and grey ramp (16-255), which no theme changes
    direct,   // 24-bit colour: the VGA colours exactly
};

// What the terminal says of itself.
struct ColourFacts {
    std::string no_color;   // the NO_COLOR variable
    std::string colorterm;  // the COLORTERM variable
    int colours = 0;        // the terminfo entry's number of colours
    bool rgb = false;       // the entry's RGB flag
    bool tc = false;        // the entry's Tc flag (tmux's name for the same)
    // Whether a direct-colour entry of the same terminal is installed
    // (xterm-direct beside xterm-256color).
    bool direct_sibling = false;
};

struct PaletteChoice {
    Palette palette = Palette::none;
    // Open the direct-colour sibling instead of TERM's own entry: curses
    // sends 24-bit colours only through an entry made for them.
    bool open_sibling = false;
    bool operator==(const PaletteChoice&) const = default;
};

PaletteChoice choose_palette(const ColourFacts& facts);

// The name of the direct-colour entry of a terminal type ("xterm-256color"
// gives "xterm-direct"), or "" when it is one already.
std::string direct_sibling_name(std::string_view term);

// The curses colour number of a DOS colour (0-15): 0-7 or 0-15 in the
// terminal's ANSI order, 16-255, or 0xRRGGBB for direct colour.
int curses_colour(int dos, Palette p);
// Whether a foreground needs bold to be bright on that palette.
bool bright_as_bold(int dos, Palette p);
// The index of the colour of the 256-colour cube or grey ramp nearest to c.
int nearest_of_256(Rgb c);

}  // namespace dormak
