// One game that every engine plays, through the driver of engines.js: the
// title, a game with help (C), its pages, a wrong key and the warning, another
// and the demand for an apology, forgiveness, a fatal answer, the help screen,
// A back to the question, the road to the presidency, the end, another game.
import assert from 'node:assert/strict';
import {FOOTER, QUESTION, answer, cells, press, screenText, turnPagesUntil, waitFor, waitUntil} from './engines.js';

// From the street to the final scene in a game with help (tests/sim/walks.cpp,
// "presidency"): the cat's alliance, the yard, the burning house, the booth,
// the past, 1977, the campaign, the villa.
const ROAD = '112211131111';

export async function playScenario(tab) {
  await waitFor(tab, 'HRA S POMOCOU.');
  let s = await cells(tab);
  assert.equal(s.rows[7].trim(), '*           ****      ***         D O R M A K         ***       ****          *');
  assert.ok(s.fg.flat().every((c) => c === 14) && s.bg.flat().every((c) => c === 1), 'yellow on blue');

  await press(tab, 'c');
  await waitFor(tab, FOOTER);
  assert.match(await screenText(tab), /Je pochmúrny, upršaný deň\./);
  await turnPagesUntil(tab, QUESTION);

  // A wrong key: the narrator warns, and the question comes again.
  await press(tab, 'x');
  await waitFor(tab, 'Dávaj si pozor na to, čo píšeš !');
  await turnPagesUntil(tab, QUESTION);
  // Another: he wants an apology, and forgives.
  await press(tab, 'y');
  await waitFor(tab, 'Odpros ma !!!');
  await press(tab, '1');
  await waitFor(tab, 'Odpúšťam ti !');
  await turnPagesUntil(tab, QUESTION);

  // Running away is fatal; with help, A goes back to the question.
  await press(tab, '3');
  await turnPagesUntil(tab, 'P O M O C');
  assert.match(await screenText(tab), /\( A \) {2}- {2}POKRAČOVANIE\./);
  await press(tab, 'a');
  await waitFor(tab, QUESTION);

  for (const key of ROAD) await answer(tab, key);
  await turnPagesUntil(tab);
  s = await cells(tab);
  assert.ok(s.rows.every((r) => r.trim() === ''), 'the end is a cleared screen');
  assert.ok(s.fg.flat().every((c) => c === 15) && s.bg.flat().every((c) => c === 0), 'white on black');
  assert.equal(await tab.evaluate(() => window.dormak.exitCode), 0);

  await waitUntil(tab, () => !document.getElementById('again-box').hidden, undefined,
                  {what: '"Hrať znova"'});
  await tab.click('#again');
  await waitFor(tab, 'HRA S POMOCOU.');
  assert.equal(await tab.evaluate(() => window.dormak.games), 2);
}
