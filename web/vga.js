// The VGA text screen: 80x25 cells of 9x16 pixels drawn from the PC font's
// 8x16 glyphs, in the 16 colours of the VGA palette.

export const COLS = 80;
export const ROWS = 25;
export const CELL_W = 9;
export const CELL_H = 16;

// The 16 text-mode colours as the VGA's palette gave them: the game's own,
// which the page takes from its module (rgbOf gives 0xRRGGBB of a colour
// number) before it draws anything.
export const PALETTE = [];
export function setPalette(rgbOf) {
  PALETTE.length = 0;
  for (let i = 0; i < 16; ++i) {
    const c = rgbOf(i);
    PALETTE.push([(c >> 16) & 255, (c >> 8) & 255, c & 255]);
  }
}

export function cssColour(i) {
  const [r, g, b] = PALETTE[i & 15];
  return `rgb(${r}, ${g}, ${b})`;
}

// The ninth column of a cell is blank, except for the line-drawing bytes
// 0xC0-0xDF, whose eighth column the VGA repeats so that frames join up.
function ninthColumnRepeats(byte) {
  return byte >= 0xc0 && byte <= 0xdf;
}

export class VgaScreen {
  // glyphs: 256 x 16 bytes, one byte a glyph row, the leftmost pixel in the top bit.
  constructor(canvas, glyphs) {
    this.ctx = canvas.getContext('2d', {alpha: false});
    this.glyphs = glyphs;
    this.image = this.ctx.createImageData(COLS * CELL_W, ROWS * CELL_H);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.colours = PALETTE.map(([r, g, b]) => ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0);
    // The cells as drawn; none at first (255 is no colour), so the first
    // draw draws them all.
    this.cells = new Uint8Array(COLS * ROWS * 3).fill(255);
  }

  // cells: character, text colour and background of each cell, row by row.
  // Only the cells that changed are drawn, and only their rows are put on
  // the canvas: an echoed key or a moved prompt costs a row, not the screen.
  draw(cells) {
    let first = ROWS, last = -1;
    for (let i = 0; i < COLS * ROWS; ++i) {
      const k = i * 3;
      const ch = cells[k], fg = cells[k + 1], bg = cells[k + 2];
      if (this.cells[k] === ch && this.cells[k + 1] === fg && this.cells[k + 2] === bg) continue;
      this.cells[k] = ch;
      this.cells[k + 1] = fg;
      this.cells[k + 2] = bg;
      const row = Math.floor(i / COLS);
      this.drawCell(i % COLS, row, ch, this.colours[fg & 15], this.colours[bg & 7]);
      if (first === ROWS) first = row;
      last = row;
    }
    if (last < 0) return;
    const width = COLS * CELL_W;
    this.ctx.putImageData(this.image, 0, 0, 0, first * CELL_H, width, (last - first + 1) * CELL_H);
  }

  drawCell(col, row, ch, fg, bg) {
    const width = COLS * CELL_W;
    let at = row * CELL_H * width + col * CELL_W;
    const wide = ninthColumnRepeats(ch);
    for (let y = 0; y < CELL_H; ++y, at += width) {
      const bits = this.glyphs[ch * CELL_H + y];
      for (let x = 0; x < 8; ++x) this.pixels[at + x] = bits & (0x80 >> x) ? fg : bg;
      this.pixels[at + 8] = wide && bits & 1 ? fg : bg;
    }
  }

  // The colours of the cell at (col, row), 1-based, as the cursor takes them.
  textColourAt(col, row) {
    return this.cells[((row - 1) * COLS + (col - 1)) * 3 + 1];
  }
}

// The scale, in device pixels per VGA pixel, at which 720x400 fits an area
// given in CSS pixels on a display of device-pixel ratio dpr: the largest
// whole number that fits, so every VGA pixel is a square of equal device
// pixels. Where even one does not fit, the screen is shrunk to fit; on a
// dense display (a phone) where the whole factor would waste a quarter or
// more of the room, it is stretched to fit too: its pixels then differ by
// one device pixel at most, too little to see, and stay sharp.
export function screenScale(width, height, dpr) {
  const fit = Math.min((width * dpr) / (COLS * CELL_W), (height * dpr) / (ROWS * CELL_H));
  if (fit < 1) return fit;
  const whole = Math.floor(fit);
  return dpr >= 2 && whole < 3 && fit / whole >= 1.25 ? fit : whole;
}
