// The shared game (scenario.js) in chromium, Firefox ESR and WebKitGTK, the
// page served over HTTP as a host would serve it.
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {ENGINES, MUST_RUN, launch, openGame} from './engines.js';
import {SITE} from './browser.js';
import {serve} from './serve.js';
import {playScenario} from './scenario.js';

let server, origin;
before(async () => { ({server, origin} = await serve(SITE)); });
after(() => server.close());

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

    it('plays a game with help from the title through a warning, an apology, help, the end and another game',
       async (t) => {
         if (why !== null) {
           if (MUST_RUN) assert.fail(why);
           t.skip(why);
           return;
         }
         const tab = await openGame(engine, origin + '/');
         try {
           await playScenario(tab);
           assert.deepEqual(tab.trouble, []);
         } finally {
           await tab.close();
         }
       });
  });
}
