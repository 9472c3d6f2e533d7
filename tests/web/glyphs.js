// Reading the shown screen back cell by cell, as a person would: each cell of
// a screenshot is compared with every glyph of the font, each brought to the
// cell's size by area averaging (what any smooth scaling comes close to), and
// the cell reads as the glyph it resembles most. A cell is readable when that
// glyph is its own and no other glyph comes close.
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {SITE} from './browser.js';

const COLS = 80, ROWS = 25, CW = 9, CH = 16;

export function loadFont() {
  return new Uint8Array(readFileSync(join(SITE, 'vga16.font')));
}

// A glyph's 9x16 pixels, 1 for ink, as the VGA draws it (the ninth column
// repeats the eighth for the line-drawing bytes 0xC0-0xDF).
export function glyphBits(font, byte) {
  const bits = new Float64Array(CW * CH);
  for (let y = 0; y < CH; ++y) {
    const row = font[byte * CH + y];
    for (let x = 0; x < 8; ++x) bits[y * CW + x] = row & (0x80 >> x) ? 1 : 0;
    bits[y * CW + 8] = byte >= 0xc0 && byte <= 0xdf && row & 1 ? 1 : 0;
  }
  return bits;
}

// How much of device pixel p (of a side n device pixels long showing m VGA
// pixels) each VGA pixel covers: [[vga, weight], ...], weights summing to 1.
function footprint(p, n, m) {
  const s = n / m, a = p / s, b = (p + 1) / s, out = [];
  for (let v = Math.floor(a); v < Math.min(m, Math.ceil(b)); ++v) {
    const w = Math.min(b, v + 1) - Math.max(a, v);
    if (w > 1e-9) out.push([v, w / (b - a)]);
  }
  return out;
}

// png: the screenshot; x0, y0, width, height: the screen's place in it, in
// device pixels; bytes: the 2000 cells' code-page bytes; fg, bg: the text
// and background colour as [r, g, b]. Returns the cells that do not read as
// themselves: [{col, row, byte, readAs, error, margin}].
export function unreadableCells(png, {x0, y0, width, height}, bytes, font, fg, bg) {
  const glyphs = Array.from({length: 256}, (_, b) => glyphBits(font, b));
  // Distinct pictures only: bytes that share a picture read as each other.
  const pictureOf = new Map();
  const candidates = [];
  for (let b = 0; b < 256; ++b) {
    const key = glyphs[b].join('');
    if (!pictureOf.has(key)) {
      pictureOf.set(key, b);
      candidates.push(b);
    }
  }
  const same = (a, b) => pictureOf.get(glyphs[a].join('')) === pictureOf.get(glyphs[b].join(''));
  const fx = Array.from({length: width}, (_, p) => footprint(p, width, COLS * CW));
  const fy = Array.from({length: height}, (_, p) => footprint(p, height, ROWS * CH));
  const d = fg.map((c, i) => c - bg[i]);
  const dd = d.reduce((s, c) => s + c * c, 0);
  const ink = (x, y) => {
    const c = png.pixel(x0 + x, y0 + y);
    return Math.min(1, Math.max(0, c.reduce((s, v, i) => s + (v - bg[i]) * d[i], 0) / dd));
  };
  // The whole screen's ink, for what a cell's edge pixels take from its neighbours.
  const screenInk = (vx, vy) => glyphs[bytes[Math.floor(vy / CH) * COLS + Math.floor(vx / CW)]]
      [(vy % CH) * CW + (vx % CW)];
  const bad = [];
  for (let row = 0; row < ROWS; ++row) {
    for (let col = 0; col < COLS; ++col) {
      const byte = bytes[row * COLS + col];
      // The device pixels whose centres lie in the cell.
      const px0 = Math.ceil((col * CW * width) / (COLS * CW) - 0.5);
      const px1 = Math.ceil(((col + 1) * CW * width) / (COLS * CW) - 0.5);
      const py0 = Math.ceil((row * CH * height) / (ROWS * CH) - 0.5);
      const py1 = Math.ceil(((row + 1) * CH * height) / (ROWS * CH) - 0.5);
      const seen = [], fixed = [], own = [];
      for (let py = py0; py < py1; ++py) {
        for (let px = px0; px < px1; ++px) {
          seen.push(ink(px, py));
          let outside = 0;
          const inside = [];
          for (const [vy, wy] of fy[py]) {
            for (const [vx, wx] of fx[px]) {
              if (Math.floor(vx / CW) === col && Math.floor(vy / CH) === row) {
                inside.push([(vy % CH) * CW + (vx % CW), wx * wy]);
              } else {
                outside += wx * wy * screenInk(vx, vy);
              }
            }
          }
          fixed.push(outside);
          own.push(inside);
        }
      }
      const error = (g) => {
        const bits = glyphs[g];
        let e = 0;
        for (let i = 0; i < seen.length; ++i) {
          let v = fixed[i];
          for (const [k, w] of own[i]) v += w * bits[k];
          e += (seen[i] - v) ** 2;
        }
        return e / seen.length;
      };
      const own_ = error(byte);
      let best = byte, bestOther = Infinity;
      // A blank cell need only be blank.
      for (const g of byte === 0x20 || byte === 0 ? [] : candidates) {
        if (same(g, byte)) continue;
        const e = error(g);
        if (e < bestOther) {
          bestOther = e;
          if (e < own_) best = g;
        }
      }
      // Readable: its own glyph fits best, well within what any other leaves,
      // and the fit is close in itself (edges soft by a pixel at most).
      const margin = bestOther / Math.max(own_, 1e-6);
      if (best !== byte || margin < 3 || own_ > 0.01) {
        bad.push({col: col + 1, row: row + 1, byte, readAs: best, error: +own_.toFixed(4),
                  margin: +margin.toFixed(2)});
      }
    }
  }
  return bad;
}
