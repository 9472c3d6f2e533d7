// How the page reaches its players: the single file opened from disk in the
// three engines; the served page installable, playing offline after its
// first visit, and playing under the Content-Security-Policy the README gives.
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {mkdtempSync, readFileSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {chromium} from 'playwright-core';
import {ENGINES, MUST_RUN, QUESTION, chromiumArgs, openGame, press, turnPagesUntil, waitFor, waitUntil,
        withTestHooks} from './engines.js';
import {inEngines} from './each_engine.js';
import {SITE} from './browser.js';
import {serve} from './serve.js';
import {playScenario} from './scenario.js';

const SINGLE = pathToFileURL(join(SITE, 'dormak.html')).href;

// What the page loaded besides itself (data: URLs are inside it).
const loadedFiles = (tab) => tab.evaluate(() => performance.getEntriesByType('resource')
    .map((e) => e.name).filter((u) => !u.startsWith('data:')));

// The Content-Security-Policy the README tells a host to send, as it stands there.
const README_CSP = (() => {
  const m = readFileSync(join(import.meta.dirname, '../../README.md'), 'utf8')
      .match(/^ *Content-Security-Policy: (.+)$/m);
  assert.ok(m, 'the README gives a Content-Security-Policy');
  return m[1].trim();
})();

describe('the single file, opened from disk', () => {
  inEngines(ENGINES, (test) => {
    test('plays the whole game, loading nothing beside it', async (engine) => {
      const tab = await openGame(engine, SINGLE);
      try {
        await playScenario(tab);
        assert.deepEqual(await loadedFiles(tab), []);
        assert.deepEqual(tab.trouble, []);
      } finally {
        await tab.close();
      }
    });
  });
});

describe('the served page', () => {
  // A profile of its own: chromium installs no app from an incognito window,
  // which every other test's context is. Offline is the browser's offline
  // mode and the server gone as well.
  it('is installable in chromium, and after its first visit plays offline', async (t) => {
    const {server, origin} = await serve(SITE);
    t.after(() => server.listening && server.close());
    const profile = mkdtempSync(join(tmpdir(), 'dormak-profile-'));
    let context;
    try {
      context = await chromium.launchPersistentContext(profile, {
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium', args: chromiumArgs,
        viewport: {width: 1440, height: 860}});
    } catch (e) {
      const why = `chromium cannot start: ${String(e.message).split('\n')[0]}`;
      if (MUST_RUN) assert.fail(why);
      t.skip(why);
      return;
    }
    try {
      const page = context.pages()[0] || await context.newPage();
      const trouble = [];
      page.on('console', (m) => { if (m.type() === 'error') trouble.push(`console ${m.text()}`); });
      page.on('pageerror', (e) => trouble.push(`error ${e.message}`));
      const tab = {evaluate: (fn, arg) => page.evaluate(fn, arg), press: (key) => page.keyboard.press(key)};
      await page.goto(withTestHooks(origin + '/'));
      await waitUntil(tab, () => window.dormak && window.dormak.state === 'playing', undefined,
                      {what: 'the game to start'});
      const cdp = await context.newCDPSession(page);
      const manifest = await cdp.send('Page.getAppManifest');
      assert.deepEqual(manifest.errors, []);
      assert.match(manifest.url, /manifest\.webmanifest$/);
      await waitUntil(tab, () => navigator.serviceWorker.controller !== null, undefined,
                      {what: 'the service worker to take the page'});
      const {installabilityErrors} = await cdp.send('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, []);

      await context.setOffline(true);
      server.closeAllConnections();
      await new Promise((resolve) => server.close(resolve));
      await page.reload();
      await waitUntil(tab, () => window.dormak && window.dormak.state === 'playing', undefined,
                      {what: 'the game to start offline'});
      await waitFor(tab, 'HRA OBYČAJNÁ.');
      await press(tab, 'b');
      await turnPagesUntil(tab, QUESTION);
      assert.deepEqual(trouble, []);
    } finally {
      await context.close();
      rmSync(profile, {recursive: true, force: true});
    }
  });
});

describe('the page under the README\'s Content-Security-Policy', () => {
  let server, origin;
  before(async () => {
    ({server, origin} = await serve(SITE, 0, {headers: {'Content-Security-Policy': README_CSP}}));
  });
  after(() => server.close());

  inEngines(ENGINES, (test) => {
    test('plays to the first question, with nothing refused', async (engine) => {
      const tab = await openGame(engine, origin + '/');
      try {
        await waitFor(tab, 'HRA OBYČAJNÁ.');
        await press(tab, 'b');
        await turnPagesUntil(tab, QUESTION);
        assert.deepEqual(tab.trouble, []);
      } finally {
        await tab.close();
      }
    });
  });
});
