// The PC's colours on a terminal: which colour the game asks of curses for
// each of the sixteen DOS colours, by what the terminal can show. Pure
// functions, so the whole mapping can be checked in a table.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/vga_palette.hpp"

namespace dormak {

// How the game's colours reach the terminal.
enum class Palette {
    none,     // no colours (or NO_COLOR): the terminal's own; bright text bold
    ansi8,    // eight colours, as the terminal's theme has them; bright text bold
    ansi16,   // sixteen colours, as the terminal's theme has them
    cube256,  // the nearest of the 256-colour cube and grey ramp (16-255), which no theme changes
    direct,   // 24-bit colour: the VGA colours exactly
};

// What a terminfo entry says of a terminal's colours.
struct EntryColours {
    bool found = false;
    int colours = 0;   // the number of colours (-1 or 0: none)
    bool rgb = false;  // the RGB flag: colours are 0xRRGGBB
    bool tc = false;   // the Tc flag (tmux's name for a terminal of 24-bit colour)
};

// What the terminal says of itself: its type, the variables that terminals
// set for the programs in them, and its terminfo entries.
struct ColourFacts {
    std::string term;             // TERM
    std::string no_color;         // NO_COLOR: when set, the terminal's own colours
    std::string colorterm;        // COLORTERM ("truecolor" or "24bit": 24-bit colour)
    std::string xterm_version;    // XTERM_VERSION, set by xterm ("XTerm(379)")
    std::string vte_version;      // VTE_VERSION, set by VTE terminals (gnome-terminal ...): "7006"
    std::string konsole_version;  // KONSOLE_VERSION, set by konsole
    std::string mlterm;           // MLTERM, set by mlterm
    std::string sty;              // STY, set by GNU screen whatever TERM it gives
    // The terminfo entry of a name ("" for TERM's own).
    std::function<EntryColours(const std::string&)> entry;
};

struct PaletteChoice {
    Palette palette = Palette::none;
    // The terminfo entry to open ("" for TERM's own): curses sends 256 or
    // 24-bit colours only through an entry made for them, so a terminal that
    // can show more than its TERM says is opened through a sibling entry of
    // the same terminal (xterm-direct for TERM=xterm).
    std::string entry;
    bool operator==(const PaletteChoice&) const = default;
};

PaletteChoice choose_palette(const ColourFacts& facts);

// The family's entry of a kind ("xterm-256color", "direct" gives
// "xterm-direct"), or "" when TERM is that entry already.
std::string sibling_name(std::string_view term, std::string_view kind);

// How the game sets its cursor's colour (a terminfo string whose one
// parameter is the colour, "rgb:RR/GG/BB") and gives the terminal's own
// back; both empty where the terminal cannot do both.
struct CursorColourStrings {
    std::string set;
    std::string reset;
    bool operator==(const CursorColourStrings&) const = default;
};
// From TERM and its entry's Cs and Cr (nullptr where it has none). st's
// entry has neither, though st sets its cursor's colour by xterm's OSC 12
// and gives its own back by OSC 104 (of its colour 256): its family gets
// those.
CursorColourStrings cursor_colour_strings(std::string_view term, const char* cs, const char* cr);

// The curses colour number of a DOS colour (0-15): 0-7 or 0-15 in the
// terminal's ANSI order, 16-255, or 0xRRGGBB for direct colour.
int curses_colour(int dos, Palette p);
// Whether a foreground needs bold to be bright on that palette.
bool bright_as_bold(int dos, Palette p);
// The index of the colour of the 256-colour cube or grey ramp nearest to c.
int nearest_of_256(Rgb c);

}  // namespace dormak
