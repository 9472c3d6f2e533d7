// The shared game (scenario.js) in chromium, Firefox ESR and WebKitGTK, the
// page served over HTTP as a host would serve it.
import {after, before} from 'node:test';
import assert from 'node:assert/strict';
import {ENGINES, openGame} from './engines.js';
import {inEngines} from './each_engine.js';
import {SITE} from './browser.js';
import {serve} from './serve.js';
import {playScenario} from './scenario.js';

let server, origin;
before(async () => { ({server, origin} = await serve(SITE)); });
after(() => server.close());

inEngines(ENGINES, (test) => {
  test('plays a game with help from the title through a warning, an apology, help, the end and another game',
       async (engine) => {
         const tab = await openGame(engine, origin + '/');
         try {
           await playScenario(tab);
           assert.deepEqual(tab.trouble, []);
         } finally {
           await tab.close();
         }
       });
});
