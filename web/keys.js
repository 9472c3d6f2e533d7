// The browser's keyboard turned into the PC's: a character key gives its byte
// in the Kamenický code page, a key without a character gives 0 and then its
// scan code, as the PC's BIOS handed them to a program.

// The PC's keyboard as the game keeps it (the same facts the terminal's
// decoder reads): read once from the game's module when it has loaded.
export function pcKeyboard(module) {
  const named = new Map();
  for (let i = 0; i < module._dormak_named_key_count(); ++i) {
    named.set(module.UTF8ToString(module._dormak_named_key_name(i)), module._dormak_named_key_scan(i));
  }
  return {
    named,
    shiftTab: module._dormak_shift_tab_scan(),
    ctrlAt: module._dormak_ctrl_at_scan(),
    typedAhead: module._dormak_typed_ahead_keys(),
    functionKey: (n, ev) => module._dormak_function_key_scan(n, ev.shiftKey, ev.ctrlKey, ev.altKey),
    altScan: (ch) => module._dormak_alt_scan_code(ch),
    byteOf: (cp) => module._dormak_byte_of(cp),
    numberRowDigit: (cp) => module._dormak_number_row_digit(cp),
  };
}

// The character the key at this place has on the PC's own keyboard, which
// the game asks for the Alt code (whatever the layout prints on the key).
function pcCharacterOfPlace(code) {
  if (/^Key[A-Z]$/.test(code) || /^Digit[0-9]$/.test(code)) return code.charCodeAt(code.length - 1);
  if (code === 'Minus') return 0x2d;
  if (code === 'Equal') return 0x3d;
  return 0;
}

// The key of a Slovak or Czech number row: the letter or sign it types
// without Shift (+ ľ š č ť ž ý á í é) is the digit printed on it, which the
// game's questions want. Only a key of the number row, with the character
// the game's table gives that very key: '+' from Equal or the keypad stays
// '+', and so does a layout whose number row holds other letters (the French
// é on the key 2).
function numberRowDigit(ev, cp, keyboard) {
  const place = /^Digit([0-9])$/.exec(ev.code || '');
  if (!place) return 0;
  const d = keyboard.numberRowDigit(cp);
  return d === place[1].charCodeAt(0) ? d : 0;
}

// The browser's own zoom (Ctrl or Cmd with +, - or 0, by the character or by
// the key's place, as browsers take them on any layout) and its full screen
// (F11; Ctrl-Cmd-F on a Mac): the player's way to size the page, kept while
// the game has the focus.
export function sizesThePage(ev) {
  const cmd = (ev.ctrlKey || ev.metaKey) && !ev.altKey;
  if (cmd && ['+', '-', '=', '0'].includes(ev.key)) return true;
  if (cmd && ['Equal', 'Minus', 'Digit0', 'NumpadAdd', 'NumpadSubtract', 'Numpad0'].includes(ev.code)) {
    return true;
  }
  if (ev.key === 'F11' && !ev.ctrlKey && !ev.altKey && !ev.shiftKey && !ev.metaKey) return true;
  if (ev.metaKey && ev.ctrlKey && (ev.key === 'f' || ev.key === 'F')) return true;
  return false;
}

// The browser's own ways to leave the page, to reload it and to size it:
// these stay the browser's. Everything else the game takes while it has the
// focus.
export function leavesOrReloads(ev) {
  const cmd = ev.ctrlKey || ev.metaKey;
  const k = ev.key.length === 1 ? ev.key.toLowerCase() : ev.key;
  if (k === 'F5' || (k === 'F4' && ev.altKey)) return true;
  if (cmd && !ev.altKey && ['r', 'w', 'q', 't', 'n', 'l'].includes(k)) return true;
  if (cmd && (k === 'Tab' || k === 'PageUp' || k === 'PageDown')) return true;
  if (ev.altKey && !cmd && (k === 'ArrowLeft' || k === 'ArrowRight')) return true;
  if (ev.metaKey && (k === '[' || k === ']')) return true;
  return sizesThePage(ev);
}

const IGNORED = new Set(['Shift', 'Control', 'Alt', 'AltGraph', 'Meta', 'OS', 'CapsLock',
  'NumLock', 'ScrollLock', 'Fn', 'FnLock', 'Hyper', 'Super', 'Symbol', 'SymbolLock',
  'Dead', 'Compose', 'Process', 'Unidentified']);

// The PC bytes of a key press: an array of one byte, or of 0 and a scan code;
// an empty array for a key the game takes but that gives nothing (Shift, a dead
// key waiting for its letter); null for a key that stays the browser's.
// keyboard is the game's, from pcKeyboard.
export function pcKeyBytes(ev, keyboard) {
  if (leavesOrReloads(ev)) return null;
  const k = ev.key;
  if (IGNORED.has(k)) return [];
  switch (k) {
    case 'Enter': return [13];
    case 'Backspace': return [8];
    case 'Escape': return [27];
    case 'Tab': return ev.shiftKey ? [0, keyboard.shiftTab] : [9];
  }
  const f = /^F([1-9]|1[0-2])$/.exec(k);
  if (f) return [0, keyboard.functionKey(Number(f[1]), ev)];
  if (keyboard.named.has(k)) return [0, keyboard.named.get(k)];
  const chars = [...k];
  if (chars.length !== 1) return null;  // a media key, a volume key ...
  // The PC had no Cmd or Windows key: such a combination gives the game
  // nothing (and the browser does not copy, paste or search meanwhile).
  if (ev.metaKey) return [];
  // AltGr arrives as Ctrl and Alt together: the character it makes is the key.
  const altGr = ev.ctrlKey && ev.altKey;
  if (ev.altKey && !altGr) {
    const scan = keyboard.altScan(pcCharacterOfPlace(ev.code || ''));
    return scan ? [0, scan] : [];
  }
  if (ev.ctrlKey && !altGr) {
    const c = k.toLowerCase();
    if (c >= 'a' && c <= 'z') return [c.charCodeAt(0) - 0x60];
    if (c === ' ' || c === '@' || c === '2') return [0, keyboard.ctrlAt];
    if (c === '[') return [27];
    if (c === '\\') return [28];
    if (c === ']') return [29];
    return [];
  }
  const cp = chars[0].codePointAt(0);
  const digit = numberRowDigit(ev, cp, keyboard);
  if (digit) return [digit];
  // A character the code page lacks, or holds only as a control glyph,
  // reads as '?' (the game's rule).
  return [keyboard.byteOf(cp)];
}

// The PC's keyboard buffer: as many keys typed ahead as the game's keyboard
// holds (size, from pcKeyboard), a key without a character one of them;
// more are dropped, silently. A key whose 0 the game has read has left the
// buffer: its scan code waits apart for the very next read.
export class KeyBuffer {
  constructor(size = 0) {
    this.size = size;
    this.keys = [];
    this.rest = [];
    this.waiter = null;
  }

  push(bytes) {
    if (!bytes.length) return;
    if (this.waiter) {
      const resolve = this.waiter;
      this.waiter = null;
      this.rest = bytes.slice(1);
      resolve(bytes[0]);
      return;
    }
    if (this.keys.length >= this.size) return;
    this.keys.push(bytes.slice());
  }

  // The next byte, or -1 when nothing was typed ahead.
  take() {
    if (this.rest.length) return this.rest.shift();
    if (!this.keys.length) return -1;
    const [b, ...rest] = this.keys.shift();
    this.rest = rest;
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
    this.rest = [];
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
