// The page played in headless chromium as a person would play it: the title
// read back and looked at, an ordinary game and a game with help, the keys,
// the beep, the screen reader's text, the end and another game.
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {FOOTER, cells, openGame, press, pressCharacter, start, turnPagesUntil, waitFor} from './browser.js';
import {decodePng} from './png.js';

const QUESTION = 'Čo urobíš ?';
const BLUE = [0, 0, 170];
const YELLOW = [255, 255, 85];

let env;
before(async () => { env = await start(); });
after(async () => { await env.stop(); });

// Plays one game on a fresh page; every test ends by checking that the page
// made no request outside its origin and logged no error.
async function game(fn, options) {
  const {page, trouble} = await openGame(env, options);
  try {
    await fn(page);
  } finally {
    await page.close();
  }
  assert.deepEqual(trouble, []);
}

describe('the title screen', () => {
  it('is the framed menu in yellow on blue, with the cursor behind the question marks', () =>
    game(async (page) => {
      await waitFor(page, 'HRA S POMOCOU.');
      const s = await cells(page);
      assert.match(s.rows[0], /^\* \* \* .* VYROBIL {2}Ferdiš {2}Kvapka {3}\* \* /);
      assert.equal(s.rows[7].trim(), '*           ****      ***         D O R M A K         ***       ****          *');
      assert.equal(s.rows[16].trimEnd(), '*                          ( B )  -  HRA OBYČAJNÁ.                            *');
      assert.equal(s.rows[21].trimEnd(), '*                           ???   -                                           *');
      for (let r = 0; r < 25; ++r) {
        assert.ok(s.fg[r].every((c) => c === 14) && s.bg[r].every((c) => c === 1), `row ${r + 1}`);
      }
      assert.deepEqual(s.cursor, {col: 38, row: 22, visible: true});
    }));

  it('is drawn sharp: whole VGA pixels, only blue and yellow, the frame in yellow', () =>
    game(async (page) => {
      await waitFor(page, 'HRA S POMOCOU.');
      // The cursor blinks; the check wants the screen as the font draws it.
      await page.addStyleTag({content: '#cursor { display: none !important; }'});
      const box = await page.locator('#screen').boundingBox();
      assert.equal(box.width, 720 * 2, 'the 1440x860 window fits the screen twice over');
      assert.equal(box.height, 400 * 2);
      const png = decodePng(await page.screenshot({clip: box}));
      const colours = new Set();
      for (let y = 0; y < png.height; ++y) {
        for (let x = 0; x < png.width; ++x) colours.add(png.pixel(x, y).join());
      }
      assert.deepEqual([...colours].sort(), [BLUE.join(), YELLOW.join()].sort());
      // Row 1, column 1 is an asterisk of the frame; column 2 is a space.
      const cell = (col, row, x, y) => png.pixel(((col - 1) * 9 + x) * 2, ((row - 1) * 16 + y) * 2);
      let yellowInStar = 0;
      for (let y = 0; y < 16; ++y) {
        for (let x = 0; x < 9; ++x) {
          if (cell(1, 1, x, y).join() === YELLOW.join()) ++yellowInStar;
          assert.deepEqual(cell(2, 1, x, y), BLUE);
        }
      }
      assert.ok(yellowInStar > 10, `the asterisk has ${yellowInStar} yellow pixels`);
      // Each VGA pixel is a 2x2 block.
      for (let y = 0; y < 32; y += 2) {
        for (let x = 0; x < 18; x += 2) {
          assert.deepEqual(png.pixel(x + 1, y + 1), png.pixel(x, y));
        }
      }
    }));
});

