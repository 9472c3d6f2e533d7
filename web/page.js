// The page around the game: loads the font and the game, hands the game its
// screen, keys, speaker and reader, scales the screen to the window, and
// offers another game when one ends.
import createDormak from './dormak.js';
import {COLS, ROWS, CELL_H, VgaScreen, cssColour, screenGeometry, setPalette} from './vga.js';
import {KeyBuffer, Typematic, pcKeyBytes, pcKeyboard} from './keys.js';
import {Speaker} from './speaker.js';

const $ = (id) => document.getElementById(id);
const game = $('game');
const frame = $('frame');
const cursor = $('cursor');
const reader = $('reader');
const touchKeys = $('touch-keys');
const againBox = $('again-box');
const againButton = $('again');
const controls = $('controls');
const muteButton = $('mute');
const fullButton = $('fullscreen');
const turnHint = $('turn-hint');
const FOOTER = '< Ak si si prečítal stlač klávesu. >';
const PROMPT = '??? -';

const keys = new KeyBuffer();
const typematic = new Typematic((bytes) => keys.push(bytes));
const speaker = new Speaker();

// What the tests read back: the cells, the tones, where the page stands.
const hook = {
  state: 'loading',
  games: 0,
  taken: 0,  // key bytes the game has read
  firstDrawAt: null,
  tones: speaker.log,
  audio: () => (speaker.ctx ? speaker.ctx.state : null),
  cells: () => null,
  reader: () => reader.textContent,
  // True while the game stands waiting for a key.
  waiting: () => keys.waiter !== null,
};
window.dormak = hook;

// ---- layout ----

let vga = null;
// Where the cursor stands, in cells, and whether the game shows it.
const cursorAt = {col: 1, row: 1, visible: false};

// The screen fills the window at a VGA monitor's 4:3, in whole device
// pixels. The buttons stand in the black beside it where there is room,
// else in a strip of their own above it; the touch keys (which take the
// buttons in among them) have a strip below it, or on a wide window a
// column beside it.
function layout() {
  const dpr = window.devicePixelRatio || 1;
  const touch = !touchKeys.hidden;
  // A phone on its side: the touch keys stand beside the screen, which gets
  // the whole height.
  touchKeys.classList.toggle('beside', touch && window.innerWidth > window.innerHeight * 1.7);
  const beside = touchKeys.classList.contains('beside');
  const w = window.innerWidth - (beside ? touchKeys.offsetWidth : 0);
  let h = window.innerHeight - (touch && !beside ? touchKeys.offsetHeight : 0);
  let bar = 0;
  if (!touch) {
    controls.classList.add('beside');
    const g = screenGeometry(Math.round(w * dpr), Math.floor(h * dpr));
    if ((w - g.width / dpr) / 2 < controls.offsetWidth + 8) {
      controls.classList.remove('beside');
      bar = controls.offsetHeight + 8;
    }
  }
  h -= bar;
  const g = screenGeometry(Math.round(w * dpr), Math.floor(h * dpr));
  g.width = exact(g.width, dpr);
  g.height = exact(g.height, dpr);
  const sw = g.width / dpr;
  const sh = g.height / dpr;
  // Whole CSS and device pixels from the corner, so the canvas's pixels are the display's.
  const left = onPixel((w - sw) / 2, dpr);
  const top = onPixel(bar + (h - sh) / 2, dpr);
  Object.assign(frame.style, {left: `${left}px`, top: `${top}px`, width: `${sw}px`, height: `${sh}px`});
  if (vga) vga.resize(g);
  // The end's button stands on the (then empty) screen, clear of the touch keys.
  againBox.style.top = `${top + sh * 0.6}px`;
  // A phone held upright gets the screen at a third of its height: once,
  // below the screen, the page says that turning it gives more.
  const upright = touch && window.innerHeight > window.innerWidth;
  if (upright && turnHint.dataset.shown === undefined) {
    turnHint.dataset.shown = '';
    turnHint.hidden = false;
  } else if (!upright) {
    turnHint.hidden = true;
  }
  turnHint.style.top = `${top + sh + 12}px`;
}

// The browser places a canvas exactly on the display's pixels only at a
// whole number of CSS pixels: n device pixels, or the nearest count below
// that is one, so that the canvas is neither stretched nor shifted by a
// fraction of a pixel on its way out.
function exact(n, dpr) {
  for (let m = n; m > n - 64 && m > 0; --m) {
    const css = m / dpr;
    if (Math.abs(css - Math.round(css)) < 1e-3) return m;
  }
  return n;
}

