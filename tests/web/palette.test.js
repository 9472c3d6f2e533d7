// The page's colours are the VGA card's: web/vga.js holds none of its own,
// draws in what the game's module gives (src/console/vga_palette.hpp), and
// that is the card's sixteen as tests/golden/vga_colours.txt writes them down
// (the console's test holds the game to the same lines).
import {describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {PALETTE, setPalette, cssColour} from '../../web/vga.js';

const site = process.env.DORMAK_SITE;
const here = path.dirname(fileURLToPath(import.meta.url));

// The card's colours by number: [number, 'RRGGBB', name] a line.
async function cardColours() {
  const text = await readFile(path.join(here, '../golden/vga_colours.txt'), 'utf8');
  return text.split('\n').filter((line) => line && !line.startsWith('#'))
    .map((line) => line.trim().split(/\s+/)).map(([n, hex, ...name]) => [Number(n), hex, name.join(' ')]);
}

// A function of the game's module, without the browser glue around it: every
// import the module asks for is a stand-in that does nothing (the palette
// needs none), and the glue says under which short name the module exports it.
async function gameFunction(name) {
  const glue = await readFile(path.join(site, 'dormak.js'), 'utf8');
  const short = glue.match(new RegExp(`Module\\["_${name}"\\]=Module\\["asm"\\]\\["(\\w+)"\\]`));
  assert.ok(short, `dormak.js exports ${name}`);
  const bytes = await readFile(path.join(site, 'dormak.wasm'));
  const stub = new Proxy({}, {get: () => () => 0});
  const imports = new Proxy({}, {get: () => stub});
  const {instance} = await WebAssembly.instantiate(bytes, imports);
  return instance.exports[short[1]];
}

describe('the page draws in the game\'s palette', () => {
  it('has no colours of its own, and draws in the game\'s sixteen, which are the card\'s', {skip: !site && 'DORMAK_SITE is not set'}, async () => {
    assert.deepEqual(PALETTE, []);
    const rgbOf = await gameFunction('dormak_rgb_of');
    assert.equal(typeof rgbOf, 'function');
    setPalette(rgbOf);
    assert.equal(PALETTE.length, 16);
    const card = await cardColours();
    assert.deepEqual(card.map(([n]) => n), [...Array(16).keys()]);
    for (const [i, hex, name] of card) {
      const want = [0, 2, 4].map((at) => parseInt(hex.slice(at, at + 2), 16));
      assert.deepEqual(PALETTE[i], want, `colour ${i} (${name})`);
      assert.equal(cssColour(i), `rgb(${want.join(', ')})`, `colour ${i} (${name})`);
    }
  });
});
