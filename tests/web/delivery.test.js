// How the page reaches its players: the single file opened from disk in the
// three engines; the served page installable, playing offline after its
// first visit, and playing under the Content-Security-Policy the README gives.
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {pathToFileURL} from 'node:url';
import {ENGINES, MUST_RUN, launch, openGame} from './engines.js';
import {SITE} from './browser.js';
import {playScenario} from './scenario.js';

const SINGLE = pathToFileURL(join(SITE, 'dormak.html')).href;

// What the page loaded besides itself (data: URLs are inside it).
const loadedFiles = (tab) => tab.evaluate(() => performance.getEntriesByType('resource')
    .map((e) => e.name).filter((u) => !u.startsWith('data:')));

describe('the single file, opened from disk', () => {
  for (const name of ENGINES) {
    describe(name, () => {
      let engine, why = null;
      before(async () => {
        try {
          engine = await launch(name);
        } catch (e) {
          why = e.message;
        }
      });
      after(async () => { await engine?.stop(); });

      it('plays the whole game, loading nothing beside it', async (t) => {
        if (why !== null) {
          if (MUST_RUN) assert.fail(why);
          t.skip(why);
          return;
        }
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
  }
});