// The whole CSS pixel nearest to x that also starts a device pixel (with a
// pixel ratio of 1.1 one in ten does): a few pixels off the centre are not
// seen, a canvas resampled by a fraction of a pixel is.
function onPixel(x, dpr) {
  const at = Math.round(x);
  for (let d = 0; d <= 32; ++d) {
    for (const t of [at - d, at + d]) {
      if (t >= 0 && Math.abs(t * dpr - Math.round(t * dpr)) < 1e-3) return t;
    }
  }
  return Math.max(0, at);
}

function showTouchKeys() {
  if (!touchKeys.hidden) return;
  touchKeys.hidden = false;
  touchKeys.append(muteButton, fullButton);
  layout();
}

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

// ---- keys ----

// The PC's keyboard, from the game once it has loaded.
let keyboard = null;

function startSound() {
  speaker.start();
}

game.addEventListener('keydown', (ev) => {
  startSound();
  turnHint.hidden = true;
  const bytes = keyboard ? pcKeyBytes(ev, keyboard) : null;
  if (bytes === null) return;
  ev.preventDefault();
  if (ev.repeat || hook.state !== 'playing') return;
  if (bytes.length) typematic.down(ev.code || ev.key, bytes);
});
game.addEventListener('keyup', (ev) => typematic.up(ev.code || ev.key));
game.addEventListener('blur', () => typematic.stop());
// A click anywhere on the black gives the game the keyboard back.
game.addEventListener('pointerdown', (ev) => {
  if (ev.pointerType === 'touch') showTouchKeys();
  startSound();
  game.focus();
});
// A long press on the screen is no request to save a picture.
game.addEventListener('contextmenu', (ev) => ev.preventDefault());
window.addEventListener('touchstart', showTouchKeys, {passive: true, once: true});
if (window.matchMedia('(pointer: coarse)').matches) showTouchKeys();

// A touch key gives its letter or digit; the page key gives Enter.
const touchKeyBytes = (b) => (b.dataset.key === 'page' ? [13] : [b.dataset.key.charCodeAt(0)]);

touchKeys.addEventListener('pointerdown', (ev) => {
  const b = ev.target.closest('button[data-key]');
  if (!b) return;
  ev.preventDefault();  // the game keeps the focus
  startSound();
  turnHint.hidden = true;
  if (hook.state !== 'playing') return;
  keys.push(touchKeyBytes(b));
});
// Screen readers press buttons with a click, without a pointer.
touchKeys.addEventListener('click', (ev) => {
  const b = ev.target.closest('button[data-key]');
  if (!b || ev.detail !== 0 || hook.state !== 'playing') return;
  keys.push(touchKeyBytes(b));
  game.focus();
});

muteButton.addEventListener('click', () => {
  const muted = !speaker.muted;
  speaker.setMuted(muted);
  muteButton.textContent = muted ? 'Zvuk: vypnutý' : 'Zvuk: zapnutý';
  muteButton.classList.toggle('off', muted);
  game.focus();
});

// Full screen, where the browser has it; on a touch screen it also asks for
// landscape, where the browser lets a page turn itself.
const root = document.documentElement;
const requestFull = root.requestFullscreen || root.webkitRequestFullscreen;
const fullElement = () => document.fullscreenElement || document.webkitFullscreenElement || null;
if (requestFull && (document.fullscreenEnabled || document.webkitFullscreenEnabled)) {
  fullButton.hidden = false;
}
fullButton.addEventListener('click', async () => {
  try {
    if (fullElement()) {
      await (document.exitFullscreen || document.webkitExitFullscreen).call(document);
    } else {
      await requestFull.call(root);
      if (!touchKeys.hidden && screen.orientation && screen.orientation.lock) {
        await screen.orientation.lock('landscape').catch(() => {});
      }
    }
  } catch (e) {
    // Refused (no gesture, a frame without the permission): the page stays as it is.
  }
  game.focus();
});
const fullChanged = () => {
  fullButton.setAttribute('aria-pressed', String(fullElement() !== null));
  layout();
};
document.addEventListener('fullscreenchange', fullChanged);
document.addEventListener('webkitfullscreenchange', fullChanged);

// A hidden page's timers run once a second at most: its speaker keeps quiet.
document.addEventListener('visibilitychange', () => speaker.setHidden(document.hidden));

// The end and its button take only a key pressed after they appeared: a key
// held down through the last pages (its repeats turn them, as on the PC)
// does not also press "Hrať znova" behind the player's back.
let freshKeys = null;
const keyName = (ev) => ev.code || ev.key;
window.addEventListener('keydown', (ev) => {
  if (freshKeys === null) return;
  if (!ev.repeat) freshKeys.add(keyName(ev));
  else if (!freshKeys.has(keyName(ev))) ev.preventDefault();
}, true);
window.addEventListener('keyup', (ev) => {
  if (freshKeys !== null && !freshKeys.has(keyName(ev))) ev.preventDefault();
}, true);

