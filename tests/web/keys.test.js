// The browser's keys as PC key bytes, the keyboard buffer and the typematic
// repeat, without a browser: the PC's facts come from the built game's
// module, as the page takes them (make web builds it; DORMAK_SITE names the
// folder).
import {describe, it, before} from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {KeyBuffer, Typematic, pcKeyBytes, pcKeyboard} from '../../web/keys.js';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.env.DORMAK_SITE || path.join(here, '../../build-web');

let module;
let keyboard;
before(async () => {
  const {default: createDormak} = await import(pathToFileURL(path.join(site, 'dormak.js')));
  module = await createDormak({page: null, wasmBinary: fs.readFileSync(path.join(site, 'dormak.wasm'))});
  keyboard = pcKeyboard(module);
});

const key = (k, more = {}) => ({key: k, code: '', ctrlKey: false, altKey: false,
                                 metaKey: false, shiftKey: false, ...more});

describe('a key press as PC bytes', () => {
  const cases = [
    ['a letter', key('a'), [0x61]],
    ['a capital', key('B', {shiftKey: true}), [0x42]],
    ['a digit of the keypad', key('3', {code: 'Numpad3'}), [0x33]],
    ['a Slovak letter', key('ô', {code: 'Semicolon'}), [0x93]],
    ['a capital Slovak letter', key('Ž', {shiftKey: true, code: 'KeyY'}), [0x92]],
    ['a letter made with AltGr (Ctrl and Alt)', key('§', {ctrlKey: true, altKey: true}), [0xad]],
    ['a character the code page lacks', key('€'), [0x3f]],
    ['Alt-F1', key('F1', {altKey: true}), [0, 0x68]],
    ['Shift-F12', key('F12', {shiftKey: true}), [0, 0x88]],
    ['Enter', key('Enter'), [13]],
    ['Backspace', key('Backspace'), [8]],
    ['Esc', key('Escape'), [27]],
    ['Tab', key('Tab'), [9]],
    ['Shift-Tab', key('Tab', {shiftKey: true}), [0, 0x0f]],
    ['Space', key(' '), [0x20]],
    ['F1', key('F1'), [0, 0x3b]],
    ['F10', key('F10'), [0, 0x44]],
    ['Shift-F2', key('F2', {shiftKey: true}), [0, 0x55]],
    ['Ctrl-F3', key('F3', {ctrlKey: true}), [0, 0x60]],
    ['Alt-F4 is the browser\'s', key('F4', {altKey: true}), null],
    ['Ctrl-F11', key('F11', {ctrlKey: true}), [0, 0x89]],
    ['F12', key('F12'), [0, 0x86]],
    ['the up arrow', key('ArrowUp'), [0, 0x48]],
    ['Page Down', key('PageDown'), [0, 0x51]],
    ['Delete', key('Delete'), [0, 0x53]],
    ['Ctrl-C', key('c', {ctrlKey: true}), [3]],
    ['Ctrl-Space', key(' ', {ctrlKey: true}), [0, 0x03]],
    ['Alt-X by the key\'s place', key('y', {altKey: true, code: 'KeyX'}), [0, 0x2d]],
    ['Alt-1', key('1', {altKey: true, code: 'Digit1'}), [0, 0x78]],
    ['Shift alone gives nothing', key('Shift', {shiftKey: true}), []],
    ['a dead key waits for its letter', key('Dead'), []],
    ['F5 reloads', key('F5'), null],
    ['Ctrl-R reloads', key('r', {ctrlKey: true}), null],
    ['Cmd-R reloads', key('R', {metaKey: true, shiftKey: true}), null],
    ['Ctrl-W closes the tab', key('w', {ctrlKey: true}), null],
    ['Alt-Left goes back', key('ArrowLeft', {altKey: true}), null],
    ['Ctrl-Tab goes to another tab', key('Tab', {ctrlKey: true}), null],
    ['Ctrl-F does not search', key('f', {ctrlKey: true}), [6]],
    ['Cmd-C gives nothing and copies nothing', key('c', {metaKey: true}), []],
    ['a volume key stays the system\'s', key('AudioVolumeUp'), null],
  ];
  for (const [name, ev, bytes] of cases) {
    it(name, () => assert.deepEqual(pcKeyBytes(ev, keyboard), bytes));
  }
});

