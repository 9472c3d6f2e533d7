// The browser's keyboard turned into the PC's: a character key gives its byte
// in the Kamenický code page, a key without a character gives 0 and then its
// scan code, as the PC's BIOS handed them to a program.

// Scan codes of the keys without a character, by the browser's names for them.
const SCAN = new Map([
  ['Home', 0x47], ['ArrowUp', 0x48], ['PageUp', 0x49], ['ArrowLeft', 0x4b], ['Clear', 0x4c],
  ['ArrowRight', 0x4d], ['End', 0x4f], ['ArrowDown', 0x50], ['PageDown', 0x51], ['Insert', 0x52],
  ['Delete', 0x53],
]);
const SHIFT_TAB = 0x0f;
const CTRL_AT = 0x03;  // Ctrl-@ (Ctrl-Space)

// F1-F10 with no modifier, Shift, Ctrl and Alt; F11 and F12 the same way.
const F1 = {plain: 0x3b, shift: 0x54, ctrl: 0x5e, alt: 0x68};
const F11 = {plain: 0x85, shift: 0x87, ctrl: 0x89, alt: 0x8b};

// The PC keyboard's letter rows, for the Alt scan codes (by the key's place,
// whatever the layout prints on it).
const LETTER_ROWS = 'QWERTYUIOP\0\0\0\0ASDFGHJKL\0\0\0\0\0ZXCVBNM';

function altScanCode(code) {
  if (/^Key[A-Z]$/.test(code)) return 0x10 + LETTER_ROWS.indexOf(code[3]);
  if (/^Digit[1-9]$/.test(code)) return 0x78 + (code.charCodeAt(5) - 0x31);
  if (code === 'Digit0') return 0x81;
  if (code === 'Minus') return 0x82;
  if (code === 'Equal') return 0x83;
  return 0;
}

function functionKey(n, ev) {
  const base = n <= 10 ? F1 : F11;
  const i = n <= 10 ? n - 1 : n - 11;
  const which = ev.altKey ? 'alt' : ev.ctrlKey ? 'ctrl' : ev.shiftKey ? 'shift' : 'plain';
  return [0, base[which] + i];
}

// The browser's own ways to leave the page or reload it: these stay the
// browser's. Everything else the game takes while it has the focus.
export function leavesOrReloads(ev) {
  const cmd = ev.ctrlKey || ev.metaKey;
  const k = ev.key.length === 1 ? ev.key.toLowerCase() : ev.key;
  if (k === 'F5' || (k === 'F4' && ev.altKey)) return true;
  if (cmd && !ev.altKey && ['r', 'w', 'q', 't', 'n', 'l'].includes(k)) return true;
  if (cmd && (k === 'Tab' || k === 'PageUp' || k === 'PageDown')) return true;
  if (ev.altKey && !cmd && (k === 'ArrowLeft' || k === 'ArrowRight')) return true;
  if (ev.metaKey && (k === '[' || k === ']')) return true;
  return false;
}

const IGNORED = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock',
  'NumLock', 'ScrollLock', 'Fn', 'FnLock', 'Hyper', 'Super', 'Symbol', 'SymbolLock',
  'Dead', 'Compose', 'Process', 'Unidentified']);

// The PC bytes of a key press: an array of one byte, or of 0 and a scan code;
// an empty array for a key the game takes but that gives nothing (Shift, a dead
// key waiting for its letter); null for a key that stays the browser's.
// byteOf(codePoint) gives a character's byte in the code page, or -1.
export function pcKeyBytes(ev, byteOf) {
  if (leavesOrReloads(ev)) return null;
  const k = ev.key;
  if (IGNORED.has(k)) return [];
  switch (k) {
    case 'Enter': return [13];
    case 'Backspace': return [8];
    case 'Escape': return [27];
    case 'Tab': return ev.shiftKey ? [0, SHIFT_TAB] : [9];
  }
  const f = /^F([1-9]|1[0-2])$/.exec(k);
  if (f) return functionKey(Number(f[1]), ev);
  if (SCAN.has(k)) return [0, SCAN.get(k)];
  const chars = [...k];
  if (chars.length !== 1) return null;  // a media key, a volume key ...
  // The PC had no Cmd or Windows key: such a combination gives the game
  // nothing (and the browser does not copy, paste or search meanwhile).
  if (ev.metaKey) return [];
  // AltGr arrives as Ctrl and Alt together: the character it makes is the key.
  const altGr = ev.ctrlKey && ev.altKey;
  if (ev.altKey && !altGr) {
    const scan = altScanCode(ev.code || '');
    return scan ? [0, scan] : [];
  }
  if (ev.ctrlKey && !altGr) {
    const c = k.toLowerCase();
    if (c >= 'a' && c <= 'z') return [c.charCodeAt(0) - 0x60];
    if (c === ' ' || c === '@' || c === '2') return [0, CTRL_AT];
    if (c === '[') return [27];
    if (c === '\\') return [28];
    if (c === ']') return [29];
    return [];
  }
  const b = byteOf(chars[0].codePointAt(0));
  return [b > 0 ? b : 0x3f];  // a character the code page lacks reads as '?'
}

// The PC's keyboard buffer: fifteen keys typed ahead; more are dropped, as the
// BIOS dropped them.
export class KeyBuffer {
  static SIZE = 15;

  constructor() {
    this.keys = [];
    this.waiter = null;
  }

  push(bytes) {
    if (!bytes.length) return;
    if (this.waiter) {
      const resolve = this.waiter;
      this.waiter = null;
      if (bytes.length > 1) this.keys.unshift(bytes.slice(1));
      resolve(bytes[0]);
      return;
    }
    if (this.keys.length >= KeyBuffer.SIZE) return;
    this.keys.push(bytes.slice());
  }

  // The next byte, or -1 when nothing was typed ahead.
  take() {
    if (!this.keys.length) return -1;
    const key = this.keys[0];
    const b = key.shift();
    if (!key.length) this.keys.shift();
    return b;
  }

  // A promise of the next byte.
  next() {
    const b = this.take();
    if (b >= 0) return Promise.resolve(b);
    return new Promise((resolve) => { this.waiter = resolve; });
  }

  clear() {
    this.keys = [];
  }
}

// A held key repeats as the PC's typematic did: after half a second, about
// eleven times a second, until it is let go. The browser's own repeats are
// not used, so the rate is the same whatever the system's settings.
export class Typematic {
  static DELAY_MS = 500;
  static INTERVAL_MS = 1000 / 10.9;

  constructor(emit, timers = {
    setTimeout: (f, ms) => setTimeout(f, ms),
    clearTimeout: (t) => clearTimeout(t),
  }) {
    this.emit = emit;
    this.timers = timers;
    this.held = null;
    this.timer = null;
  }

  down(code, bytes) {
    this.stop();
    this.emit(bytes);
    this.held = code;
    const again = () => {
      this.emit(bytes);
      this.timer = this.timers.setTimeout(again, Typematic.INTERVAL_MS);
    };
    this.timer = this.timers.setTimeout(again, Typematic.DELAY_MS);
  }

  up(code) {
    if (code === this.held) this.stop();
  }

  stop() {
    if (this.timer !== null) this.timers.clearTimeout(this.timer);
    this.timer = null;
    this.held = null;
  }
}
