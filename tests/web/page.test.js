// The page played in headless chromium as a person would play it: the title
// read back and looked at, an ordinary game and a game with help, the keys,
// the beep, the screen reader's text, the end and another game.
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {FOOTER, cells, game as playGame, press, pressCharacter, start, turnPagesUntil, waitFor} from './browser.js';
import {pitch, renderSpeaker, requestsOf, soundFaults} from './sound.js';
import {violations} from './axe.js';

const QUESTION = 'Čo urobíš ?';

let env;
before(async () => { env = await start(); });
after(async () => { await env.stop(); });

const game = (fn, options) => playGame(env, fn, options);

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

  it('blinks its cursor on a timer at the VGA\'s rate, with no animation running between', () =>
    game(async (page) => {
      await waitFor(page, 'HRA S POMOCOU.');
      await page.evaluate(() => {
        window.changes = [];
        new MutationObserver(() => window.changes.push(performance.now()))
            .observe(document.getElementById('cursor'), {attributeFilter: ['style']});
      });
      await page.waitForFunction(() => window.changes.length >= 5, null, {timeout: 5000});
      const {changes, animations} = await page.evaluate(() => ({
        changes: window.changes,
        animations: document.getAnimations().length,
      }));
      assert.equal(animations, 0);
      // On or off every 16 frames of the 70 Hz text mode: 228 ms.
      for (let i = 1; i < changes.length; ++i) {
        const gap = changes[i] - changes[i - 1];
        assert.ok(gap > 150 && gap < 400, `a change after ${gap.toFixed(0)} ms`);
      }
    }));
});

describe('the screen reader', () => {
  it('gets the title without its frames, and the page speaks Slovak', () =>
    game(async (page) => {
      await waitFor(page, 'HRA S POMOCOU.');
      assert.equal(await page.getAttribute('html', 'lang'), 'sk');
      assert.equal(await page.getAttribute('#reader', 'aria-live'), 'polite');
      assert.equal(await page.getAttribute('meta[name="description"]', 'content'),
                   'DORMAK – textová dobrodružná hra po slovensky, so žltým písmom na modrom pozadí ako na starom PC.');
      const about = await page.evaluate(() => document.getElementById(
          document.getElementById('game').getAttribute('aria-describedby')).textContent);
      assert.match(about.replace(/\s+/g, ' '), /^Kým je hra aktívna, zachytáva každé stlačenie klávesy\. /);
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
      // The street's three pages, then its question; the footer and the
      // prompt are said the first time in a game only (the title said the prompt).
      assert.equal(heard.length, 4, heard.join('\n---\n'));
      assert.match(heard[0], /^Je pochmúrny, upršaný deň\. Pomaly sa zvečerieva\.\n/);
      assert.ok(heard[0].endsWith('\n< Ak si si prečítal stlač klávesu. >'), heard[0]);
      assert.ok(heard.slice(1).every((t) => !t.includes(FOOTER)), heard.join('\n---\n'));
      assert.match(heard[3], /^Čo urobíš \?\n1\. Vytasíš zbraň a zastrelíš toho chlapa\.\n/);
      assert.ok(!heard[3].includes('??? -'), heard[3]);
      // Each screen's own text is still said, once.
      assert.equal(new Set(heard).size, 4);
      assert.ok(heard.every((t) => t.trim().length > 0));
    }));
});

describe('a player\'s page', () => {
  it('plays without the tests\' ?test, and then shows no hooks', () =>
    game(async (page) => {
      await page.goto(env.origin + '/');
      await page.waitForFunction(() => document.getElementById('reader').textContent.includes('HRA OBYČAJNÁ.'));
      assert.equal(await page.evaluate(() => 'dormak' in window), false);
      await page.keyboard.press('b');
      await page.waitForFunction((f) => document.getElementById('reader').textContent.endsWith(f), FOOTER);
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
      // The end's screen is black and bare: no cursor blinks on it.
      assert.equal(s.cursor.visible, false);
      assert.equal(await page.isVisible('#cursor'), false);
      assert.equal(await page.evaluate(() => window.dormak.exitCode), 0);
      assert.ok(await page.isVisible('#again'));
      assert.equal(await page.evaluate(() => document.activeElement.id), 'again');
      assert.equal(await page.evaluate(() => window.dormak.reader()),
                   'Koniec hry. Novú hru začneš tlačidlom „Hrať znova“.');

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
      const apart = screen.y + screen.height <= keys.y + 0.5 || screen.x + screen.width <= keys.x + 0.5;
      assert.ok(apart, `${JSON.stringify([screen, keys])}`);
    }, {viewport: {width: 740, height: 360}, isMobile: true, hasTouch: true, deviceScaleFactor: 2}));
});

