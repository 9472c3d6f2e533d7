// Build step: the page's font. Reads VGA console fonts in the PSF1 format
// (8x16 glyphs with a Unicode table, as Debian's console-setup-linux ships
// them, already uncompressed) and writes, for each of the 256 bytes of the
// Kamenický code page, the 16 rows of its glyph (one byte a row, the leftmost
// pixel in the top bit): 4096 bytes the page draws the screen from. A
// character missing from the first font is looked for in the next.
//   vga_glyphs OUT FONT.psf [MORE.psf ...]
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "console/code_page.hpp"

namespace {

constexpr int glyph_rows = 16;

using Glyph = std::array<std::uint8_t, glyph_rows>;

Glyph glyph_at(const std::vector<std::uint8_t>& d, std::size_t at) {
    Glyph g{};
    for (int r = 0; r < glyph_rows; ++r)
        g[static_cast<std::size_t>(r)] = d[at + static_cast<std::size_t>(r)];
    return g;
}

// A font's glyphs by the characters they draw.
using Font = std::map<char32_t, Glyph>;

// The PSF1 format: a 4-byte header, 256 or 512 glyphs, then for each glyph
// its characters as 16-bit values, 0xFFFE before combining sequences (not
// wanted here), 0xFFFF at the end.
bool read_psf1(const std::vector<std::uint8_t>& d, Font& font) {
    const std::uint8_t mode = d[2];
    const std::size_t count = (mode & 1) ? 512 : 256, size = d[3], header = 4;
    if (!(mode & 2) || size != glyph_rows || header + count * size > d.size()) return false;
    std::size_t at = header + count * size;
    for (std::size_t g = 0; g < count && at + 1 < d.size(); ++g) {
        bool in_sequence = false;
        for (; at + 1 < d.size(); at += 2) {
            const char32_t c = char32_t(d[at] | (d[at + 1] << 8));
            if (c == 0xFFFF) break;
            if (c == 0xFFFE) in_sequence = true;
            if (!in_sequence) font.emplace(c, glyph_at(d, header + g * size));
        }
        at += 2;
    }
    return true;
}

bool read_font(const char* path, Font& font) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)),
                                      std::istreambuf_iterator<char>());
    const bool ok = d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04 && read_psf1(d, font);
    if (!ok)
        std::fprintf(stderr, "vga_glyphs: %s is not an 8x16 PSF1 font with a Unicode table\n",
                     path);
    return ok;
}

// Characters some fonts draw under a sibling's code point.
char32_t alias_of(char32_t c) {
    switch (c) {
        case U'\u25BA':  // black right-pointing pointer
            return U'\u25B6';
        case U'\u25C4':  // black left-pointing pointer
            return U'\u25C0';
        case U'\u00B5':  // micro sign
            return U'\u03BC';
        default:
            return c;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fputs("usage: vga_glyphs OUT FONT.psf [MORE.psf ...]\n", stderr);
        return 2;
    }
    std::vector<Font> fonts(static_cast<std::size_t>(argc - 2));
    for (int i = 2; i < argc; ++i)
        if (!read_font(argv[i], fonts[static_cast<std::size_t>(i - 2)])) return 1;

    std::vector<std::uint8_t> out(256 * glyph_rows, 0);
    int missing = 0;
    int missing_text = 0;  // letters, digits, punctuation, frames: the game's texts need them
    // Byte 0 shows as a blank cell, as on the PC.
    for (int b = 1; b < 256; ++b) {
        const char32_t c = dormak::kamenicky_to_unicode[static_cast<std::size_t>(b)];
        const Glyph* found = nullptr;
        for (const char32_t want : {c, alias_of(c)}) {
            for (const Font& f : fonts) {
                if (auto it = f.find(want); it != f.end()) {
                    found = &it->second;
                    break;
                }
            }
            if (found) break;
        }
        if (!found) {
            std::fprintf(stderr, "vga_glyphs: no glyph for byte 0x%02X (U+%04X); left blank\n", b,
                         static_cast<unsigned>(c));
            ++missing;
            // Only the PC's control glyphs (0x01-0x1F, 0x7F) may stay blank.
            if (b >= 0x20 && b != 0x7F) ++missing_text;
            continue;
        }
        for (int r = 0; r < glyph_rows; ++r)
            out[static_cast<std::size_t>(b * glyph_rows + r)] =
                (*found)[static_cast<std::size_t>(r)];
    }
    if (missing_text > 0) {
        std::fprintf(stderr, "vga_glyphs: the fonts lack %d characters of the game's texts\n",
                     missing_text);
        return 1;
    }
    std::ofstream o(argv[1], std::ios::binary);
    o.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!o) {
        std::fprintf(stderr, "vga_glyphs: cannot write %s\n", argv[1]);
        return 1;
    }
    std::fprintf(stderr, "vga_glyphs: %s: 256 glyphs, %d left blank\n", argv[1], missing);
    return 0;
}
