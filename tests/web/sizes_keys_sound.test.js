// The screen at other window sizes, a Slovak keyboard and the speaker, in
// each engine as far as its driver lets a test set them: every cell of the
// title reads as its own letter in a half-screen window and on a laptop, and
// in WebKit zoomed by its own keys; a window too narrow to read the screen in
// shows the screen's text below it; a Slovak letter typed at a question arrives as itself, the key of the number
// row that types š answers 3, the digit printed on it, and the game's beeps,
// rendered through the page's speaker in the engine's own Web Audio, sound at
// their pitch for as long as they were held.
import {after, before} from 'node:test';
import assert from 'node:assert/strict';
import {ENGINES, QUESTION, openGame, press, turnPagesUntil, waitFor, waitUntil} from './engines.js';
import {inEngines} from './each_engine.js';
import {SITE} from './browser.js';
import {serve} from './serve.js';
import {decodePng} from './png.js';
import {loadFont, unreadableCells} from './glyphs.js';
import {pitch, renderSpeaker, requestsOf, soundFaults} from './sound.js';

const YELLOW = [255, 255, 85];
const BLUE = [0, 0, 170];
const SIZES = [
  {name: 'half a 1366 screen', width: 683, height: 680},
  {name: 'a laptop', width: 1280, height: 800},
];

let server, origin, font;
before(async () => {
  ({server, origin} = await serve(SITE));
  font = loadFont();
});
after(() => server.close());

async function inGame(engine, viewport, fn) {
  const tab = await openGame(engine, origin + '/', {viewport});
  try {
    await fn(tab);
    assert.deepEqual(tab.trouble, []);
  } finally {
    await tab.close();
  }
}

