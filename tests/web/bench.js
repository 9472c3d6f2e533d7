// The page's figures (`make web-bench`), each printed with its goal: what a
// player downloads, the single file, how soon the title screen stands in
// each engine, what the whole browser (every one of its processes) spends
// while the game waits at a question, beside the same browser on a bare page
// whose only content is a cursor-sized block blinking at the VGA's rate (the
// floor: a blinking cursor costs each engine a frame per blink), in chromium
// the page's main thread and the beep, and, where PulseAudio is at hand, the
// time from a key to its beep in a recording of what the browser played.
// Exits non-zero when a figure misses its goal.
//   node bench.js        (DORMAK_SITE: the built folder, build-web/ by default)
import {readFileSync, readdirSync} from 'node:fs';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';
import {setTimeout as sleep} from 'node:timers/promises';
import {SITE} from './browser.js';
import {ENGINES, FOOTER, QUESTION, launch, openGame, press, turnPagesUntil, waitFor, waitUntil} from './engines.js';
import {serve} from './serve.js';
import {pitch, renderSpeaker, requestsOf, soundFaults} from './sound.js';
import {onsetsBetween, privatePulse, pulseAtHand} from './pulse.js';

const LOADS = 5;
// The whole browser's CPU: windows of this long, by turns on the blinking
// block and at a question, TURNS of each, and one more on the block.
const IDLE_WINDOW_MS = 8000;
const TURNS = 3;
const SETTLE_MS = 1000;
// Each window starts this long after its page's navigation (at the game, at
// least SETTLE_MS after the question stands with the speaker asleep): Firefox
// is still busy with a load of the game some 9 s after it.
const AFTER_NAVIGATION_MS = 12000;
// How long the first visit stands at its question before the turns begin:
// chromium's chores of a first load (16 to 20 s after it) then fall before
// the first window on the block.
const FIRST_VISIT_MS = 10000;
// The game at a question may cost this much of a core above the blinking block.
const ABOVE_FLOOR = 0.005;
// The bare page: a 9x2-pixel block switched 4.4 times a second, as the
// page's cursor is (a timer, opacity on a layer of its own).
const FLOOR_PAGE = 'data:text/html,' + encodeURIComponent(
    '<!doctype html><body style="margin:0;background:#000"><div id="c" style="position:absolute;' +
    'left:100px;top:100px;width:9px;height:2px;background:#ff5;will-change:opacity;contain:strict">' +
    '</div><script>const c=document.getElementById("c"),B=16000/70.086,f=performance.now();let n=0;' +
    'const ch=()=>{++n;c.style.opacity=n%2?"0":"";setTimeout(ch,f+(n+1)*B-performance.now())};' +
    'setTimeout(ch,B);</script>');
// Key to beep: the first key (which makes the audio context), a footer turned
// after the speaker has gone to sleep at it, then up to this many footers (the
// way to the first question has two more), each turned after a reader's pause
// of READING_MS (past the second of silence after which the speaker sleeps).
const PAUSED_KEYS = 4;
const READING_MS = 2500;
const FIRST_KEY_GOAL_MS = 100;
const PAUSED_KEY_GOAL_MS = 50;
// Beeps after a wake-up, as far apart as the game asked for them.
const SPACING_MS = 1;

const figures = [];
function figure(name, value, goal, met) {
  figures.push({name, value, goal, met});
  console.log(`${met === null ? '    ' : met ? 'ok  ' : 'MISS'}  ${name}: ${value}  (goal ${goal})`);
}
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;
const gz = (file) => gzipSync(readFileSync(join(SITE, file)), {level: 9}).length;

// ---- sizes ----
// A first visit fetches the page and, for the service worker, every file it
// keeps: the list the service worker has.
const cached = JSON.parse(readFileSync(join(SITE, 'sw.js'), 'utf8').match(/const FILES = (\[.*\]);/)[1])
    .filter((f) => f !== './');
