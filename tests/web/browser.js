// The page in headless chromium, for the page's tests: the built
// folder served on 127.0.0.1, a browser, and a few ways to watch the game.
// (engines.js drives the same page in chromium, Firefox and WebKit alike.)
import assert from 'node:assert/strict';
import {join} from 'node:path';
import {launchChromium, withTestHooks} from './engines.js';
import {serve} from './serve.js';

export const SITE = process.env.DORMAK_SITE || join(import.meta.dirname, '../../build-web');
export const FOOTER = '< Ak si si prečítal stlač klávesu. >';

export async function start() {
  const {server, origin} = await serve(SITE);
  const browser = await launchChromium();
  return {server, origin, browser,
          async stop() { await browser.close(); server.close(); }};
}

// A fresh page on the game, with every request that leaves the origin and
// every error the page logs kept in `trouble`.
export async function openGame(env, options = {viewport: {width: 1440, height: 860}}) {
  const page = await env.browser.newPage(options);
  const trouble = [];
  page.on('request', (r) => {
    const url = r.url();
    if (!url.startsWith(env.origin + '/') && !url.startsWith('data:')) trouble.push(`request ${url}`);
  });
  page.on('console', (m) => { if (m.type() === 'error') trouble.push(`console ${m.text()}`); });
  page.on('pageerror', (e) => trouble.push(`error ${e.message}`));
  await page.goto(withTestHooks(env.origin + '/'));
  await page.waitForFunction(() => window.dormak && window.dormak.state === 'playing');
  // Loaded means the service worker too has kept the page's files (unless
  // the test keeps service workers out).
  if (options.serviceWorkers !== 'block') {
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  }
  return {page, trouble};
}

// Plays one game on a fresh page, closes it, and checks that the page made
// no request outside its origin and logged no error.
export async function game(env, fn, options) {
  const {page, trouble} = await openGame(env, options);
  try {
    await fn(page);
  } finally {
    await page.close();
  }
  assert.deepEqual(trouble, []);
}

export const cells = (page) => page.evaluate(() => window.dormak.cells());

// Waits until the game stands waiting for a key with `text` on its screen.
export async function waitFor(page, text, timeout = 15000) {
  await page.waitForFunction(
      (t) => window.dormak.waiting() && window.dormak.cells().rows.join('\n').includes(t), text,
      {timeout});
}

// Presses a key and waits until the game has read it.
export async function press(page, key) {
  const before = await page.evaluate(() => window.dormak.taken);
  await page.keyboard.press(key);
  await page.waitForFunction((n) => window.dormak.taken > n, before);
}

// Turns page footers with a space until the game waits with `text` on the
// screen, or, without a text, until the game has ended.
export async function turnPagesUntil(page, text = null, most = 12) {
  for (let i = 0; i < most; ++i) {
    await page.waitForFunction(() => window.dormak.waiting() || window.dormak.state === 'ended');
    const ended = await page.evaluate(() => window.dormak.state === 'ended');
    const rows = (await cells(page)).rows.join('\n');
    if (text === null ? ended : rows.includes(text)) return;
    if (ended || !rows.includes(FOOTER)) {
      throw new Error(`no footer and no "${text}" on the screen:\n${rows}`);
    }
    await press(page, 'Space');
  }
  throw new Error(`"${text}" did not come within ${most} pages`);
}

// A key of a Slovak keyboard (the driver's keyboard knows only the US one):
// sent as the browser's own input would come, key and character alike.
export async function pressCharacter(page, ch, code) {
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key: ch, text: ch, code});
  await cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: ch, code});
  await cdp.detach();
}
