// The speaker's timing on a stand-in audio context with a clock the test
// moves: every change lands at the page time the game asked for it plus one
// lead, a tone sounds exactly as long as it was held, and so it stays when
// the context sleeps and wakes, when the browser suspends it, when its clock
// runs fast or slow, and while the page is hidden (when nothing sounds).
import {describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {Speaker} from '../../web/speaker.js';

const LEAD = 0.03;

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

function setUp({start = 0, currentTime = 0} = {}) {
  const time = fakeTime(start);
  const ctx = fakeContext();
  ctx.currentTime = currentTime;
  const s = new Speaker({now: () => time.now, timers: time.timers, context: () => ctx, log: true});
  s.start();
  return {s, ctx, time};
}

const settle = () => new Promise((resolve) => setImmediate(resolve));
const near = (a, b) => Math.abs(a - b) < 1e-9;
// The gate's changes: [on or off, audio time].
const gate = (ctx) => ctx.events.filter(([n, v]) => n === 'gate' && v !== 'cancel')
    .map(([, v, at]) => [v, at]);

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
    await settle();
    const [[, on], [, off]] = gate(ctx).slice(2);
    assert.ok(near(on, 1.05 + LEAD), `the beep placed at ${on}, not seconds late`);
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
      await settle();
      const [[, on], [, off]] = gate(ctx);
      assert.ok(near(on, 0.2 + LEAD), `${state}: placed at ${on}`);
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
      await settle();
      time.advance(10);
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

  it('takes back a resume that never comes, so a context without a device does not tick on', async () => {
    const {s, ctx, time} = setUp();
    ctx.become('suspended');
    ctx.resume = () => {
      ctx.calls.push('resume');
      return new Promise(() => {});  // no sound device: it never settles
    };
    s.tone(1000);
    time.advance(10);
    s.off();
    time.advance(900);
    assert.deepEqual(ctx.calls, ['resume'], 'still waiting within the second');
    time.advance(200);
    assert.deepEqual(ctx.calls, ['resume', 'suspend']);
    await settle();
    // Nothing waits for it any more; the next tone asks again.
    time.advance(5000);
    s.tone(1000);
    assert.deepEqual(ctx.calls, ['resume', 'suspend', 'resume']);
    assert.equal(gate(ctx).length, 0, 'nothing placed on a context that never ran');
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
    await settle();
    const [[, on], [, off]] = gate(ctx).slice(-2);
    assert.ok(near(on, 0.05 + LEAD), `placed at ${on}`);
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