// The keys of the number row of a Slovak and a Czech keyboard, as the
// browser reports them (code: the key's place, key: what it types): without
// Shift the letters, which are the digits printed on the keys; with Shift
// the digits themselves.
describe('a Slovak or Czech keyboard', () => {
  const SLOVAK_ROW = ['+', 'ľ', 'š', 'č', 'ť', 'ž', 'ý', 'á', 'í', 'é'];
  const CZECH_ROW = ['+', 'ě', 'š', 'č', 'ř', 'ž', 'ý', 'á', 'í', 'é'];
  const digitOf = (i) => String((i + 1) % 10);
  for (const [layout, row] of [['Slovak', SLOVAK_ROW], ['Czech', CZECH_ROW]]) {
    it(`answers each key of the ${layout} number row with the digit printed on it`, () => {
      row.forEach((ch, i) => {
        const code = `Digit${digitOf(i)}`;
        assert.deepEqual(pcKeyBytes(key(ch, {code}), keyboard), [digitOf(i).charCodeAt(0)], code);
        assert.deepEqual(pcKeyBytes(key(digitOf(i), {code, shiftKey: true}), keyboard),
                         [digitOf(i).charCodeAt(0)], `Shift-${code}`);
      });
    });
  }
  const cases = [
    ['Caps Lock makes them capitals, still the digits', key('Č', {code: 'Digit4'}), [0x34]],
    ['+ from the key beside the row stays +', key('+', {code: 'Equal'}), [0x2b]],
    ['+ from the keypad stays +', key('+', {code: 'NumpadAdd'}), [0x2b]],
    ['a Slovak letter off the number row stays a letter', key('ô', {code: 'Semicolon'}), [0x93]],
    ['ľ typed elsewhere (a dead key) stays ľ', key('ľ', {code: 'KeyL'}), [0x8c]],
    ['the French é on the key 2 stays é', key('é', {code: 'Digit2'}), [0x82]],
    ['a US digit is that digit', key('1', {code: 'Digit1'}), [0x31]],
  ];
  for (const [name, ev, bytes] of cases) {
    it(name, () => assert.deepEqual(pcKeyBytes(ev, keyboard), bytes));
  }
});

// The browser's own zoom and full screen are the player's to use while the
// game has the focus: the page leaves them to the browser (null) and gives
// the game nothing.
describe('the keys that size the page', () => {
  const cases = [
    ['Ctrl-+ zooms in', key('+', {ctrlKey: true, code: 'Equal', shiftKey: true})],
    ['Ctrl-= zooms in', key('=', {ctrlKey: true, code: 'Equal'})],
    ['Ctrl-- zooms out', key('-', {ctrlKey: true, code: 'Minus'})],
    ['Ctrl-0 resets the zoom', key('0', {ctrlKey: true, code: 'Digit0'})],
    ['Ctrl with the keypad\'s + zooms in', key('+', {ctrlKey: true, code: 'NumpadAdd'})],
    ['Ctrl with the keypad\'s - zooms out', key('-', {ctrlKey: true, code: 'NumpadSubtract'})],
    ['Cmd-+ zooms in on a Mac', key('+', {metaKey: true, code: 'Equal'})],
    ['Cmd-0 on a Mac', key('0', {metaKey: true, code: 'Digit0'})],
    ['Ctrl-+ on a Slovak keyboard (the key 1)', key('+', {ctrlKey: true, code: 'Digit1'})],
    ['Ctrl-é on a Slovak keyboard (the key 0)', key('é', {ctrlKey: true, code: 'Digit0'})],
    ['Ctrl-- on a Slovak keyboard', key('-', {ctrlKey: true, code: 'Slash'})],
    ['F11 goes to full screen', key('F11', {code: 'F11'})],
    ['Ctrl-Cmd-F goes to full screen on a Mac', key('f', {ctrlKey: true, metaKey: true, code: 'KeyF'})],
  ];
  for (const [name, ev] of cases) {
    it(name, () => assert.equal(pcKeyBytes(ev, keyboard), null));
  }
  it('leaves the game its own keys beside them', () => {
    assert.deepEqual(pcKeyBytes(key('0', {code: 'Digit0'}), keyboard), [0x30]);
    assert.deepEqual(pcKeyBytes(key('+', {code: 'Equal', shiftKey: true}), keyboard), [0x2b]);
    assert.deepEqual(pcKeyBytes(key('F11', {code: 'F11', shiftKey: true}), keyboard), [0, 0x87]);
    assert.deepEqual(pcKeyBytes(key('F12', {code: 'F12'}), keyboard), [0, 0x86]);
  });
});

