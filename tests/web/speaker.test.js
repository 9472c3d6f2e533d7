// The speaker's timing on a stand-in audio context with a clock the test
// moves: every change lands at the page time the game asked for it plus one
// lead (a smaller one for the beep that wakes the speaker), a tone sounds exactly as long as it was held, and so it stays when
// the context sleeps and wakes, when the browser suspends it, when its clock
// runs fast or slow, and while the page is hidden (when nothing sounds).
import {describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {LEAD_S as LEAD, Speaker, WAKE_LEAD_S as WAKE} from '../../web/speaker.js';

// An audio context that records what is set when; its clock is `currentTime`,
// which the test moves (and which stands still while it is not running).
function fakeContext() {
  const events = [];
  const calls = [];
  let gains = 0;
  const param = (name) => ({
    value: 0,
    setValueAtTime: (v, at) => events.push([name, v, at]),
    cancelScheduledValues: (at) => events.push([name, 'cancel', at]),
  });
  const ctx = {
    currentTime: 0,
    baseLatency: 0,
    state: 'running',
    destination: {},
    onstatechange: null,
    events,
    calls,
    createOscillator: () => ({frequency: param('hz'), connect: (n) => n, start() {}}),
    createGain: () => ({gain: param(gains++ === 0 ? 'gate' : 'master'), connect: (n) => n}),
    become(state) {
      this.state = state;
      if (this.onstatechange) this.onstatechange();
    },
    resume() {
      calls.push('resume');
      return Promise.resolve().then(() => this.become('running'));
    },
    suspend() {
      calls.push('suspend');
      return Promise.resolve().then(() => this.become('suspended'));
    },
  };
  return ctx;
}

// Page time and timers the test moves.
function fakeTime(start = 0) {
  const timers = new Map();
  let id = 0;
  const clock = {
    now: start,
    timers: {
      setTimeout: (f, ms) => {
        timers.set(++id, {f, at: clock.now + ms});
        return id;
      },
      clearTimeout: (t) => timers.delete(t),
    },
    // Moves page time on by ms, running the timers that fall due.
    advance(ms) {
      const end = clock.now + ms;
      for (;;) {
        const due = [...timers].filter(([, t]) => t.at <= end).sort((a, b) => a[1].at - b[1].at)[0];
        if (!due) break;
        timers.delete(due[0]);
        clock.now = due[1].at;
        due[1].f();
      }
      clock.now = end;
    },
  };
  return clock;
}

function setUp({start = 0, currentTime = 0, state = 'running', resume = null} = {}) {
  const time = fakeTime(start);
  const ctx = fakeContext();
  ctx.currentTime = currentTime;
  ctx.state = state;
  ctx.slow = resume && resume(ctx);
  const s = new Speaker({now: () => time.now, timers: time.timers, context: () => ctx, log: true});
  s.start();
  return {s, ctx, time};
}

const settle = () => new Promise((resolve) => setImmediate(resolve));
// The resume settled, and the audio clock stood still for the ms after it:
// the speaker is awake.
async function awoken(time) {
  await settle();
  time.advance(1);
}
const near = (a, b) => Math.abs(a - b) < 1e-9;
// The gate's changes: [on or off, audio time].
const gate = (ctx) => ctx.events.filter(([n, v]) => n === 'gate' && v !== 'cancel')
    .map(([, v, at]) => [v, at]);
// A resume that settles when the test says: wake() brings the context to
// life then, with its clock standing at `currentTime`.
function slowResume(ctx) {
  const wake = {pending: 0, settle: null};
  ctx.resume = () => {
    ctx.calls.push('resume');
    ++wake.pending;
    return new Promise((resolve) => {
      wake.settle = (currentTime) => {
        ctx.currentTime = currentTime;
        ctx.become('running');
        resolve();
      };
    });
  };
  return wake;
}
// Lets the speaker sleep: a beep, then a second and a bit of silence.
async function putToSleep({s, ctx, time}) {
  s.tone(1000);
  time.advance(10);
  s.off();
  time.advance(1100);
  await settle();
  assert.equal(ctx.state, 'suspended');
  ctx.calls.length = 0;
  ctx.events.length = 0;
}

describe('the speaker', () => {
  it('places a beep where the game asked for it and ends it after exactly the time held', () => {
    const {s, ctx, time} = setUp({start: 1000, currentTime: 5});
    s.tone(1000);
    time.advance(10);
    s.off();
    const start = 5 + LEAD;  // the audio clock then, plus the lead
    assert.deepEqual(ctx.events.map(([n, v, t]) => [n, v, +t.toFixed(9)]),
                     [['hz', 1000, start], ['gate', 1, start], ['gate', 0, +(start + 0.01).toFixed(9)]]);
    assert.deepEqual(s.log, [{hz: 1000, asked: 1000, held: 10}]);
  });

  it('changes the pitch of a sounding tone without a gap, and logs each pitch', () => {
    const {s, ctx, time} = setUp();
    s.tone(800);
    time.advance(6);
    s.tone(600);
    time.advance(3);
    s.off();
    const at = (x) => +(LEAD + x / 1000).toFixed(9);
    assert.deepEqual(ctx.events.map(([n, v, t]) => [n, v, +t.toFixed(9)]),
                     [['hz', 800, at(0)], ['gate', 1, at(0)], ['hz', 600, at(6)], ['gate', 1, at(6)],
                      ['gate', 0, at(9)]]);
    assert.deepEqual(s.log.map((e) => [e.hz, e.held]), [[800, 6], [600, 3]]);
  });

  it('moves on when the audio clock has passed the place, and still keeps the length held', () => {
    const {s, ctx, time} = setUp();
    ctx.currentTime = 2;  // the page was held up; the audio ran on
    time.advance(100);
    s.tone(1000);
    time.advance(4);
    s.off();
    const [[, on], [, off]] = gate(ctx);
    assert.ok(on >= 2, `placed at ${on}, before the audio clock`);
    assert.ok(near(off - on, 0.004));
  });

  it('keeps the tones asked for before the first key, unsounded', () => {
    const time = fakeTime();
    let made = 0;
    const s = new Speaker({now: () => time.now, timers: time.timers, context: () => ++made && null,
                           log: true});
    s.tone(1000);
    time.advance(10);
    s.off();
    assert.equal(made, 0, 'no audio context before a key or a touch');
    assert.deepEqual(s.log, [{hz: 1000, asked: 0, held: 10}]);
  });

  it('makes its context before the first key, sounds nothing before it, and lets it sleep', async () => {
    for (const state of ['suspended', 'running']) {
      const time = fakeTime();
      const ctx = fakeContext();
      ctx.state = state;  // running: a browser that lets the page's sound start by itself
      const s = new Speaker({now: () => time.now, timers: time.timers, context: () => ctx});
      s.prepare();
      s.tone(1000);
      time.advance(10);
      s.off();
      assert.deepEqual([ctx.calls, gate(ctx)], [[], []], `${state}: nothing asked of it before a key`);
      time.advance(1100);
      await settle();
      assert.deepEqual(ctx.calls, state === 'running' ? ['suspend'] : [], `${state}: asleep after a second`);
      s.start();
      await awoken(time);
      assert.deepEqual(ctx.calls, state === 'running' ? ['suspend', 'resume'] : ['resume'], state);
      s.tone(1000);
      assert.equal(gate(ctx).length, 1, `${state}: the first key's beep placed`);
    }
  });

  it('sleeps after a second of silence and wakes at the next tone, which comes on time', async () => {
    const {s, ctx, time} = setUp();
    s.tone(1000);
    time.advance(10);
    s.off();
    ctx.currentTime = 0.5;
    time.advance(500);
    assert.deepEqual(ctx.calls, [], 'not yet: half a second');
    ctx.currentTime = 1.05;
    time.advance(550);
    assert.deepEqual(ctx.calls, ['suspend']);
    await settle();
    assert.equal(ctx.state, 'suspended');
    // Five seconds later, the audio clock standing still all the while.
    time.advance(5000);
    s.tone(1000);
    time.advance(10);
    s.off();
    assert.deepEqual(ctx.calls, ['suspend', 'resume']);
    assert.equal(gate(ctx).length, 2, 'nothing placed while the context sleeps');
    await awoken(time);
    const [[, on], [, off]] = gate(ctx).slice(2);
    assert.ok(near(on, 1.05 + WAKE), `the beep placed at ${on}, not seconds late`);
    assert.ok(near(off - on, 0.01));
    // A sleeping speaker keeps no timer going but the next sleep's.
    time.advance(1100);
    assert.deepEqual(ctx.calls, ['suspend', 'resume', 'suspend']);
  });

  it('wakes a context the browser suspended or interrupted, and sets the mapping again', async () => {
    for (const state of ['suspended', 'interrupted']) {
      const {s, ctx, time} = setUp();
      time.advance(200);
      ctx.currentTime = 0.2;
      ctx.become(state);  // a call came in; the audio clock stops at 0.2
      time.advance(3000);
      s.tone(1000);
      assert.deepEqual(ctx.calls, ['resume'], state);
      time.advance(10);
      s.off();
      await awoken(time);
      const [[, on], [, off]] = gate(ctx);
      assert.ok(near(on, 0.2 + WAKE), `${state}: placed at ${on}`);
      assert.ok(near(off - on, 0.01));
    }
    // What waited keeps its spacing to what comes after the wake.
    {
      const {s, ctx, time} = setUp();
      ctx.become('suspended');
      time.advance(3000);
      s.tone(1000);
      time.advance(10);
      s.off();
      await awoken(time);
      time.advance(9);
      s.tone(1000);
      const [[, first], [, end], [, second]] = gate(ctx);
      assert.ok(near(end - first, 0.01) && near(second - first, 0.02), `${[first, end, second]}`);
    }
    // Resumed by the browser itself, with no tone waiting: the mapping is
    // set at once, so the next beep is not late by the time it slept.
    const {s, ctx, time} = setUp();
    ctx.become('suspended');
    time.advance(4000);
    ctx.become('running');
    time.advance(100);
    ctx.currentTime = 0.1;
    s.tone(1000);
    const [[, on]] = gate(ctx);
    assert.ok(near(on, 0.1 + LEAD), `placed at ${on}`);
  });

  it('waits for a slow resume and sounds what waited; takes back one that never comes', async () => {
    // A context that has run has a device, which may be slow to start again;
    // one that never ran may have none (Firefox then ticks while it waits).
    const cases = [
      {name: 'slept, woken in 1.5 s', ran: true, settles: 1500},
      {name: 'slept, woken in 9 s', ran: true, settles: 9000},
      {name: 'slept, never woken', ran: true, takenBackAt: 10000},
      {name: 'never ran, woken in 2.5 s', ran: false, settles: 2500},
      {name: 'never ran, never woken', ran: false, takenBackAt: 3000},
    ];
    for (const c of cases) {
      // Never ran: the first key makes the context, which does not start.
      const env = setUp(c.ran ? {} : {state: 'suspended', resume: slowResume});
      const {s, ctx, time} = env;
      if (c.ran) await putToSleep(env);
      const wake = ctx.slow || slowResume(ctx);
      s.tone(1000);
      time.advance(10);
      s.off();
      time.advance(20);
      s.tone(1000);
      time.advance(4);
      s.off();
      const waited = (c.settles ?? c.takenBackAt) - 34;
      time.advance(waited - 1);
      await settle();
      assert.deepEqual(ctx.calls, ['resume'], `${c.name}: nothing taken back while it may still come`);
      if (c.settles) {
        wake.settle(7);
        await awoken(time);
        // Late by the time the wake took, but heard, each as long as held
        // and the two as far apart as the game had them.
        const g = gate(ctx);
        assert.deepEqual(g.map(([v]) => v), [1, 0, 1, 0], c.name);
        assert.ok(near(g[0][1], 7 + WAKE), `${c.name}: placed at ${g[0][1]}`);
        assert.ok(near(g[1][1] - g[0][1], 0.01) && near(g[2][1] - g[0][1], 0.03) &&
                  near(g[3][1] - g[2][1], 0.004), `${c.name}: ${g}`);
        assert.equal(wake.pending, 1, `${c.name}: one resume`);
      } else {
        time.advance(2);
        assert.deepEqual(ctx.calls, ['resume', 'suspend'], c.name);
        await settle();
        // Nothing waits for it any more; the next tone asks again.
        time.advance(5000);
        s.tone(1000);
        assert.deepEqual(ctx.calls, ['resume', 'suspend', 'resume'], c.name);
        assert.equal(gate(ctx).length, 0, `${c.name}: nothing placed on a context that never ran`);
      }
    }
  });

  it('keeps two beeps a few ms apart after a wake-up as far apart as the game had them', async () => {
    // The footer's beep and the next prompt's, 3 ms after the first ended:
    // the first waits for the wake-up, the second comes after it, while the
    // audio clock is still settling: it renders a block ahead (chromium's
    // 11.6 ms), or stands while the output starts, or the wake took longer
    // than the gap. Where the clock runs ahead of the mapping by more than the
    // wake's lead, the second comes later than asked, never on top of the
    // first, and as long as held.
    const cases = [
      {name: 'a block rendered', wakeAt: 5, gap: 3, clockThen: 0.0116},
      {name: 'the clock standing', wakeAt: 5, gap: 3, clockThen: 0},
      {name: 'a wake slower than the gap', wakeAt: 150, gap: 145, clockThen: 0.003},
      {name: 'a slow wake, then a block', wakeAt: 150, gap: 145, clockThen: 0.0126},
      // chromium: the new state is told a few ms after the resume settled.
      {name: 'the wake told again later', wakeAt: 5, gap: 3, clockThen: 0, toldAgain: true},
      {name: 'the clock overtaking the wake', wakeAt: 5, gap: 3, clockThen: 0.035, overtaken: true},
    ];
    for (const c of cases) {
      const env = setUp();
      const {s, ctx, time} = env;
      await putToSleep(env);
      const wake = slowResume(ctx);
      const woken = 2;  // the audio clock where it woke
      s.tone(1000);
      if (c.wakeAt < 10) time.advance(c.wakeAt);
      else {
        time.advance(10);
        s.off();
        time.advance(c.wakeAt - 10);
      }
      wake.settle(woken);
      await awoken(time);
      if (c.wakeAt < 10) {
        time.advance(10 - c.wakeAt - 1);
        s.off();
      }
      ctx.currentTime = woken + c.clockThen;
      if (c.toldAgain) ctx.onstatechange();
      time.advance(10 + c.gap - Math.max(10, c.wakeAt + 1));
      s.tone(1000);
      time.advance(10);
      s.off();
      const g = gate(ctx);
      assert.deepEqual(g.map(([v]) => v), [1, 0, 1, 0], c.name);
      assert.ok(near(g[0][1], woken + WAKE), `${c.name}: first placed at ${g[0][1]}`);
      const apart = g[2][1] - g[0][1];
      assert.ok(c.overtaken ? apart > (10 + c.gap) / 1000 : near(apart, (10 + c.gap) / 1000),
                `${c.name}: second ${(apart * 1000).toFixed(3)} ms after the first, asked ${10 + c.gap}`);
      assert.ok(near(g[1][1] - g[0][1], 0.01) && near(g[3][1] - g[2][1], 0.01), `${c.name}: ${g}`);
      assert.ok(g[2][1] > ctx.currentTime, `${c.name}: the second in the audio clock's future`);
    }
  });

  it('places what waited for a wake once the audio clock has stood still for a ms', async () => {
    // chromium may render a second block just after the resume settles; a
    // clock that never stands still is not waited for long.
    const cases = [
      {name: 'a second block', moves: [0.0116], placedFrom: 2.0116},
      {name: 'a clock that never stands', moves: [0.001, 0.002, 0.003, 0.004, 0.005, 0.006], placedFrom: 2.004},
    ];
    for (const c of cases) {
      const env = setUp();
      const {s, ctx, time} = env;
      await putToSleep(env);
      const wake = slowResume(ctx);
      s.tone(1000);
      time.advance(3);
      wake.settle(2);
      await settle();
      for (const m of c.moves) {
        ctx.currentTime = 2 + m;
        time.advance(1);
      }
      time.advance(1);
      const [[, on]] = gate(ctx);
      assert.ok(near(on, c.placedFrom + WAKE), `${c.name}: placed at ${on}`);
    }
  });

  it('places what waits on a standing clock where the last wake let it stand', async () => {
    // Firefox's wakes: the clock stands for most of the 14 ms, and runs 2.7.
    const firefoxWake = async ({s, ctx, time}, ms = 14, ran = 0.0027) => {
      const wake = ctx.slow || slowResume(ctx);
      ctx.slow = null;
      const from = ctx.currentTime;
      s.tone(1000);
      time.advance(ms);
      wake.settle(from + ran);
      await awoken(time);
      time.advance(10);
      s.off();
      time.advance(1100);
      await settle();
    };
    const cases = [
      {name: 'standing again', clockAtWake: 0.0027},
      {name: 'running close to it', clockAtWake: 0.02, placedAgain: true},
      {name: 'never running', takenBack: true},
      // A wake of 1.5 s, the clock standing all the while: a sound server
      // resuming its stream, which tells nothing of the next wake.
      {name: 'after a slow wake', lastWakeMs: 1500, notEarly: true},
      // chromium's: a wake of 8 ms that ran the clock by a quantum.
      {name: 'after a wake that ran its clock', lastWakeMs: 8, lastRan: 0.0029, notEarly: true},
    ];
    for (const c of cases) {
      const env = setUp();
      const {s, ctx, time} = env;
      await putToSleep(env);
      await firefoxWake(env, c.lastWakeMs, c.lastRan);
      assert.equal(ctx.state, 'suspended', `${c.name}: asleep again`);
      ctx.events.length = 0;
      const wake = slowResume(ctx);
      const stood = ctx.currentTime;
      s.tone(1000);
      if (c.notEarly) {
        assert.deepEqual(gate(ctx), [], `${c.name}: nothing placed before the wake`);
        wake.settle(stood);
        await awoken(time);
        assert.ok(near(gate(ctx)[0][1], stood + WAKE), `${c.name}: placed once awake: ${gate(ctx)}`);
        continue;
      }
      assert.ok(gate(ctx).length === 1 && near(gate(ctx)[0][1], stood + 0.001),
                `${c.name}: placed on the standing clock at once: ${gate(ctx)}`);
      time.advance(5);
      s.off();
      if (c.takenBack) {
        time.advance(10000);
        await settle();
        assert.deepEqual(ctx.events.slice(-3).map(([n, v]) => [n, v]), [['gate', 'cancel'], ['hz', 'cancel'], ['gate', 0]],
                         `${c.name}: nothing left to sound when it runs`);
        assert.ok(ctx.events.slice(-3).every(([, , at]) => near(at, stood)), `${c.name}: from where the clock stands`);
        continue;
      }
      time.advance(9);
      wake.settle(stood + c.clockAtWake);
      await awoken(time);
      time.advance(3);
      s.tone(1000);
      time.advance(4);
      s.off();
      const g = gate(ctx);
      if (c.placedAgain) {
        // The early beep stays as placed (it has sounded); the next comes
        // from the clock's present, later than asked, never on top of it.
        assert.deepEqual(g.map(([v]) => v), [1, 0, 1, 0], c.name);
        assert.ok(near(g[0][1], stood + 0.001) && near(g[1][1] - g[0][1], 0.005), `${c.name}: ${g}`);
        assert.ok(near(g[2][1], stood + c.clockAtWake + WAKE + 0.003), `${c.name}: the next at ${g[2][1]}`);
      } else {
        assert.deepEqual(g.map(([v]) => v), [1, 0, 1, 0], c.name);
        assert.ok(near(g[1][1] - g[0][1], 0.005) && near(g[2][1] - g[0][1], 0.018), `${c.name}: ${g}`);
      }
    }
  });

  it('takes the full lead back after a wake-up before the next tone that follows a silence', async () => {
    const env = setUp();
    const {s, ctx, time} = env;
    await putToSleep(env);
    s.tone(1000);
    await awoken(time);
    time.advance(9);
    s.off();
    const woken = ctx.currentTime;
    const [[, first]] = gate(ctx);
    assert.ok(near(first - woken, WAKE), `the waking beep ${((first - woken) * 1000).toFixed(3)} ms ahead`);
    // Close on its heels: still on the wake's mapping, 20 ms on.
    time.advance(10);
    ctx.currentTime = woken + 0.02;
    s.tone(1000);
    time.advance(4);
    s.off();
    assert.ok(near(gate(ctx)[2][1] - first, 0.02), 'the close beep kept its spacing');
    // After 300 ms of silence, the full lead.
    time.advance(300);
    ctx.currentTime = woken + 0.324;
    s.tone(1000);
    const [, later] = gate(ctx).at(-1);
    assert.ok(near(later - ctx.currentTime, LEAD), `${((later - ctx.currentTime) * 1000).toFixed(3)} ms ahead`);
  });

  it('keeps in step with an audio clock that runs fast or slow, never cutting a beep', () => {
    for (const rate of [1.005, 0.995]) {
      const {s, ctx, time} = setUp();
      // A beep every 300 ms for a minute: the clocks part by 300 ms uncorrected.
      for (let i = 0; i < 200; ++i) {
        time.advance(290);
        ctx.currentTime = (time.now / 1000) * rate;
        s.tone(1000);
        const [, on] = gate(ctx).at(-1);
        const lead = on - ctx.currentTime;
        // Fast: caught up at once. Slow: caught up within a window of half a
        // second or two, so a few ms late at most.
        assert.ok(lead >= LEAD - 1e-9 && lead <= LEAD + 0.008,
                  `rate ${rate}, beep ${i}: ${(lead * 1000).toFixed(2)} ms ahead of the audio clock`);
        time.advance(10);
        s.off();
        const [, off] = gate(ctx).at(-1);
        assert.ok(near(off - on, 0.01), `rate ${rate}, beep ${i} lasted ${off - on}`);
      }
    }
  });

  it('is silent while the page is hidden, and sounds on time when it is shown again', async () => {
    const {s, ctx, time} = setUp();
    s.tone(440);  // a tone sounding when the page goes
    time.advance(50);
    ctx.currentTime = 0.05;
    s.setHidden(true);
    assert.deepEqual(ctx.events.slice(-2), [['gate', 'cancel', 0], ['gate', 0, 0.05]]);
    assert.deepEqual(ctx.calls, ['suspend']);
    await settle();
    const placed = ctx.events.length;
    // The hidden page's throttled timers stretch every beep: none sounds.
    for (let i = 0; i < 3; ++i) {
      time.advance(1000);
      s.off();
      s.tone(1000);
    }
    assert.equal(ctx.events.length, placed);
    assert.deepEqual(ctx.calls, ['suspend']);
    s.off();
    s.setHidden(false);
    time.advance(2000);
    s.tone(1000);
    time.advance(10);
    s.off();
    await awoken(time);
    const [[, on], [, off]] = gate(ctx).slice(-2);
    assert.ok(near(on, 0.05 + WAKE), `placed at ${on}`);
    assert.ok(near(off - on, 0.01));
  });

  it('mutes and unmutes through its master volume alone, leaving the timing as it is', () => {
    const play = (muted) => {
      const {s, ctx, time} = setUp();
      s.setMuted(muted);
      s.tone(1000);
      time.advance(10);
      s.off();
      time.advance(300);
      s.tone(800);
      time.advance(4);
      s.off();
      return {s, ctx};
    };
    const loud = play(false), quiet = play(true);
    const timing = (ctx) => ctx.events.filter(([n]) => n !== 'master');
    assert.deepEqual(timing(quiet.ctx), timing(loud.ctx));
    assert.equal(quiet.s.master.gain.value, 0);
    assert.ok(loud.s.master.gain.value > 0);
    quiet.s.setMuted(false);
    assert.equal(quiet.s.master.gain.value, loud.s.master.gain.value);
  });
});
