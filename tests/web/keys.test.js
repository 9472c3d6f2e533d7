// The browser's keys as PC key bytes, the keyboard buffer and the typematic
// repeat, without a browser.
import {describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {KeyBuffer, Typematic, pcKeyBytes} from '../../web/keys.js';

// A few letters of the Kamenický code page, as the game's table gives them.
const CODE_PAGE = new Map([['č', 0x87], ['ô', 0x93], ['Ž', 0x92], ['ľ', 0x8c], ['§', 0xad]]);
const byteOf = (cp) => {
  const ch = String.fromCodePoint(cp);
  if (cp >= 0x20 && cp < 0x7f) return cp;
  return CODE_PAGE.has(ch) ? CODE_PAGE.get(ch) : -1;
};
const key = (k, more = {}) => ({key: k, code: '', ctrlKey: false, altKey: false,
                                 metaKey: false, shiftKey: false, ...more});

describe('a key press as PC bytes', () => {
  const cases = [
    ['a letter', key('a'), [0x61]],
    ['a capital', key('B', {shiftKey: true}), [0x42]],
    ['a digit of the keypad', key('3', {code: 'Numpad3'}), [0x33]],
    ['a Slovak letter', key('č', {code: 'Digit4'}), [0x87]],
    ['a capital Slovak letter', key('Ž', {shiftKey: true}), [0x92]],
    ['a letter made with AltGr (Ctrl and Alt)', key('§', {ctrlKey: true, altKey: true}), [0xad]],
    ['a character the code page lacks', key('€'), [0x3f]],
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
    ['F11', key('F11'), [0, 0x85]],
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
    it(name, () => assert.deepEqual(pcKeyBytes(ev, byteOf), bytes));
  }
});

describe('the keyboard buffer', () => {
  it('gives a key without a character as 0, then its scan code', async () => {
    const b = new KeyBuffer();
    b.push([0, 0x48]);
    b.push([0x31]);
    assert.deepEqual([b.take(), b.take(), b.take(), b.take()], [0, 0x48, 0x31, -1]);
  });

  it('hands a key to a waiting read at once, its scan code to the next read', async () => {
    const b = new KeyBuffer();
    const first = b.next();
    b.push([0, 0x3b]);
    assert.equal(await first, 0);
    assert.equal(await b.next(), 0x3b);
  });

  it('holds fifteen keys typed ahead and drops the rest', () => {
    const b = new KeyBuffer();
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
