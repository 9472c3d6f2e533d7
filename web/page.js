// The page around the game: loads the font and the game, hands the game its
// screen, keys, speaker and reader, scales the screen to the window, and
// offers another game when one ends.
import createDormak from './dormak.js';
import {COLS, ROWS, CELL_W, CELL_H, VgaScreen, cssColour, screenScale, setPalette} from './vga.js';
import {KeyBuffer, Typematic, pcKeyBytes, pcKeyboard} from './keys.js';
import {Speaker} from './speaker.js';

const $ = (id) => document.getElementById(id);
const game = $('game');
const frame = $('frame');
const cursor = $('cursor');
const reader = $('reader');
const touchKeys = $('touch-keys');
const againBox = $('again-box');
const muteButton = $('mute');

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
  cells: () => null,
  reader: () => reader.textContent,
  // True while the game stands waiting for a key.
  waiting: () => keys.waiter !== null,
};
window.dormak = hook;

// ---- layout ----

function layout() {
  // The sound button keeps a strip of its own above the screen, the touch
  // keys (which take the sound button in among them) one below it.
  const barHeight = touchKeys.hidden ? muteButton.offsetHeight + 8 : 0;
  const touchHeight = touchKeys.hidden ? 0 : touchKeys.offsetHeight;
  const w = window.innerWidth;
  const h = window.innerHeight - barHeight - touchHeight;
  const dpr = window.devicePixelRatio || 1;
  const k = screenScale(w, h, dpr);
  const scale = k / dpr;
  const sw = COLS * CELL_W * scale;
  const sh = ROWS * CELL_H * scale;
  // Whole device pixels from the corner, so each VGA pixel covers k of them.
  const left = Math.round(((w - sw) / 2) * dpr) / dpr;
  const top = Math.round((barHeight + (h - sh) / 2) * dpr) / dpr;
  frame.style.transform = `translate(${left}px, ${top}px) scale(${scale})`;
}

function showTouchKeys() {
  if (!touchKeys.hidden) return;
  touchKeys.hidden = false;
  touchKeys.append(muteButton);
  layout();
}

// ---- keys ----

// The PC's keyboard, from the game once it has loaded.
let keyboard = null;

function startSound() {
  speaker.start();
}

game.addEventListener('keydown', (ev) => {
  startSound();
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
  muteButton.setAttribute('aria-pressed', String(muted));
  muteButton.textContent = muted ? 'Zvuk: vypnutý' : 'Zvuk: zapnutý';
  game.focus();
});

// ---- the machine's page side ----

function page(screen) {
  return {
    present(cells, col, row, visible) {
      screen.draw(cells);
      cursor.hidden = !visible;
      if (visible) {
        cursor.style.left = `${(col - 1) * CELL_W}px`;
        cursor.style.top = `${(row - 1) * CELL_H + 13}px`;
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
    waiting(text) {
      const p = document.createElement('p');
      p.textContent = text;
      reader.replaceChildren(p);
    },
  };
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
    return {rows, fg, bg, cursor: {
      col: parseInt(cursor.style.left, 10) / CELL_W + 1,
      row: (parseInt(cursor.style.top, 10) - 13) / CELL_H + 1,
      visible: !cursor.hidden,
    }};
  };
}

function waitForAgain() {
  return new Promise((resolve) => {
    againBox.hidden = false;
    const again = $('again');
    again.focus();
    again.addEventListener('click', () => {
      againBox.hidden = true;
      resolve();
    }, {once: true});
  });
}

async function main() {
  layout();
  window.addEventListener('resize', layout);
  const [font, module] = await Promise.all([
    fetch('vga16.font').then((r) => {
      if (!r.ok) throw new Error(`vga16.font: ${r.status}`);
      return r.arrayBuffer();
    }),
    createDormak({page: null}),
  ]);
  setPalette((i) => module._dormak_rgb_of(i));
  const screen = new VgaScreen($('screen'), new Uint8Array(font));
  const table = Array.from({length: 256}, (_, b) => module._dormak_unicode_of(b));
  const unicodeOf = (b) => table[b];
  keyboard = pcKeyboard(module);
  keys.size = keyboard.typedAhead;
  module.page = page(screen);
  hook.cells = cellsReader(screen, unicodeOf);
  $('loading').hidden = true;
  if (document.activeElement === document.body) game.focus();

  for (;;) {
    keys.clear();
    hook.state = 'playing';
    ++hook.games;
    hook.exitCode = await module.ccall('dormak_play', 'number', [], [], {async: true});
    hook.state = 'ended';
    typematic.stop();
    const p = document.createElement('p');
    p.textContent = 'Koniec hry. Tlačidlom Hrať znova začneš odznova.';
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
