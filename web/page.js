// The page around the game: loads the font and the game, hands the game its
// screen, keys, speaker and reader, and offers another game when one ends.
// The page's other jobs have modules of their own: layout.js places the
// screen in the window, cursor.js shows and blinks the cursor, key_handler.js
// and touch.js take the player's keys, sound.js and fullscreen.js are the
// buttons, reader.js is the live region, text_view.js the screen's text for a
// window too small to read the screen in, again.js the end's button.
import createDormak from './dormak.js';
import {guardAgainFromHeldKeys, waitForAgain} from './again.js';
import {cursorAt, placeCursor} from './cursor.js';
import {offerFullScreen} from './fullscreen.js';
import {listenToKeys} from './key_handler.js';
import {KeyBuffer, Typematic, pcKeyboard} from './keys.js';
import {followWindow, placeScreen} from './layout.js';
import {readerText, say} from './reader.js';
import {switchSound} from './sound.js';
import {Speaker} from './speaker.js';
import {showText} from './text_view.js';
import {listenToTouchKeys} from './touch.js';
import {COLS, ROWS, VgaScreen, setPalette, styleColours} from './vga.js';

const $ = (id) => document.getElementById(id);
const game = $('game');

// The tests open the page with ?test: only then does the page keep a log of
// its tones and show what they read back as window.dormak. A player's page
// keeps neither.
const testing = new URLSearchParams(window.location.search).has('test');

const keys = new KeyBuffer();
const typematic = new Typematic((bytes) => keys.push(bytes));
const speaker = new Speaker({log: testing});
speaker.prepare();

// Where the page stands, and for the tests the cells and the tones.
const hook = {
  state: 'loading',
  games: 0,
  taken: 0,  // key bytes the game has read
  firstDrawAt: null,
  tones: speaker.log,
  audio: () => (speaker.ctx ? speaker.ctx.state : null),
  cells: () => null,
  reader: readerText,
  // True while the game stands waiting for a key.
  waiting: () => keys.waiter !== null,
};
if (testing) window.dormak = hook;

// The PC's keyboard, from the game once it has loaded.
let keyboard = null;
const playing = () => hook.state === 'playing';

listenToKeys({keyboard: () => keyboard, typematic, speaker, playing});
listenToTouchKeys({keys, speaker, playing});
switchSound(speaker);
offerFullScreen();
guardAgainFromHeldKeys();

// ---- the machine's page side ----

function page(screen) {
  return {
    present(cells, col, row, visible) {
      screen.draw(cells);
      placeCursor(screen, col, row, visible);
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
    // The game stops to wait for a key: the screen's text, for the text
    // view, and what the screen reader is to say.
    waiting(text, reader) {
      showText(text);
      say(reader);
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
    return {rows, fg, bg, cursor: {...cursorAt}};
  };
}

async function main() {
  followWindow();
  const [font, module] = await Promise.all([
    fetch('vga16.font').then((r) => {
      if (!r.ok) throw new Error(`vga16.font: ${r.status}`);
      return r.arrayBuffer();
    }),
    createDormak({page: null}),
  ]);
  setPalette((i) => module._dormak_rgb_of(i));
  styleColours(document.documentElement.style);
  const screen = new VgaScreen($('screen'), new Uint8Array(font));
  placeScreen(screen);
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
    hook.state = 'playing';
    ++hook.games;
    hook.exitCode = await module.ccall('dormak_play', 'number', [], [], {async: true});
    hook.state = 'ended';
    typematic.stop();
    // The game has left its screen cleared, white on black: no cursor, no text.
    placeCursor(screen, 1, 1, false);
    showText('');
    say('Koniec hry. Novú hru začneš tlačidlom „Hrať znova“.');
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
