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

bool declares_direct_colour(const ColourFacts& f) {
    return f.rgb || f.tc || f.colorterm == "truecolor" || f.colorterm == "24bit";
}

}  // namespace

PaletteChoice choose_palette(const ColourFacts& f) {
    if (!f.no_color.empty()) return {Palette::none, false};
    // curses speaks direct colour through an entry with RGB and 2^24 colours.
    if (f.rgb && f.colours >= 0x1000000) return {Palette::direct, false};
    if (declares_direct_colour(f) && f.direct_sibling) return {Palette::direct, true};
    if (f.colours >= 256) return {Palette::cube256, false};
    if (f.colours >= 16) return {Palette::ansi16, false};
    if (f.colours >= 8) return {Palette::ansi8, false};
    return {Palette::none, false};
}

std::string direct_sibling_name(std::string_view term) {
    const std::string_view family = term.substr(0, term.find('-'));
    if (family.empty() || term.substr(family.size()) == "-direct") return "";
    return std::string(family) + "-direct";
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
