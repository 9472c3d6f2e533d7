// The page's colours are the game's: web/vga.js holds none of its own, and
// draws in what the game's module gives (src/console/vga_palette.hpp).
import {describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {readFile} from 'node:fs/promises';
import path from 'node:path';
import {PALETTE, setPalette, cssColour} from '../../web/vga.js';

const site = process.env.DORMAK_SITE;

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
  it('has no colours of its own, and takes all sixteen from the game', {skip: !site && 'DORMAK_SITE is not set'}, async () => {
    assert.deepEqual(PALETTE, []);
    const rgbOf = await gameFunction('dormak_rgb_of');
    assert.equal(typeof rgbOf, 'function');
    setPalette(rgbOf);
    assert.equal(PALETTE.length, 16);
    for (let i = 0; i < 16; ++i) {
      const c = rgbOf(i);
      assert.deepEqual(PALETTE[i], [(c >> 16) & 255, (c >> 8) & 255, c & 255], `colour ${i}`);
      assert.equal(cssColour(i), `rgb(${(c >> 16) & 255}, ${(c >> 8) & 255}, ${c & 255})`);
    }
    // Black and white are the ends of it, and no two colours are alike.
    assert.equal(rgbOf(0), 0);
    assert.equal(rgbOf(15), 0xffffff);
    assert.equal(new Set(PALETTE.map(String)).size, 16);
  });
});