describe('the speaker', () => {
  it('sounds each beep at 1000 Hz for exactly the time the game held it, heard in the samples', () =>
    game(async (page) => {
      await waitFor(page, 'HRA OBYČAJNÁ.');
      await press(page, 'b');
      await turnPagesUntil(page, QUESTION);
      const log = await page.evaluate(() => window.dormak.tones);
      // The echo of B, one beep per footer, the beep of the prompt.
      assert.ok(log.length >= 4, `${log.length} tones`);
      assert.ok(log.every((t) => t.hz === 1000 && t.held > 0), JSON.stringify(log));
      const heard = await renderSpeaker(page, requestsOf(log));
      assert.deepEqual(soundFaults(log, heard), []);
      // The measure is the sound's: a millisecond more held, or another pitch, is heard as a fault.
      assert.notDeepEqual(soundFaults(log.map((t) => ({...t, held: t.held + 1})), heard), []);
      assert.notDeepEqual(soundFaults(log.map((t) => ({...t, hz: 1100})), heard), []);
      // A change of pitch is heard as one sound without a gap, each pitch at its own length.
      // A beep the clock cut to less than a sample may go unheard, as on a real speaker.
      const tuneLog = [{hz: 800, asked: 0, held: 20}, {hz: 600, asked: 20, held: 20},
                       {hz: 1000, asked: 100, held: 0.01}];
      const tuneHeard = await renderSpeaker(page, requestsOf(tuneLog));
      assert.deepEqual(soundFaults(tuneLog, tuneHeard), []);
      const [tune, ...more] = tuneHeard.sounds;
      assert.ok(more.length <= 1 && more.every((x) => x.length < 0.1), JSON.stringify(more));
      assert.ok(Math.abs(tune.length - 40) <= 3 * (1000 / 48000), `${tune.length} ms`);
      assert.ok(Math.abs(pitch(tune, tune.start, tune.start + 20) - 800) < 8);
      assert.ok(Math.abs(pitch(tune, tune.start + 20, tune.start + 40) - 600) < 6);
      // Two beeps a fraction of a millisecond apart are two sounds, each as
      // long as held: the log says where each begins.
      const closeLog = [{hz: 1000, asked: 0, held: 3.2}, {hz: 1000, asked: 3.3, held: 9.5}];
      const closeHeard = await renderSpeaker(page, requestsOf(closeLog));
      assert.deepEqual(soundFaults(closeLog, closeHeard), []);
      assert.equal(closeHeard.sounds.length, 2, JSON.stringify(closeHeard.sounds.map((x) => x.length)));
    }));

  it('lets its audio context sleep after a second of silence and wakes it at the next beep', () =>
    game(async (page) => {
      await waitFor(page, 'HRA OBYČAJNÁ.');
      await press(page, 'b');
      await waitFor(page, FOOTER);
      await page.waitForFunction(() => window.dormak.audio() === 'suspended', null, {timeout: 5000});
      const beeps = await page.evaluate(() => window.dormak.tones.length);
      await press(page, 'Space');
      await page.waitForFunction((n) => window.dormak.tones.length > n, beeps);
      await page.waitForFunction(() => window.dormak.audio() === 'running', null, {timeout: 5000});
      await page.waitForFunction(() => window.dormak.audio() === 'suspended', null, {timeout: 5000});
    }));

  it('mutes from a button whose name is what it shows', () =>
    game(async (page) => {
      await waitFor(page, 'HRA OBYČAJNÁ.');
      const mute = page.locator('#mute');
      assert.equal(await mute.textContent(), 'Zvuk: zapnutý');
      assert.equal(await mute.getAttribute('aria-label'), null);
      assert.equal(await mute.getAttribute('aria-pressed'), null, 'the state is said by the text alone');
      await mute.click();
      assert.equal(await mute.textContent(), 'Zvuk: vypnutý');
      assert.equal(await page.evaluate(() => document.activeElement.id), 'game');
      await page.getByRole('button', {name: 'Zvuk: vypnutý'}).click();
      assert.equal(await mute.textContent(), 'Zvuk: zapnutý');
    }));
});

describe('the end', () => {
  it('takes only a key pressed after it appeared: a held key does not press "Hrať znova"', () =>
    game(async (page) => {
      for (const key of ['Enter', 'Space']) {
        await waitFor(page, 'HRA OBYČAJNÁ.');
        const games = await page.evaluate(() => window.dormak.games);
        await press(page, 'b');
        await turnPagesUntil(page, QUESTION);
        await press(page, '3');
        // The key goes down at the fatal pages and stays down: the page's
        // own repeat turns them to the end.
        await page.keyboard.down(key);
        await page.waitForFunction(() => window.dormak.state === 'ended' &&
                                         document.activeElement.id === 'again', null, {timeout: 15000});
        // The browser's repeats of the held key, then its release, reach the button.
        for (let i = 0; i < 5; ++i) await page.keyboard.down(key);
        await page.keyboard.up(key);
        await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0))));
        assert.equal(await page.evaluate(() => window.dormak.state), 'ended', `${key} held`);
        assert.equal(await page.evaluate(() => window.dormak.games), games);
        assert.ok(await page.isVisible('#again'));
        // A fresh press does.
        await page.keyboard.press(key);
        await page.waitForFunction((n) => window.dormak.games === n + 1, games);
      }
    }));
});

describe('accessibility', () => {
  it('has no axe-core violation at the title, a question, the help screen and the end', () =>
    game(async (page) => {
      await waitFor(page, 'HRA S POMOCOU.');
      assert.deepEqual(await violations(page), [], 'the title');
      await press(page, 'c');
      await turnPagesUntil(page, QUESTION);
      assert.deepEqual(await violations(page), [], 'a question');
      await press(page, '3');
      await turnPagesUntil(page, 'P O M O C');
      assert.deepEqual(await violations(page), [], 'the help screen');
      await press(page, 'b');
      await turnPagesUntil(page);
      assert.ok(await page.isVisible('#again'));
      assert.deepEqual(await violations(page), [], 'the end');
    }));

  it('has no violation on a touch screen either', () =>
    game(async (page) => {
      await waitFor(page, 'HRA S POMOCOU.');
      assert.deepEqual(await violations(page), []);
    }, {viewport: {width: 390, height: 844}, isMobile: true, hasTouch: true, deviceScaleFactor: 3}));
});