describe('the screen reader', () => {
  it('gets the title without its frames, and the page speaks Slovak', () =>
    game(async (page) => {
      await waitFor(page, 'HRA S POMOCOU.');
      assert.equal(await page.getAttribute('html', 'lang'), 'sk');
      assert.equal(await page.getAttribute('#reader', 'aria-live'), 'polite');
      const text = await page.evaluate(() => window.dormak.reader());
      assert.equal(text, ['VYROBIL Ferdiš Kvapka', 'D O R M A K', '( A ) - PRÍHOVOR.',
                          '( B ) - HRA OBYČAJNÁ.', '( C ) - HRA S POMOCOU.', '??? -'].join('\n'));
    }));

  it('gets each screen once, when the game stops at its footer or its question', () =>
    game(async (page) => {
      await waitFor(page, 'HRA OBYČAJNÁ.');
      await page.evaluate(() => {
        window.heard = [];
        new MutationObserver(() => window.heard.push(window.dormak.reader()))
            .observe(document.getElementById('reader'), {childList: true, subtree: true});
      });
      await press(page, 'b');
      await turnPagesUntil(page, QUESTION);
      const heard = await page.evaluate(() => window.heard);
      // The street's three pages, then its question.
      assert.equal(heard.length, 4, heard.join('\n---\n'));
      assert.match(heard[0], /^Je pochmúrny, upršaný deň\. Pomaly sa zvečerieva\.\n/);
      assert.ok(heard.slice(0, 3).every((t) => t.endsWith('\n< Ak si si prečítal stlač klávesu. >')));
      assert.match(heard[3], /^Čo urobíš \?\n1\. Vytasíš zbraň a zastrelíš toho chlapa\.\n/);
      assert.ok(heard[3].endsWith('\n??? -'));
    }));
});

describe('an ordinary game', () => {
  it('starts with B, turns its footers, warns at a wrong key, ends and can be played again', () =>
    game(async (page) => {
      await waitFor(page, 'HRA OBYČAJNÁ.');
      // Once loaded, the page needs no network for the whole game and the next.
      await page.context().setOffline(true);
      await press(page, 'b');
      await waitFor(page, FOOTER);
      let s = await cells(page);
      assert.equal(s.rows[23].trim(), FOOTER);
      assert.equal(s.cursor.visible, false, 'no cursor at a footer');
      await turnPagesUntil(page, QUESTION);
      s = await cells(page);
      assert.equal(s.rows[21].trimEnd(), '        ??? -');
      assert.deepEqual(s.cursor, {col: 15, row: 22, visible: true});
      assert.match(await page.evaluate(() => window.dormak.reader()), /Čo urobíš \?\n1\. Vytasíš/);

      // A Slovak letter is no answer: it is echoed, then the narrator warns.
      await pressCharacter(page, 'ô', 'Semicolon');
      await page.waitForFunction(() => window.dormak.cells().rows[21].startsWith('        ??? - ô'),
                                 null, {polling: 'raf'});
      await waitFor(page, 'Dávaj si pozor na to, čo píšeš !');
      await turnPagesUntil(page, QUESTION);

      // Running away is fatal: the game ends white on black, cleared.
      await press(page, '3');
      await turnPagesUntil(page);
      s = await cells(page);
      assert.ok(s.rows.every((r) => r.trim() === ''));
      assert.ok(s.fg.flat().every((c) => c === 15) && s.bg.flat().every((c) => c === 0));
      assert.equal(await page.evaluate(() => window.dormak.exitCode), 0);
      assert.ok(await page.isVisible('#again'));
      assert.equal(await page.evaluate(() => document.activeElement.id), 'again');

      await page.keyboard.press('Enter');
      await waitFor(page, 'HRA OBYČAJNÁ.');
      assert.equal(await page.evaluate(() => window.dormak.games), 2);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'game');
    }));
});

describe('a game with help', () => {
  it('brings the player back to the question after a fatal choice, the help screen and A', () =>
    game(async (page) => {
      await waitFor(page, 'HRA S POMOCOU.');
      await press(page, 'c');
      await turnPagesUntil(page, QUESTION);
      await press(page, '3');
      await turnPagesUntil(page, 'P O M O C');
      assert.match(await page.evaluate(() => window.dormak.reader()), /\( A \) - POKRAČOVANIE\./);
      await press(page, 'a');
      await waitFor(page, QUESTION);
    }));
});