// The page takes the PC's facts from the game, and nothing of its own: the
// codes it gives are the ones the built module exports.
describe('the keyboard the page uses', () => {
  it('gives the scan codes of the game for the keys without a character', () => {
    const count = module._dormak_named_key_count();
    assert.ok(count > 0);
    for (let i = 0; i < count; ++i) {
      const name = module.UTF8ToString(module._dormak_named_key_name(i));
      assert.deepEqual(pcKeyBytes(key(name), keyboard), [0, module._dormak_named_key_scan(i)], name);
    }
    assert.deepEqual(pcKeyBytes(key('ArrowUp'), keyboard), [0, 0x48]);
  });

  it('gives the game\'s codes of the function keys with each modifier', () => {
    const modifiers = [{}, {shiftKey: true}, {ctrlKey: true}, {altKey: true},
                       {shiftKey: true, ctrlKey: true}, {ctrlKey: true, altKey: true}];
    for (let n = 1; n <= 12; ++n) {
      if (n === 5 || n === 11) continue;  // the browser's reload and full screen
      for (const m of modifiers) {
        if (n === 4 && m.altKey) continue;  // closes the window
        const want = module._dormak_function_key_scan(n, !!m.shiftKey, !!m.ctrlKey, !!m.altKey);
        assert.deepEqual(pcKeyBytes(key(`F${n}`, m), keyboard), [0, want], `F${n} ${JSON.stringify(m)}`);
      }
    }
    // The PC's own codes.
    assert.equal(module._dormak_function_key_scan(1, 1, 0, 0), 0x54);
    assert.equal(module._dormak_function_key_scan(1, 0, 1, 0), 0x5e);
    assert.equal(module._dormak_function_key_scan(1, 0, 0, 1), 0x68);
    assert.equal(module._dormak_function_key_scan(12, 0, 0, 1), 0x8c);
  });

  it('gives the game\'s Alt codes by the key\'s place', () => {
    for (const place of [...'QWERTYUIOPASDFGHJKLZXCVBNM'].map((c) => `Key${c}`)
      .concat([...'1234567890'].map((c) => `Digit${c}`), ['Minus', 'Equal'])) {
      const ch = place === 'Minus' ? 0x2d : place === 'Equal' ? 0x3d : place.charCodeAt(place.length - 1);
      assert.deepEqual(pcKeyBytes(key('x', {altKey: true, code: place}), keyboard),
                       [0, module._dormak_alt_scan_code(ch)], place);
    }
  });

  it('types a control glyph of the code page as \'?\', as the terminal does', () => {
    for (const ch of ['☺', '¶', '♪', '←', '⌂']) {
      assert.equal(module._dormak_byte_of(ch.codePointAt(0)), 0x3f, ch);
      assert.deepEqual(pcKeyBytes(key(ch), keyboard), [0x3f], ch);
    }
  });

  it('keeps as many keys typed ahead as the game\'s keyboard buffer', () => {
    const size = module._dormak_typed_ahead_keys();
    assert.equal(size, 15);  // the PC's
    const b = new KeyBuffer(keyboard.typedAhead);
    for (let i = 0; i < size + 3; ++i) b.push([0x61]);
    let n = 0;
    while (b.take() >= 0) ++n;
    assert.equal(n, size);
  });
});