// ---- the machine's page side ----

function page(screen) {
  return {
    present(cells, col, row, visible) {
      screen.draw(cells);
      if (visible !== cursorAt.visible) blink(visible);
      Object.assign(cursorAt, {col, row, visible});
      cursor.hidden = !visible;
      if (visible) {
        cursor.style.left = `${((col - 1) / COLS) * 100}%`;
        cursor.style.top = `${(((row - 1) * CELL_H + 13) / (ROWS * CELL_H)) * 100}%`;
        cursor.style.background = cssColour(screen.textColourAt(col, row));
      }
      if (hook.firstDrawAt === null) {
        requestAnimationFrame(() => { hook.firstDrawAt = performance.now(); });
      }
    },
    takeKey() {
      const b = keys.take();
      if (b >= 0) ++hook.taken;
      return b;
    },
    nextKey: () => keys.next().then((b) => {
      ++hook.taken;
      return b;
    }),
    tone: (hz) => speaker.tone(hz),
    toneOff: () => speaker.off(),
    // The game stops to wait for a key: the screen's text, once, for the
    // screen reader (a new paragraph, so that the same text is read again).
    // The footer and the prompt are read the first time in a game only: the
    // game's description says how to go on.
    waiting(text) {
      const p = document.createElement('p');
      p.textContent = sayOnce(sayOnce(text, FOOTER), PROMPT);
      reader.replaceChildren(p);
    },
  };
}

// Tails the reader has said in this game.
let said = new Set();

function sayOnce(text, tail) {
  if (!text.endsWith(`\n${tail}`)) return text;
  if (!said.has(tail)) {
    said.add(tail);
    return text;
  }
  return text.slice(0, -(tail.length + 1));
}

function cellsReader(screen, unicodeOf) {
  return () => {
    const rows = [], fg = [], bg = [];
    for (let r = 0; r < ROWS; ++r) {
      let text = '';
      const f = [], b = [];
      for (let c = 0; c < COLS; ++c) {
        const k = (r * COLS + c) * 3;
        text += String.fromCodePoint(unicodeOf(screen.cells[k]));
        f.push(screen.cells[k + 1]);
        b.push(screen.cells[k + 2]);
      }
      rows.push(text);
      fg.push(f);
      bg.push(b);
    }
    return {rows, fg, bg, cursor: {...cursorAt}};
  };
}

function waitForAgain() {
  return new Promise((resolve) => {
    freshKeys = new Set();
    againBox.hidden = false;
    againButton.focus();
    againButton.addEventListener('click', () => {
      againBox.hidden = true;
      freshKeys = null;
      resolve();
    }, {once: true});
  });
}

async function main() {
  layout();
  window.addEventListener('resize', layout);
  // A change of the browser's zoom or of the display changes the pixel ratio.
  const watchRatio = () => {
    window.matchMedia(`(resolution: ${window.devicePixelRatio}dppx)`)
        .addEventListener('change', () => { layout(); watchRatio(); }, {once: true});
  };
  watchRatio();
  const [font, module] = await Promise.all([
    fetch('vga16.font').then((r) => {
      if (!r.ok) throw new Error(`vga16.font: ${r.status}`);
      return r.arrayBuffer();
    }),
    createDormak({page: null}),
  ]);
  setPalette((i) => module._dormak_rgb_of(i));
  const screen = new VgaScreen($('screen'), new Uint8Array(font));
  vga = screen;
  layout();
  const table = Array.from({length: 256}, (_, b) => module._dormak_unicode_of(b));
  const unicodeOf = (b) => table[b];
  keyboard = pcKeyboard(module);
  keys.size = keyboard.typedAhead;
  module.page = page(screen);
  hook.cells = cellsReader(screen, unicodeOf);
  // The code-page byte of each cell, row by row, as the font draws it.
  hook.bytes = () => Array.from({length: COLS * ROWS}, (_, i) => screen.cells[i * 3]);
  $('loading').hidden = true;
  if (document.activeElement === document.body) game.focus();

  for (;;) {
    keys.clear();
    said = new Set();
    hook.state = 'playing';
    ++hook.games;
    hook.exitCode = await module.ccall('dormak_play', 'number', [], [], {async: true});
    hook.state = 'ended';
    typematic.stop();
    const p = document.createElement('p');
    p.textContent = 'Koniec hry. Novú hru začneš tlačidlom Hrať znova.';
    reader.replaceChildren(p);
    await waitForAgain();
    game.focus();
  }
}

main().catch((e) => {
  hook.state = 'failed';
  const loading = $('loading');
  loading.hidden = false;
  loading.textContent = 'Hru sa nepodarilo spustiť.';
  console.error(e);
});
