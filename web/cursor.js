// The PC's text cursor over the screen: where it stands, in the colour of
// the text under it, and its blink.
import {COLS, ROWS, CELL_H, cssColour} from './vga.js';

const cursor = document.getElementById('cursor');

// Where the cursor stands, in cells, and whether the game shows it.
export const cursorAt = {col: 1, row: 1, visible: false};

// The PC's cursor blinks in hardware: on or off every 16 frames of the 70 Hz
// text mode, about 4.4 changes a second. A timer makes each change and
// nothing in between, so a waiting page draws nothing else. Each change is
// one of opacity on the cursor's own layer (style.css): the compositor shows
// or hides the layer without the page painting anything again.
const BLINK_MS = (16 * 1000) / 70.086;
const steady = window.matchMedia('(prefers-reduced-motion: reduce)');
let blinkTimer = null;

function blink(on) {
  clearTimeout(blinkTimer);
  blinkTimer = null;
  cursor.style.opacity = '';
  if (!on || steady.matches) return;
  const from = performance.now();
  let n = 0;
  const change = () => {
    ++n;
    cursor.style.opacity = n % 2 ? '0' : '';
    blinkTimer = setTimeout(change, from + (n + 1) * BLINK_MS - performance.now());
  };
  blinkTimer = setTimeout(change, BLINK_MS);
}

// The cursor as the game has just shown the screen: at (col, row), counted
// from 1, in the colour of the text of that cell of the screen, or hidden.
// It starts blinking when it appears and stops when it goes.
export function placeCursor(screen, col, row, visible) {
  if (visible !== cursorAt.visible) blink(visible);
  Object.assign(cursorAt, {col, row, visible});
  cursor.hidden = !visible;
  if (visible) {
    cursor.style.left = `${((col - 1) / COLS) * 100}%`;
    cursor.style.top = `${(((row - 1) * CELL_H + 13) / (ROWS * CELL_H)) * 100}%`;
    cursor.style.background = cssColour(screen.textColourAt(col, row));
  }
}
