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

// The palette for the style sheet: --vga-0 to --vga-15 set on `style` (the
// root element's), so the page's own buttons in the game's colours take
// them from the game as the screen does.
export function styleColours(style) {
  PALETTE.forEach((_, i) => style.setProperty(`--vga-${i}`, cssColour(i)));
}

// The ninth column of a cell is blank, except for the line-drawing bytes
// 0xC0-0xDF, whose eighth column the VGA repeats so that frames join up.
function ninthColumnRepeats(byte) {
  return byte >= 0xc0 && byte <= 0xdf;
}

// The screen's shape on a VGA monitor: 720x400 pixels stretched over a 4:3
// tube, so each pixel is taller than it is wide.
export const ASPECT = 4 / 3;

// Where the screen goes in an area of width x height device pixels: as large
// as fits at 4:3, in whole device pixels. Returns its size and, for each
// axis, the whole factor at or above the size (the first, sharp step of the
// scaling).
export function screenGeometry(width, height) {
  let w = Math.max(1, Math.floor(Math.min(width, height * ASPECT)));
  let h = Math.round(w / ASPECT);
  if (h > height) {
    h = Math.max(1, Math.floor(height));
    w = Math.max(1, Math.round(h * ASPECT));
  }
  const kx = Math.max(1, Math.ceil(w / (COLS * CELL_W) - 1e-9));
  const ky = Math.max(1, Math.ceil(h / (ROWS * CELL_H) - 1e-9));
  return {width: w, height: h, kx, ky};
}

// The screen's letters read as themselves down to three quarters of a
// device pixel to each of the VGA's pixels across: 540 device pixels for
// its 720. A screen shown smaller is a picture of the game; the page then
// shows the screen's text beside it as well (layout.js).
export const LEGIBLE_SCALE = 0.75;
export const legible = (geometry) => geometry.width >= LEGIBLE_SCALE * COLS * CELL_W;

export class VgaScreen {
  // canvas: the one the player sees; its size in device pixels comes from
  // resize(). glyphs: 256 x 16 bytes, one byte a glyph row, the leftmost
  // pixel in the top bit.
  constructor(canvas, glyphs) {
    this.canvas = canvas;
    this.glyphs = glyphs;
    // The VGA's own 720x400 pixels.
    this.source = document.createElement('canvas');
    this.source.width = COLS * CELL_W;
    this.source.height = ROWS * CELL_H;
    this.ctx = this.source.getContext('2d', {alpha: false});
    // The same, blown up by a whole factor with every pixel a sharp block.
    this.blocks = document.createElement('canvas');
    this.image = this.ctx.createImageData(COLS * CELL_W, ROWS * CELL_H);
    this.pixels = new Uint32Array(this.image.data.buffer);
    this.colours = PALETTE.map(([r, g, b]) => ((255 << 24) | (b << 16) | (g << 8) | r) >>> 0);
    // The cells as drawn; none at first (255 is no colour), so the first
    // draw draws them all.
    this.cells = new Uint8Array(COLS * ROWS * 3).fill(255);
    this.geometry = null;
  }

  // The shown canvas becomes width x height device pixels.
  resize(geometry) {
    const g = this.geometry;
    if (g && g.width === geometry.width && g.height === geometry.height) return;
    this.geometry = geometry;
    this.canvas.width = geometry.width;
    this.canvas.height = geometry.height;
    this.blocks.width = COLS * CELL_W * geometry.kx;
    this.blocks.height = ROWS * CELL_H * geometry.ky;
    this.show();
  }

  // The VGA's pixels onto the shown canvas, the way that keeps letters
  // letters at any size: first nearest-neighbour up by the whole factor at or
  // above the size, then smoothly down to the size. The smooth step shrinks
  // by less than half, so an edge blurs over one device pixel at most and no
  // pixel column is ever dropped, as a plain nearest-neighbour shrink would.
  show() {
    if (!this.geometry) return;
    const b = this.blocks.getContext('2d', {alpha: false});
    b.imageSmoothingEnabled = false;
    b.drawImage(this.source, 0, 0, this.blocks.width, this.blocks.height);
    // Kept in memory (willReadFrequently), the shown canvas is painted with
    // the page rather than handed to the compositor as a layer of its own:
    // WebKitGTK composites every layer again at each frame, so a layer the
    // size of the screen made each blink of the cursor cost a composite of it.
    // Desynchronized, chromium hands the canvas on only when it is drawn, not
    // again with every frame (each blink) as it did.
    const out = this.canvas.getContext('2d', {alpha: false, willReadFrequently: true, desynchronized: true});
    out.imageSmoothingEnabled = true;
    // Bilinear: the higher qualities reach further and soften more.
    out.imageSmoothingQuality = 'low';
    out.drawImage(this.blocks, 0, 0, this.canvas.width, this.canvas.height);
  }

  // cells: character, text colour and background of each cell, row by row.
  // Only the cells that changed are drawn, and only their rows are put on
  // the VGA's canvas: an echoed key or a moved prompt costs a row, not the screen.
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
    this.show();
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
