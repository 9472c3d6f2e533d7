// The sixteen text colours as the PC's VGA card showed them: every front end
// draws the game's colour numbers in these (the terminal exactly or as near as
// it can, the browser page exactly).
#pragma once

#include <array>
#include <cstdint>

namespace dormak {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    bool operator==(const Rgb&) const = default;
};

// By colour number (0 black ... 15 white). The card's 6-bit levels 0, 21, 42
// and 63 are 0, 85, 170 and 255 on a screen of 8 bits a channel; brown is the
// card's own exception, its green halved.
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

}  // namespace dormak