inEngines(ENGINES, (test) => {
  for (const size of SIZES) {
    test(`in a window of about ${size.width}x${size.height} (${size.name}) every cell of the title ` +
         'reads as its own letter', (engine) =>
      inGame(engine, {width: size.width, height: size.height}, async (tab) => {
        await waitFor(tab, 'HRA S POMOCOU.');
        // The blinking cursor is no letter of the font.
        // (hidden, then two frames drawn, so that the screenshot is of a frame without it).
        await tab.evaluate(() => new Promise((drawn) => {
          document.getElementById('cursor').style.setProperty('display', 'none', 'important');
          requestAnimationFrame(() => requestAnimationFrame(() => drawn(true)));
        }));
        // WebKit's window holds the viewport and its own bars: the page says
        // what room it got.
        const at = await tab.evaluate(() => {
          const c = document.getElementById('screen');
          const r = c.getBoundingClientRect();
          return {x: r.x, y: r.y, width: c.width, height: c.height, dpr: window.devicePixelRatio,
                  inner: [window.innerWidth, window.innerHeight]};
        });
        const png = decodePng(await tab.screenshot());
        assert.equal(png.width, Math.round(at.inner[0] * at.dpr),
                     `the screenshot is the viewport (${JSON.stringify(at)}, ${png.width}x${png.height})`);
        const bytes = await tab.evaluate(() => window.dormak.bytes());
        const bad = unreadableCells(png, {x0: Math.round(at.x * at.dpr), y0: Math.round(at.y * at.dpr),
                                          width: at.width, height: at.height}, bytes, font, YELLOW, BLUE);
        assert.deepEqual(bad, [], `in ${at.inner.join('x')} at dpr ${at.dpr}`);
      }));
  }

  // WebKit counts its zoom in CSS pixels, not in devicePixelRatio as the
  // other two do (their zoom is a pixel ratio, like a display's: screen.test.js
  // plays ratios 1.5 and 2).
  test('zoomed in and out by the browser\'s own keys, fills its window sharply: every cell of the ' +
       'title reads as its own letter', (engine, t) => {
    if (!engine.xKeys) {
      t.skip(`${engine.name} runs headless, without its zoom keys; its zoom is a pixel ratio, which the sizes test`);
      return undefined;
    }
    return inGame(engine, {width: 1280, height: 800}, async (tab) => {
      await waitFor(tab, 'HRA S POMOCOU.');
      await tab.evaluate(() => document.getElementById('cursor').style.setProperty('display', 'none', 'important'));
      for (const [key, zoom] of [['ctrl+plus', 1.2], ['ctrl+plus', 1.44], ['ctrl+0', 1], ['ctrl+minus', 1 / 1.2]]) {
        const before = await tab.evaluate(() => window.visualViewport.width);
        engine.xKeys(key);
        await waitUntil(tab, (b) => window.visualViewport.width !== b, before, {what: `the zoom of ${key}`});
        await tab.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(() => drawn(true)))));
        const at = await tab.evaluate(() => {
          const c = document.getElementById('screen');
          const r = c.getBoundingClientRect();
          return {x: r.x, y: r.y, cssWidth: r.width, cssHeight: r.height, width: c.width, height: c.height,
                  viewport: window.visualViewport.width};
        });
        const png = decodePng(await tab.screenshot());
        const ratio = png.width / at.viewport;
        assert.ok(Math.abs(ratio - zoom) < 0.01, `zoomed to ${ratio}, not ${zoom}`);
        assert.ok(Math.abs(at.cssWidth * ratio - at.width) < 1 && Math.abs(at.cssHeight * ratio - at.height) < 1,
                  `the canvas holds ${at.width}x${at.height} pixels on ${at.cssWidth * ratio}x${at.cssHeight * ratio}`);
        // It fills the window's height less the buttons' strip above it (less
        // what whole CSS pixels that are whole device pixels too leave: at
        // 144 % one such in 25).
        assert.ok((at.y + at.cssHeight) * ratio >= png.height * 0.96, JSON.stringify(at));
        const bytes = await tab.evaluate(() => window.dormak.bytes());
        const bad = unreadableCells(png, {x0: Math.round(at.x * ratio), y0: Math.round(at.y * ratio),
                                          width: at.width, height: at.height}, bytes, font, YELLOW, BLUE);
        assert.deepEqual(bad, [], `at ${key} (${zoom})`);
      }
    });
  });

  test('in a window too narrow to read the screen in, shows the screen\'s text below it', (engine) =>
    inGame(engine, {width: 460, height: 700}, async (tab) => {
      await waitFor(tab, 'HRA S POMOCOU.');
      const at = await tab.evaluate(() => {
        const v = document.getElementById('text-view');
        const screen = document.getElementById('screen').getBoundingClientRect();
        const r = v.getBoundingClientRect();
        return {text: v.textContent, reader: window.dormak.reader(), visible: !v.hidden && r.height > 0,
                below: r.y >= screen.y + screen.height, inside: r.x >= 0 && r.x + r.width <= window.innerWidth &&
                r.y + r.height <= window.innerHeight, font: parseFloat(getComputedStyle(v).fontSize)};
      });
      assert.ok(at.visible && at.below && at.inside && at.font >= 14, JSON.stringify(at));
      assert.equal(at.text, at.reader);
    }));

  test('takes a Slovak letter typed at a question as itself', (engine) =>
    inGame(engine, undefined, async (tab) => {
      await waitFor(tab, 'HRA OBYČAJNÁ.');
      await press(tab, 'b');
      await turnPagesUntil(tab, QUESTION);
      // ô is no answer: it is echoed, then the narrator warns.
      await tab.pressLayoutKey('ô', 'Semicolon');
      await waitUntil(tab, () => window.dormak.cells().rows[21].startsWith('        ??? - ô'), undefined,
                      {what: 'ô echoed at the prompt'});
      await waitFor(tab, 'Dávaj si pozor na to, čo píšeš !');
    }));

  test('sounds each beep of the way to a question at 1000 Hz for exactly the time held', (engine) =>
    inGame(engine, undefined, async (tab) => {
      await waitFor(tab, 'HRA OBYČAJNÁ.');
      await press(tab, 'b');
      await turnPagesUntil(tab, QUESTION);
      const log = await tab.evaluate(() => window.dormak.tones);
      assert.ok(log.length >= 4 && log.every((t) => t.hz === 1000 && t.held > 0), JSON.stringify(log));
      const heard = await renderSpeaker(tab, requestsOf(log));
      assert.deepEqual(soundFaults(log, heard), []);
      for (const sound of heard.sounds) {
        const hz = pitch(sound);
        assert.ok(Number.isNaN(hz) || Math.abs(hz - 1000) < 10, `heard at ${hz} Hz`);
      }
    }));

  test('answers 3 to the key of the Slovak number row labelled 3, which types š', (engine, t) => {
    if (!engine.setsCode) {
      t.skip(`${engine.name}'s driver sends a key by its character only; the key's place (Digit3) cannot be given`);
      return undefined;
    }
    return inGame(engine, undefined, async (tab) => {
      await waitFor(tab, 'HRA OBYČAJNÁ.');
      await press(tab, 'b');
      await turnPagesUntil(tab, QUESTION);
      // 3 is running away, which ends the game.
      const taken = await tab.evaluate(() => window.dormak.taken);
      await tab.pressLayoutKey('š', 'Digit3');
      await waitUntil(tab, (n) => window.dormak.taken > n, taken, {what: 'the game to read the key'});
      await turnPagesUntil(tab);
      assert.equal(await tab.evaluate(() => window.dormak.exitCode), 0);
    });
  });
});
