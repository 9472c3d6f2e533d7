#!/usr/bin/env python3
"""The small icons (16, 22, 24, 32 and 48 pixels), drawn pixel by pixel for
their size: the title screen's logo, "DOR" over "MAK" in yellow on the
console's blue, in a frame with cut corners, from 24 pixels up inside a row
of asterisk dots as on the title screen; the 48 pixel one has the 32's
letters and frame with each of their pixels 2 by 2. Every pixel is one of
three colours or transparent, so nothing blurs. Scaled down from the SVG
these sizes turn soft or to mush; the larger ones are rendered from it
(scripts/render-icons).

    pixel-icons.py FOLDER      writes FOLDER/dormak-<size>.png
    pixel-icons.py --show N    prints the N pixel icon as text
"""
import struct
import sys
import zlib

BLUE = (0x00, 0x00, 0xAA, 0xFF)     # VGA blue, the screen's background
YELLOW = (0xFF, 0xFF, 0x55, 0xFF)   # VGA yellow, the text
CLEAR = (0, 0, 0, 0)

# 3x5 letters for 16 to 24 pixels, 5x7 for 32.
SMALL = {
    "D": ["##.", "#.#", "#.#", "#.#", "##."],
    "O": ["###", "#.#", "#.#", "#.#", "###"],
    "R": ["##.", "#.#", "##.", "#.#", "#.#"],
    "M": ["#.#", "###", "###", "#.#", "#.#"],
    "A": [".#.", "#.#", "###", "#.#", "#.#"],
    "K": ["#.#", "#.#", "##.", "#.#", "#.#"],
}
LARGE = {
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
}

# size: corner radius, frame inset (None: no frame) and thickness, asterisk
# dots (inset, spacing) or None, the font and the size of its pixels, where
# the two words start (column, row), the font's rows between them.
LAYOUT = {
    16: dict(radius=2, frame=None, dots=None, font=SMALL, at=(3, 2), gap=1),
    22: dict(radius=3, frame=2, dots=None, font=SMALL, at=(6, 6), gap=1),
    24: dict(radius=3, frame=3, dots=(1, 3), font=SMALL, at=(7, 7), gap=1),
    32: dict(radius=4, frame=4, dots=(2, 3), font=LARGE, at=(8, 8), gap=2),
    48: dict(radius=5, frame=4, thick=2, dots=(1, 3), font=LARGE, scale=2, at=(7, 8), gap=1),
}


def draw(size):
    lay = LAYOUT[size]
    px = [[BLUE] * size for _ in range(size)]
    r = lay["radius"]
    # Rounded corners: a pixel whose centre lies outside the corner's circle.
    for y in range(size):
        for x in range(size):
            cx = min(max(x + 0.5, r), size - r)
            cy = min(max(y + 0.5, r), size - r)
            if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 > r * r:
                px[y][x] = CLEAR
    if lay["dots"]:
        inset, step = lay["dots"]
        last = size - 1 - inset
        for i in range(inset, last + 1, step):
            for x, y in ((i, inset), (i, last), (inset, i), (last, i)):
                px[y][x] = YELLOW
    if lay["frame"] is not None:
        thick = lay.get("thick", 1)
        for t in range(thick):
            lo, hi = lay["frame"] + t, size - 1 - lay["frame"] - t
            for i in range(lay["frame"] + thick, size - 1 - lay["frame"] - thick + 1):
                for x, y in ((i, lo), (i, hi), (lo, i), (hi, i)):
                    px[y][x] = YELLOW
    font = lay["font"]
    k = lay.get("scale", 1)
    width = len(font["D"][0])
    height = len(font["D"])
    col, row = lay["at"]
    for line, word in enumerate(("DOR", "MAK")):
        for n, letter in enumerate(word):
            for dy, bits in enumerate(font[letter]):
                for dx, bit in enumerate(bits):
                    if bit == "#":
                        y0 = row + k * (line * (height + lay["gap"]) + dy)
                        x0 = col + k * (n * (width + 1) + dx)
                        for y in range(y0, y0 + k):
                            for x in range(x0, x0 + k):
                                px[y][x] = YELLOW
    return px


def png(px):
    size = len(px)
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in line) for line in px)

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def main(argv):
    if len(argv) == 3 and argv[1] == "--show":
        names = {BLUE: "b", YELLOW: "#", CLEAR: " "}
        for line in draw(int(argv[2])):
            print("".join(names[p] for p in line))
        return 0
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    for size in LAYOUT:
        with open(f"{argv[1]}/dormak-{size}.png", "wb") as out:
            out.write(png(draw(size)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
