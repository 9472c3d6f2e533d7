// The page's figures, measured in headless chromium on 127.0.0.1 and printed
// for the README: what a player downloads, how soon the title screen stands,
// how idle the page is while the game waits at a question, and the beep.
// Exits non-zero when a figure misses its goal.
//   node figures.js        (DORMAK_SITE: the built folder, build-web/ by default)
import {readFileSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {SITE, openGame, press, start, turnPagesUntil, waitFor} from './browser.js';
import {pitch, renderSpeaker, requestsOf, soundFaults} from './sound.js';

const PLAYER_FILES = ['index.html', 'dormak.js', 'dormak.wasm', 'page.js', 'vga.js', 'keys.js',
                      'speaker.js', 'style.css', 'vga16.font'];
const LOADS = 5;
const IDLE_WINDOW_MS = 5000;

const figures = [];
function figure(name, value, goal, met) {
  figures.push({name, value, goal, met});
}

const gz = PLAYER_FILES.map((f) => gzipSync(readFileSync(join(SITE, f)), {level: 9}).length);
const total = gz.reduce((a, b) => a + b, 0);
figure('download, gzip (wasm + js + page + font)',
       `${(total / 1024).toFixed(1)} KB (wasm ${(gz[2] / 1024).toFixed(1)} KB)`, '< 150 KB',
       total < 150 * 1024);

const env = await start();
try {
  // A fresh browser context each time, so nothing comes from a cache.
  const times = [];
  for (let i = 0; i < LOADS; ++i) {
    const context = await env.browser.newContext({viewport: {width: 1440, height: 860}});
    const page = await context.newPage();
    await page.goto(env.origin + '/');
    await page.waitForFunction(() => window.dormak && window.dormak.firstDrawAt !== null);
    times.push(await page.evaluate(() => window.dormak.firstDrawAt));
    await context.close();
  }
  times.sort((a, b) => a - b);
  const median = times[Math.floor(LOADS / 2)];
  figure('navigation to the title screen drawn',
         `${median.toFixed(0)} ms median of ${LOADS} (${times[0].toFixed(0)}-${times[LOADS - 1].toFixed(0)})`,
         '< 300 ms', median < 300);

  const {page, trouble} = await openGame(env);
  await waitFor(page, 'HRA OBYČAJNÁ.');
  await press(page, 'b');
  await turnPagesUntil(page, 'Čo urobíš ?');
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const busy = async () => {
    const {metrics} = await cdp.send('Performance.getMetrics');
    return metrics.find((m) => m.name === 'TaskDuration').value;
  };
  const before = await busy();
  const t0 = Date.now();
  // The measuring window itself: the page is left alone at the question.
  await new Promise((resolve) => setTimeout(resolve, IDLE_WINDOW_MS));
  const share = (await busy() - before) / ((Date.now() - t0) / 1000);
  // The blinking cursor is the one thing the page does while it waits: 4.4
  // changes a second, each one frame that the main thread lays out (about
  // 2 ms of it in headless chromium); a steady cursor costs 0.01 %.
  figure('main thread busy while waiting at a question',
         `${(share * 100).toFixed(2)} % of ${IDLE_WINDOW_MS / 1000} s`, '< 2 %', share < 0.02);

  // The beeps as heard: the game's requests through the page's speaker into
  // an OfflineAudioContext, each beep's pitch and length from the samples.
  const tones = await page.evaluate(() => window.dormak.tones);
  const heard = await renderSpeaker(page, requestsOf(tones));
  const faults = soundFaults(tones, heard);
  const {sounds} = heard;
  const hz = sounds.map((x) => pitch(x)).filter((f) => !Number.isNaN(f));
  figure('beep, measured in the sound',
         `${tones.length} beeps held ${Math.min(...tones.map((t) => t.held)).toFixed(2)}-` +
         `${Math.max(...tones.map((t) => t.held)).toFixed(2)} ms, heard at ` +
         `${Math.min(...hz).toFixed(1)}-${Math.max(...hz).toFixed(1)} Hz` +
         (faults.length ? `; ${faults.join('; ')}` : ', each as long as held within 3 samples'),
         '1000 Hz, as long as held (within 3 samples)', faults.length === 0 && hz.length > 0);
  if (trouble.length) figure('page errors', trouble.join('; '), 'none', false);
} finally {
  await env.stop();
}

for (const f of figures) {
  console.log(`${f.met ? 'ok  ' : 'MISS'}  ${f.name}: ${f.value}  (goal ${f.goal})`);
}
process.exit(figures.every((f) => f.met) ? 0 : 1);
