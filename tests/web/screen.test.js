// The screen as the player sees it, at the window sizes players have: it
// fills the room at a VGA monitor's 4:3, every cell of the title reads as its
// own letter, the buttons are big enough to hit and cover nothing; in a
// window too small for the letters the screen's text stands beside it; a phone
// held upright is told once that turning it helps, and held sideways its
// end's button stays clear of the touch keys.
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {game as playGame, press, start, turnPagesUntil, waitFor} from './browser.js';
import {decodePng} from './png.js';
import {loadFont, unreadableCells} from './glyphs.js';

const YELLOW = [255, 255, 85];
const BLUE = [0, 0, 170];
const PHONE = {isMobile: true, hasTouch: true, deviceScaleFactor: 3};
const SIZES = [
  {name: 'half a 1366 screen', viewport: {width: 683, height: 680}},
  {name: 'a laptop', viewport: {width: 1280, height: 800}},
  {name: 'a full-HD monitor', viewport: {width: 1920, height: 1080}},
  {name: 'a phone held upright', viewport: {width: 390, height: 844}, ...PHONE},
  {name: 'a phone on its side', viewport: {width: 844, height: 390}, ...PHONE},
  // A laptop at 150 %, and a window on a double-density display whose screen
  // comes out an odd number of device pixels wide.
  {name: 'a laptop at 150 %', viewport: {width: 1280, height: 720}, deviceScaleFactor: 1.5},
  {name: 'a window at double density', viewport: {width: 800, height: 600}, deviceScaleFactor: 2},
];

let env;
let font;
before(async () => {
  env = await start();
  font = loadFont();
});
after(async () => { await env.stop(); });

const game = (fn, options) => playGame(env, fn, options);

const overlaps = (a, b) => a.x < b.x + b.width - 0.5 && b.x < a.x + a.width - 0.5 &&
                           a.y < b.y + b.height - 0.5 && b.y < a.y + a.height - 0.5;

// The boxes of the buttons a player can see.
const visibleButtons = (page) => page.evaluate(() => [...document.querySelectorAll('button')]
    .filter((b) => b.offsetParent !== null)
    .map((b) => {
      const r = b.getBoundingClientRect();
      return {id: b.id || b.textContent, x: r.x, y: r.y, width: r.width, height: r.height};
    }));

describe('the screen at every size', () => {
  for (const size of SIZES) {
    it(`at ${size.viewport.width}x${size.viewport.height} (${size.name}) fills the room at 4:3 ` +
       'and every cell of the title reads as its own letter', () =>
      game(async (page) => {
        await waitFor(page, 'HRA S POMOCOU.');
        // The blinking cursor is no letter of the font.
        await page.addStyleTag({content: '#cursor { display: none !important; }'});
        const dpr = size.deviceScaleFactor || 1;
        const box = await page.locator('#screen').boundingBox();
        const canvas = await page.evaluate(() => {
          const c = document.getElementById('screen');
          return {width: c.width, height: c.height};
        });
        // The canvas holds the display's own pixels.
        assert.ok(Math.abs(box.width * dpr - canvas.width) < 0.5 &&
                  Math.abs(box.height * dpr - canvas.height) < 0.5,
                  `${JSON.stringify(box)} at dpr ${dpr}, canvas ${JSON.stringify(canvas)}`);
        // (Within what whole device pixels the browser can place exactly allow.)
        assert.ok(Math.abs(canvas.width / canvas.height - 4 / 3) <= (dpr + 1) / canvas.height,
                  `${canvas.width}x${canvas.height} is not 4:3`);

        // It fills the window's width or its height, less the strips the buttons take.
        const {width: w, height: h} = size.viewport;
        const strips = await page.evaluate(() => ['touch-keys', 'controls'].map((id) => {
          const e = document.getElementById(id);
          const r = e.getBoundingClientRect();
          return e.hidden || !r.width ? null : {x: r.x, y: r.y, width: r.width, height: r.height};
        }).filter((r) => r !== null));
        let freeW = w, freeH = h;
        for (const r of strips) {
          if (r.x >= box.x + box.width - 0.5) freeW = Math.min(freeW, r.x);
          if (r.y >= box.y + box.height - 0.5) freeH -= h - r.y;
          if (r.y + r.height <= box.y + 0.5) freeH -= r.y + r.height;
        }
        assert.ok(box.width >= freeW - 2 || box.height >= freeH - 8,
                  `${JSON.stringify(box)} leaves room in ${freeW}x${freeH}`);
        const buttons = await visibleButtons(page);

        // Buttons big enough for a finger, and none on the screen.
        for (const b of buttons) {
          assert.ok(b.width >= 44 && b.height >= 44, `${b.id}: ${b.width}x${b.height}`);
          assert.ok(!overlaps(b, box), `${b.id} covers the screen`);
          assert.ok(b.x >= 0 && b.y >= 0 && b.x + b.width <= w + 0.5 && b.y + b.height <= h + 0.5,
                    `${b.id} is out of the window`);
        }

        const png = decodePng(await page.screenshot());
        const bytes = await page.evaluate(() => window.dormak.bytes());
        const bad = unreadableCells(png, {x0: Math.round(box.x * dpr), y0: Math.round(box.y * dpr),
                                          ...canvas}, bytes, font, YELLOW, BLUE);
        assert.deepEqual(bad, []);
        // A screen that can be read needs no text beside it.
        assert.equal(await page.isVisible('#text-view'), false);
      }, {viewport: size.viewport, isMobile: size.isMobile, hasTouch: size.hasTouch,
          deviceScaleFactor: size.deviceScaleFactor}));
  }
});