const total = cached.reduce((sum, f) => sum + gz(f), 0);
figure('download, gzip (the page and every file its service worker keeps)',
       `${kb(total)} (wasm ${kb(gz('dormak.wasm'))})`, '< 150 KB', total < 150 * 1024);
const single = gz('dormak.html');
figure('the single file dormak.html, gzip', kb(single), '<= 120 KB', single <= 120 * 1024);

// ---- CPU of the whole browser ----
// Every process under this one (the browser and its helpers; for WebKit also
// WebKitWebDriver and the Xvfb display it draws on), thread by thread, in
// seconds of CPU. The scheduler's own count of each thread's time on a CPU
// (/proc/PID/task/TID/schedstat, in nanoseconds) rather than /proc/PID/stat's
// ticks of 10 ms: over a window of seconds a tick is a tenth of the goal, and
// a dozen processes each rounding by up to one is the goal over again.
// Processes of this one that are no browser's (the private PulseAudio).
const notBrowser = new Set();
// What a process is: chromium's helpers all carry the name "chromium" and say
// what they are in their command line (--type=gpu-process, a utility's
// service); the other engines' processes have names of their own.
function kindOf(pid, name) {
  try {
    const argv = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
    const type = argv.find((a) => a.startsWith('--type='));
    if (!type) return name;
    const service = argv.find((a) => a.startsWith('--utility-sub-type='));
    return service ? service.split('.').pop() : type.slice('--type='.length);
  } catch {
    return name;
  }
}
function threadTimes() {
  const parent = new Map(), names = new Map();
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      parent.set(pid, stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      names.set(pid, stat.slice(stat.indexOf('(') + 1, stat.lastIndexOf(')')));
    } catch { /* gone meanwhile */ }
  }
  const under = (pid) => {
    for (let p = parent.get(pid); p; p = parent.get(p)) if (p === String(process.pid)) return true;
    return false;
  };
  // `PID/TID` -> {kind, seconds}
  const mine = new Map();
  for (const pid of names.keys()) {
    if (!under(pid) || notBrowser.has(pid)) continue;
    const kind = kindOf(pid, names.get(pid));
    try {
      for (const tid of readdirSync(`/proc/${pid}/task`)) {
        try {
          const ns = Number(readFileSync(`/proc/${pid}/task/${tid}/schedstat`, 'utf8').split(' ')[0]);
          mine.set(`${pid}/${tid}`, {kind, seconds: ns / 1e9});
        } catch { /* ended meanwhile */ }
      }
    } catch { /* ended meanwhile */ }
  }
  return mine;
}
// The share of one core the browser spends over `ms` left alone, in all and
// by the kind of process. A thread that ends within the window takes its
// last moments with it; one that starts counts from its start.
async function browserLoad(ms) {
  const before = threadTimes();
  const t0 = performance.now();
  await sleep(ms);
  const after = threadTimes();
  const seconds = (performance.now() - t0) / 1000;
  let cpu = 0;
  const byKind = new Map();
  for (const [id, {kind, seconds: t}] of after) {
    const spent = t - (before.get(id)?.seconds ?? 0);
    cpu += spent;
    byKind.set(kind, (byKind.get(kind) ?? 0) + spent / seconds);
  }
  return {share: cpu / seconds, byKind};
}
const percent = (share) => `${(share * 100).toFixed(2)} %`;
const median = (xs) => {
  const s = [...xs].sort((a, b) => a - b);
  return s.length % 2 ? s[(s.length - 1) / 2] : (s[s.length / 2 - 1] + s[s.length / 2]) / 2;
};
// Windows of one page: the mean share, and the mean of each kind of process
// (the three that spend most).
function meanLoad(loads) {
  const byKind = new Map();
  for (const l of loads) for (const [k, v] of l.byKind) byKind.set(k, (byKind.get(k) ?? 0) + v / loads.length);
  const top = [...byKind].sort((a, b) => b[1] - a[1]).slice(0, 3).filter(([, v]) => v > 0.00005);
  return {share: loads.reduce((sum, l) => sum + l.share, 0) / loads.length,
          top: top.map(([n, v]) => `${n} ${percent(v)}`).join(', ')};
}