describe('the keys', () => {
  it('never do what the browser would do with them while the game has the focus', () =>
    game(async (page) => {
      await waitFor(page, 'HRA OBYČAJNÁ.');
      await page.evaluate(() => {
        window.seen = [];
        window.addEventListener('keydown', (e) => window.seen.push([e.key, e.defaultPrevented]));
      });
      for (const k of ['F1', 'Backspace', 'Tab', 'Space', 'ArrowDown', 'PageDown', "'", '/',
                       'Control+f', 'Alt+f', 'F3', 'F6', 'Escape']) {
        await page.keyboard.press(k);
      }
      const seen = await page.evaluate(() => window.seen.filter(([k]) => !['Control', 'Alt'].includes(k)));
      assert.equal(seen.length, 13);
      assert.deepEqual(seen.filter(([, prevented]) => !prevented), []);
      // None of them answers the title menu.
      assert.equal(await page.evaluate(() => window.dormak.state), 'playing');
      assert.match((await cells(page)).rows[21], /\?\?\? {3}- {43}\*/);
    }));
});

describe('a touch screen', () => {
  it('offers the keys the game takes, and one that turns the page', () =>
    game(async (page) => {
      await waitFor(page, 'HRA OBYČAJNÁ.');
      const labels = await page.locator('#touch-keys button[data-key]').allTextContents();
      assert.deepEqual(labels, ['1', '2', '3', '4', '5', 'A', 'B', 'C', 'Ďalej']);
      const tap = async (label) => {
        const before = await page.evaluate(() => window.dormak.taken);
        await page.getByRole('button', {name: label, exact: true}).tap();
        await page.waitForFunction((n) => window.dormak.taken > n, before);
      };
      await tap('B');
      await waitFor(page, FOOTER);
      const first = (await cells(page)).rows.join('\n');
      await tap('Ďalej');
      await waitFor(page, FOOTER);
      assert.notEqual((await cells(page)).rows.join('\n'), first);
      // The screen and the keys share the window; neither covers the other.
      const screen = await page.locator('#screen').boundingBox();
      const keys = await page.locator('#touch-keys').boundingBox();
      assert.ok(screen.y + screen.height <= keys.y + 0.5, `${JSON.stringify([screen, keys])}`);
    }, {viewport: {width: 740, height: 360}, isMobile: true, hasTouch: true, deviceScaleFactor: 2}));
});

describe('the speaker', () => {
  it('sounds each beep at 1000 Hz, placed on the audio clock exactly as long as the game held it', () =>
    game(async (page) => {
      await waitFor(page, 'HRA OBYČAJNÁ.');
      await press(page, 'b');
      await turnPagesUntil(page, QUESTION);
      const tones = await page.evaluate(() => window.dormak.tones);
      // The echo of B, one beep per footer, the beep of the prompt.
      assert.ok(tones.length >= 4, `${tones.length} tones`);
      for (const t of tones) {
        assert.equal(t.hz, 1000);
        assert.ok(t.held > 0 && t.held < 30, `held ${t.held} ms`);
        assert.notEqual(t.at, null, 'the first key started the sound');
        assert.ok(Math.abs(t.length - t.held) < 1e-6, `sounded ${t.length} ms, held ${t.held} ms`);
      }
      // Placed in the order and at the spacing the game asked for them.
      for (let i = 1; i < tones.length; ++i) {
        const asked = (tones[i].asked - tones[0].asked) / 1000;
        assert.ok(Math.abs(tones[i].at - tones[0].at - asked) < 1e-6);
      }
      assert.equal(await page.getAttribute('#mute', 'aria-pressed'), 'false');
      await page.click('#mute');
      assert.equal(await page.getAttribute('#mute', 'aria-pressed'), 'true');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'game');
    }));
});