// Windows in which the screen comes out too small for its letters (below 540
// device pixels across): the screen's text stands below it, or beside it in
// a wide window, in a legible font, covering nothing.
const SMALL = [
  {name: 'a narrow window at ratio 1', viewport: {width: 360, height: 640}, below: true},
  {name: 'a phone at ratio 1', viewport: {width: 412, height: 915}, below: true},
  {name: 'a small wide window', viewport: {width: 600, height: 400}, below: false},
];

describe('a window too small to read the screen in', () => {
  for (const size of SMALL) {
    it(`at ${size.viewport.width}x${size.viewport.height} (${size.name}) shows the screen's text ` +
       `${size.below ? 'below' : 'beside'} it, and each new screen's`, () =>
      game(async (page) => {
        await waitFor(page, 'HRA S POMOCOU.');
        const {width: w, height: h} = size.viewport;
        const view = await page.evaluate(() => {
          const v = document.getElementById('text-view');
          const r = v.getBoundingClientRect();
          return {x: r.x, y: r.y, width: r.width, height: r.height, text: v.textContent,
                  font: parseFloat(getComputedStyle(v).fontSize), hidden: v.hidden,
                  colour: getComputedStyle(v).color, background: getComputedStyle(v).backgroundColor};
        });
        assert.equal(view.hidden, false);
        assert.equal(view.text, await page.evaluate(() => window.dormak.reader()));
        assert.ok(view.font >= 14, `${view.font} px`);
        assert.equal(view.colour, 'rgb(255, 255, 85)');
        assert.equal(view.background, 'rgb(0, 0, 170)');
        const screen = await page.locator('#screen').boundingBox();
        assert.ok(screen.width < 540, `the screen is ${screen.width} px across`);
        if (size.below) {
          assert.ok(view.y >= screen.y + screen.height, 'the text is below the screen');
          assert.ok(view.width >= w - 20 && view.height >= h * 0.3, JSON.stringify(view));
        } else {
          assert.ok(view.x >= screen.x + screen.width, 'the text is beside the screen');
          assert.ok(view.width >= w * 0.5 && view.height >= h * 0.7, JSON.stringify(view));
        }
        assert.ok(view.x >= 0 && view.y >= 0 && view.x + view.width <= w && view.y + view.height <= h,
                  `the text is out of the window: ${JSON.stringify(view)}`);
        for (const b of await visibleButtons(page)) assert.ok(!overlaps(b, view), `${b.id} on the text`);

        // The footer is the text's every time, though the reader hears it once.
        await press(page, 'b');
        await turnPagesUntil(page, 'Pomaly sa zvečerieva.');
        await press(page, 'Space');
        await page.waitForFunction(() => window.dormak.waiting());
        const text = await page.evaluate(() => document.getElementById('text-view').textContent);
        assert.ok(text.endsWith('\n< Ak si si prečítal stlač klávesu. >'), text);
        assert.ok(!text.includes('Pomaly sa zvečerieva.'), text);
      }, {viewport: size.viewport}));
  }
});

describe('a phone', () => {
  it('held upright says once, below the screen, that turning it makes the screen bigger', () =>
    game(async (page) => {
      await waitFor(page, 'HRA S POMOCOU.');
      const hint = page.locator('#turn-hint');
      assert.equal(await hint.isVisible(), true);
      assert.equal(await hint.textContent(), 'Keď telefón otočíš na šírku, obrazovka bude väčšia.');
      const screen = await page.locator('#screen').boundingBox();
      const box = await hint.boundingBox();
      assert.ok(box.y >= screen.y + screen.height, 'the hint is below the screen');
      for (const b of await visibleButtons(page)) assert.ok(!overlaps(b, box), `${b.id} under the hint`);
      // Turned, the screen grows and the hint goes; turned back, it stays gone.
      await page.setViewportSize({width: 844, height: 390});
      await page.waitForFunction(() => document.getElementById('screen').width > 1170);
      assert.equal(await hint.isVisible(), false);
      await page.setViewportSize({width: 390, height: 844});
      await page.waitForFunction(() => document.getElementById('screen').width <= 1170);
      assert.equal(await hint.isVisible(), false);
    }, {viewport: {width: 390, height: 844}, ...PHONE}));

  it('on its side shows the end\'s "Hrať znova" clear of the touch keys', () =>
    game(async (page) => {
      await waitFor(page, 'HRA OBYČAJNÁ.');
      await press(page, 'b');
      await turnPagesUntil(page, 'Čo urobíš ?');
      await press(page, '3');
      await turnPagesUntil(page);
      const again = await page.locator('#again').boundingBox();
      assert.ok(await page.isVisible('#again'));
      for (const b of await visibleButtons(page)) {
        if (b.id !== 'again') assert.ok(!overlaps(b, again), `${b.id} under "Hrať znova"`);
      }
      assert.ok(again.y + again.height <= 390 && again.x + again.width <= 844);
      assert.ok(again.width >= 44 && again.height >= 44, `${again.width}x${again.height}`);
    }, {viewport: {width: 844, height: 390}, ...PHONE}));

  it('asks for full screen from its button', () =>
    game(async (page) => {
      await waitFor(page, 'HRA OBYČAJNÁ.');
      const button = page.getByRole('button', {name: 'Celá obrazovka'});
      assert.equal(await button.getAttribute('aria-pressed'), 'false');
      await button.tap();
      await page.waitForFunction(() => document.fullscreenElement === document.documentElement &&
          document.getElementById('fullscreen').getAttribute('aria-pressed') === 'true');
      // The game has the keys again.
      await page.waitForFunction(() => document.activeElement.id === 'game');
    }, {viewport: {width: 844, height: 390}, ...PHONE}));
});