describe('the keyboard buffer', () => {
  it('gives a key without a character as 0, then its scan code', async () => {
    const b = new KeyBuffer(15);
    b.push([0, 0x48]);
    b.push([0x31]);
    assert.deepEqual([b.take(), b.take(), b.take(), b.take()], [0, 0x48, 0x31, -1]);
  });

  it('hands a key to a waiting read at once, its scan code to the next read', async () => {
    const b = new KeyBuffer(15);
    const first = b.next();
    b.push([0, 0x3b]);
    assert.equal(await first, 0);
    assert.equal(await b.next(), 0x3b);
  });

  it('holds fifteen keys typed ahead and drops the rest', () => {
    const b = new KeyBuffer(15);
    for (let i = 0; i < 14; ++i) b.push([0x61 + i]);
    // A key without a character takes one place, as on the PC.
    b.push([0, 0x50]);
    b.push([0, 0x48]);
    b.push([0x7a]);
    const bytes = [];
    for (let k; (k = b.take()) >= 0;) bytes.push(k);
    assert.equal(bytes.length, 16);
    assert.deepEqual(bytes.slice(12), [0x6d, 0x6e, 0, 0x50]);
  });

  it('frees a key\'s place once its 0 is read, its scan code still next', () => {
    const b = new KeyBuffer(2);
    b.push([0, 0x48]);
    b.push([0x61]);
    assert.equal(b.take(), 0);
    b.push([0x62]);
    b.push([0x63]);
    const bytes = [];
    for (let k; (k = b.take()) >= 0;) bytes.push(k);
    assert.deepEqual(bytes, [0x48, 0x61, 0x62]);
  });
});

// Timers that run only when told, so the repeat needs no waiting.
function fakeTimers() {
  let now = 0;
  let queue = [];
  return {
    setTimeout(fn, ms) { const t = {at: now + ms, fn}; queue.push(t); return t; },
    clearTimeout(t) { queue = queue.filter((q) => q !== t); },
    advance(ms) {
      const until = now + ms;
      for (;;) {
        queue.sort((a, b) => a.at - b.at);
        if (!queue.length || queue[0].at > until) break;
        const t = queue.shift();
        now = t.at;
        t.fn();
      }
      now = until;
    },
  };
}

describe('a held key', () => {
  it('repeats after half a second, about eleven times a second, until let go', () => {
    const timers = fakeTimers();
    const got = [];
    const t = new Typematic((bytes) => got.push(...bytes), timers);
    t.down('Digit1', [0x31]);
    assert.equal(got.length, 1);
    timers.advance(499);
    assert.equal(got.length, 1);
    timers.advance(1);
    assert.equal(got.length, 2);
    timers.advance(1000);
    assert.equal(got.length, 12);
    t.up('Digit1');
    timers.advance(2000);
    assert.equal(got.length, 12);
  });

  it('stops repeating when another key is pressed, and a key let go elsewhere changes nothing', () => {
    const timers = fakeTimers();
    const got = [];
    const t = new Typematic((bytes) => got.push(bytes[0]), timers);
    t.down('KeyA', [0x61]);
    timers.advance(550);
    t.down('KeyB', [0x62]);
    t.up('KeyA');
    timers.advance(550);
    assert.deepEqual(got, [0x61, 0x61, 0x62, 0x62]);
  });
});