// ---- key to beep, heard ----
// The game on a fresh tab whose sound goes to the private PulseAudio: the
// time from each key's event in the page to the first sound after it in the
// recording, for the first key (B at the title, which makes the audio
// context), for a footer turned after the speaker has slept at it, and for
// footers turned after a reading pause; and whether
// the beeps that follow a key (a footer's, then the next prompt's a few ms
// later) are all heard, as far apart as the game's log has them.
async function keyToBeep(engine, pulse, origin) {
  const tab = await openGame(engine, origin + '/');
  const spacing = {most: 0, beeps: 0, lost: 0};
  try {
    await tab.evaluate(() => {
      window.benchKeys = [];
      window.addEventListener('keydown', (e) => window.benchKeys.push(e.timeStamp), true);
    });
    await waitFor(tab, 'HRA OBYČAJNÁ.');
    const heard = async (key) => {
      const n = await tab.evaluate(() => window.benchKeys.length);
      await press(tab, key);
      await sleep(400);
      // The key's time and its beeps', on this process's clock.
      const {key: keyAt, tones} = await tab.evaluate((i) => {
        const k = window.benchKeys[i];
        return {key: performance.timeOrigin + k,
                // A tone held for less than 3 samples may leave no sound, as on a real
                // speaker; one that starts as the one before ends goes on in its sound.
                tones: window.dormak.tones.filter((t, j, all) => t.asked >= k && t.held >= 3 / 48 &&
                    !(j > 0 && t.asked - (all[j - 1].asked + all[j - 1].held) < 3 / 48))
                    .map((t) => performance.timeOrigin + t.asked)};
      }, n);
      const at = keyAt - performance.timeOrigin;
      const samples = pulse.samples();
      const onsets = onsetsBetween(samples, pulse.indexAt(at), samples.length, 200, 3).map((i) => pulse.timeOf(i));
      spacing.beeps += tones.length;
      spacing.lost += Math.max(0, tones.length - onsets.length);
      for (let j = 1; j < Math.min(tones.length, onsets.length); ++j) {
        spacing.most = Math.max(spacing.most, Math.abs(onsets[j] - onsets[0] - (tones[j] - tones[0])));
      }
      return onsets.length ? onsets[0] - at : NaN;
    };
    const first = await heard('b');
    const atFooter = async () => {
      await waitUntil(tab, () => window.dormak.waiting());
      return (await tab.evaluate(() => window.dormak.cells().rows.join('\n'))).includes(FOOTER);
    };
    let slept = NaN;
    if (await atFooter()) {
      await waitUntil(tab, () => window.dormak.audio() === 'suspended', undefined, {what: 'the speaker to sleep'});
      await sleep(300);
      slept = await heard('Space');
    }
    const paused = [];
    for (let k = 0; k < PAUSED_KEYS && await atFooter(); ++k) {
      await sleep(READING_MS);
      paused.push(await heard('Space'));
    }
    return {first, paused, slept, spacing};
  } finally {
    await tab.close();
  }
}
const ms = (v) => (Number.isNaN(v) ? 'unheard' : `${v.toFixed(0)} ms`);


