// Writes the whole page as one file that plays from disk (file://), offline,
// in any browser: the page's modules bundled by esbuild (Debian's) into one
// inline module script, the game's wasm and the font inside it in base64,
// the style inline, the icon as a data: URL, the font's licence in a comment.
// A browser opening a file fetches nothing beside it: the game's loader gets
// its wasm as bytes (Module.wasmBinary) and the page's fetch of the font is
// answered from the bytes inside.
//   node single_file.mjs SITE_DIR ICON_PNG OUT_HTML [ESBUILD]
import {execFileSync} from 'node:child_process';
import {copyFileSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

const [site, iconPng, out, esbuild = 'esbuild'] = process.argv.slice(2);
if (!out) {
  console.error('usage: node single_file.mjs SITE_DIR ICON_PNG OUT_HTML [ESBUILD]');
  process.exit(2);
}
const read = (name) => readFileSync(join(site, name));
const base64 = (bytes) => Buffer.from(bytes).toString('base64');

const work = mkdtempSync(join(tmpdir(), 'dormak-single-'));
try {
  for (const f of readdirSync(site)) {
    if (f.endsWith('.js') && f !== 'dormak.js' && f !== 'sw.js') copyFileSync(join(site, f), join(work, f));
  }
  // The game's loader under another name; in its place a module that hands
  // it the wasm, and answers the font's fetch, from the bytes inside.
  copyFileSync(join(site, 'dormak.js'), join(work, 'dormak-loader.js'));
  writeFileSync(join(work, 'dormak.js'), `
import createLoader from './dormak-loader.js';
const bytes = (b64) => Uint8Array.from(atob(b64), (c) => c.charCodeAt(0));
const WASM = '${base64(read('dormak.wasm'))}';
const FONT = '${base64(read('vga16.font'))}';
const fetchOutside = globalThis.fetch.bind(globalThis);
globalThis.fetch = (url, init) => (String(url) === 'vga16.font'
    ? Promise.resolve(new Response(bytes(FONT)))
    : fetchOutside(url, init));
export default (options) => createLoader({...options, wasmBinary: bytes(WASM)});
`);
  const script = execFileSync(esbuild, [join(work, 'page.js'), '--bundle', '--format=esm', '--minify',
                                        '--target=es2020', '--log-level=warning'],
                              {encoding: 'utf8', maxBuffer: 64 << 20})
      .replace(/<\/script/gi, '<\\/script').replace(/<!--/g, '<\\!--');
  const style = read('style.css').toString().replace(/<\/style/gi, '<\\/style');
  const licence = read('FONT-LICENSE.txt').toString().replace(/--/g, '- -');

  let html = read('index.html').toString();
  const replace = (pattern, by) => {
    if (!pattern.test(html)) throw new Error(`index.html has no ${pattern}`);
    html = html.replace(pattern, () => by);
  };
  // Links to files beside the page go: the single file has none beside it.
  html = html.replace(/^\s*<link rel="(?:modulepreload|manifest|apple-touch-icon|license)"[^>]*>\n/gm, '');
  // The service worker's registration: a file on disk has none.
  html = html.replace(/^\s*<script defer src="offline.js"><\/script>\n/gm, '');
  html = html.replace(/^\s*<link rel="icon"[^>]*>\n/gm, '');
  replace(/<link rel="stylesheet" href="style.css">/, `<style>\n${style}</style>`);
  replace(/<script type="module" src="page.js"><\/script>/,
          `<link rel="icon" type="image/png" href="data:image/png;base64,${base64(readFileSync(iconPng))}">\n` +
          `<script type="module">${script}</script>`);
  replace(/<\/html>\s*$/, `</html>\n<!-- The VGA font inside this file:\n${licence}-->\n`);
  writeFileSync(out, html);
} finally {
  rmSync(work, {recursive: true, force: true});
}
