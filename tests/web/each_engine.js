// Tests in each of the three engines (or in those named): each engine is
// started once for the tests of its describe; one that cannot start fails
// the run in CI (CI=true) and is skipped elsewhere, saying why in one line.
//   inEngines(ENGINES, (test) => { test('plays', async (engine, t) => { ... }); });
// (t is node's test context: a test the engine cannot do skips with t.skip(why).)
import {after, before, describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {MUST_RUN, launch} from './engines.js';

export function inEngines(names, body) {
  for (const name of names) {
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
      body((title, fn) => it(title, async (t) => {
        if (why !== null) {
          if (MUST_RUN) assert.fail(why);
          t.skip(why);
          return;
        }
        await fn(engine, t);
      }));
    });
  }
}