// ---- each engine ----
const {server, origin} = await serve(SITE);
let pulse = null;
if (pulseAtHand()) {
  try {
    pulse = await privatePulse();
    for (const pid of pulse.pids) notBrowser.add(String(pid));
  } catch (e) {
    console.log(`      (no private PulseAudio: ${e.message}; the key-to-beep delay is not measured)`);
  }
} else {
  console.log('      (pulseaudio or parec missing: the key-to-beep delay is not measured)');
}
try {
  // DORMAK_BENCH_ENGINES=chromium,firefox measures only those.
  for (const name of ENGINES.filter((e) => (process.env.DORMAK_BENCH_ENGINES ?? e).split(',').includes(e))) {
    let engine;
    try {
      engine = await launch(name);
    } catch (e) {
      figure(`${name}`, e.message, 'starts', false);
      continue;
    }
    try {
      // Fresh loads, each in a new context (a new session in WebKit).
      const times = [];
      for (let i = 0; i < LOADS; ++i) {
        const tab = await engine.open();
        await tab.goto(origin + '/');
        await waitUntil(tab, () => window.dormak && window.dormak.firstDrawAt !== null, undefined,
                        {what: 'the title screen'});
        times.push(await tab.evaluate(() => window.dormak.firstDrawAt));
        await tab.close();
      }
      times.sort((a, b) => a - b);
      const drawn = median(times);
      figure(`${name} ${engine.version}: navigation to the title screen drawn`,
             `${drawn.toFixed(0)} ms median of ${LOADS} (${times[0].toFixed(0)}-${times[LOADS - 1].toFixed(0)})`,
             '< 300 ms', drawn < 300);

      // The same tab on a blank page, then by turns on the blinking block and
      // at the street's question, a window each, and the block once more at
      // the end: what the figure compares is each turn's question with the
      // mean of the blocks just before and after it, so that what the
      // machine's other work and the browser's own chores add to a window
      // falls on both sides alike, and a browser whose own work grows or
      // wanes over the minutes (Firefox's does) moves both sides alike. Each
      // window starts as long after its page's navigation as the other's,
      // and the first visit to the game, which keeps its files for the next
      // (the service worker; in chromium a quarter of a second of its worker
      // threads some 20 s after the load), comes before the turns.
      const tab = await engine.open();
      await tab.goto('about:blank');
      await sleep(SETTLE_MS);
      const blank = await browserLoad(IDLE_WINDOW_MS);
      const atQuestion = async () => {
        await tab.goto(origin + '/');
        await waitUntil(tab, () => window.dormak && window.dormak.state === 'playing');
        await waitFor(tab, 'HRA OBYČAJNÁ.');
        await press(tab, 'b');
        await turnPagesUntil(tab, QUESTION);
        // Waiting, as a player reading the question: the speaker asleep,
        // and the service worker done keeping the files of a first visit.
        await tab.evaluate(() => navigator.serviceWorker && navigator.serviceWorker.ready.then(() => true));
        await waitUntil(tab, () => window.dormak.audio() !== 'running', undefined, {what: 'the speaker to sleep'});
      };
      const floors = [], questions = [];
      const onBlock = async () => {
        await tab.goto(FLOOR_PAGE);
        await sleep(AFTER_NAVIGATION_MS);
        floors.push(await browserLoad(IDLE_WINDOW_MS));
      };
      await atQuestion();
      await sleep(FIRST_VISIT_MS);
      for (let turn = 0; turn < TURNS; ++turn) {
        await onBlock();
        const from = performance.now();
        await atQuestion();
        await sleep(Math.max(SETTLE_MS, AFTER_NAVIGATION_MS - (performance.now() - from)));
        questions.push(await browserLoad(IDLE_WINDOW_MS));
      }
      await onBlock();
      const aboves = questions.map((q, i) => q.share - (floors[i].share + floors[i + 1].share) / 2);
      const above = median(aboves);
      const question = meanLoad(questions), floor = meanLoad(floors);
      figure(`${name}: whole browser while the game waits at a question`,
             `${percent(above)} of a core above the blinking block, median of ${TURNS} turns ` +
             `(${aboves.map((a) => (a * 100).toFixed(2)).join(', ')} %; mean ${percent(question.share)} ` +
             `at the question: ${question.top || 'nothing'}; ${percent(floor.share)} on the block: ` +
             `${floor.top || 'nothing'}; ${percent(blank.share)} blank; ${IDLE_WINDOW_MS / 1000} s each)`,
             `<= ${ABOVE_FLOOR * 100} % of a core above the blinking block`, above <= ABOVE_FLOOR);

      if (name === 'chromium') {
        // After the whole browser's windows, at the question again: watching
        // the main thread costs chromium's processes a share of their own.
        await atQuestion();
        await sleep(SETTLE_MS);
        const busy = await tab.page.context().newCDPSession(tab.page);
        await busy.send('Performance.enable');
        const taskTime = async () =>
          (await busy.send('Performance.getMetrics')).metrics.find((m) => m.name === 'TaskDuration').value;
        const task0 = await taskTime();
        const t0 = Date.now();
        await sleep(IDLE_WINDOW_MS);
        const share = (await taskTime() - task0) / ((Date.now() - t0) / 1000);
        // The blinking cursor is the one thing the page does while it waits:
        // 4.4 changes a second, each a frame the main thread makes (its style
        // and commit; no layout, no paint: about 2 ms of it in headless
        // chromium); a steady cursor costs 0.01 %.
        figure(`${name}: page's main thread busy at the question`, percent(share), '< 2 %', share < 0.02);
        // The beeps as heard: the game's requests through the page's speaker
        // into an OfflineAudioContext, each beep's pitch and length from the samples.
        const tones = await tab.evaluate(() => window.dormak.tones);
        const heard = await renderSpeaker(tab.page, requestsOf(tones));
        const faults = soundFaults(tones, heard);
        const hz = heard.sounds.map((x) => pitch(x)).filter((f) => !Number.isNaN(f));
        figure(`${name}: beep, measured in the sound`,
               `${tones.length} beeps held ${Math.min(...tones.map((t) => t.held)).toFixed(2)}-` +
               `${Math.max(...tones.map((t) => t.held)).toFixed(2)} ms, heard at ` +
               `${Math.min(...hz).toFixed(1)}-${Math.max(...hz).toFixed(1)} Hz` +
               (faults.length ? `; ${faults.join('; ')}` : ', each as long as held within 3 samples'),
               '1000 Hz, as long as held (within 3 samples)', faults.length === 0 && hz.length > 0);
      }
      if (tab.trouble.length) figure(`${name}: page errors`, tab.trouble.join('; '), 'none', false);
      await tab.close();
    } finally {
      await engine.stop();
    }
    // Heard: the same engine again, playing into the private PulseAudio.
    if (pulse && name !== 'webkit') {
      const heard = await launch(name, {env: pulse.env});
      try {
        const d = await keyToBeep(heard, pulse, origin);
        const worst = Math.max(d.slept, ...d.paused);
        figure(`${name}: key to its beep, recorded`,
               `first key ${ms(d.first)}; after ${READING_MS / 1000} s of reading ${d.paused.map(ms).join(', ')}` +
               `; after the speaker slept at its footer ${ms(d.slept)}`,
               `<= ${FIRST_KEY_GOAL_MS} ms first, <= ${PAUSED_KEY_GOAL_MS} ms after a pause`,
               d.first <= FIRST_KEY_GOAL_MS && d.paused.length > 0 && worst <= PAUSED_KEY_GOAL_MS);
        const {most, beeps, lost} = d.spacing;
        figure(`${name}: the beeps after those keys, recorded`,
               `${beeps - lost} of ${beeps} heard, each within ${most.toFixed(2)} ms of where the game's log puts it`,
               `all heard, within ${SPACING_MS} ms`, lost === 0 && most <= SPACING_MS);
      } finally {
        await heard.stop();
      }
    }
  }
} finally {
  server.close();
  if (pulse) pulse.stop();
}

const missed = figures.filter((f) => f.met === false);
console.log(missed.length ? `web-bench: missed: ${missed.map((f) => f.name).join('; ')}` : 'web-bench: every goal met');
process.exit(missed.length ? 1 : 0);
