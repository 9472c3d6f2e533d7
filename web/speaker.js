// The PC speaker on Web Audio: one square wave that is switched on and off.
// Each change is placed on the audio clock at the moment the game asked for
// it, shifted by one lead, so a tone lasts exactly as long as the game held
// it, however late the page's main thread got round to it.
//
// The page time and the audio clock are two clocks: the audio one stops while
// its context is suspended (by the page after a second of silence, by the
// browser, by a phone leaving the page) and runs a little fast or slow on
// some devices. The mapping between them is set again at every resume and
// kept honest while the speaker is silent, so that a beep never comes late
// by the time the sound slept, and never lands in the audio clock's past.

const VOLUME = 0.06;
// Time the audio clock is given to take a change before it is due, on top
// of the context's base latency (in chromium, one block of its rendering).
// The audio clock moves a block (10-12 ms) at a time, and the mapping was
// read from it at some point of a block: a change placed with less than a
// block to spare could find the clock already past it.
export const LEAD_S = 0.015;
// What waited for a wake (a key's beep after a page's reading pause, the
// very first key's) is placed from the audio clock's present with far less,
// once the clock has stood still for SETTLE_MS after the wake: its first
// rendering is then done (chromium may render a second block of it just after
// the resume settles), and for the few ms until the key's next beep (the next
// prompt's) the clock runs a ms or so ahead of the page at most; the page may
// read it a quantum of rendering (128 frames, 2.9 ms) behind while a block is
// being rendered. The output after the context adds its own 25-45 ms: with
// the full lead a key's beep came 70-80 ms after the key, with this one
// 25-50. The mapping takes the full lead back before the next tone that
// follows a silence (see track).
export const WAKE_LEAD_S = 0.006;
const SETTLE_MS = 1;
const SETTLE_TRIES = 4;
// Some contexts (Firefox's) start their stream afresh at a wake, and their
// clock stands still for most of it: wakes of 15-20 ms ran it by 2.7 ms;
// chromium's ran it as far as they took or further (3-8 ms, 2.9-14.5 ms of
// audio). Where the last wake stood by this much or more, what waits for the next
// is placed on the standing clock at once, this far from where it stands, and
// sounds with the context's very first rendering: some 5 ms sooner than
// placed once the wake is done. A wake that turns out otherwise (the clock
// ran to within WAKE_LEAD_S of the mapping) keeps what was placed, and what
// comes next is placed from the clock's present. Only a wake of
// NORMAL_WAKE_MS or less teaches: a slow one (a device opened, a sound server
// resuming its stream) tells nothing of the next.
const EARLY_SPARE_S = 0.008;
const STANDING_LEAD_S = 0.001;
const NORMAL_WAKE_MS = 100;
// Silence after which the audio context is suspended: a running one keeps
// the browser's audio thread awake for nothing.
const SLEEP_AFTER_MS = 1000;
// Behind by this much while silent: the audio clock has lost time (a stall);
// start again from where it stands.
const BEHIND_S = 0.1;
// Behind by less, but for this long: the audio clock runs slow; catch up.
const SLOW_WINDOW_MS = 500;
const SLOW_S = 0.001;
// The mapping moves only before a tone that follows at least this much
// silence: two beeps closer than that (the footer's and the next prompt's)
// keep the spacing the game gave them, whatever the audio clock does just
// after a wake-up (a burst of rendering ahead, or a stall while the output
// starts).
const MOVE_AFTER_SILENCE_MS = 250;
// How long a resume is waited for before it is taken back, and the requests
// waiting for it are dropped. A context that has run in this page has a
// device, which may just be slow to start again (a sound server resuming its
// stream can take over a second): it is given long. One that has never run
// may have no device at all (Firefox then keeps the resume waiting for ever,
// its audio thread ticking all the while): it is given less, still more than
// a slow device takes.
const WAIT_FIRST_MS = 3000;
const WAIT_AGAIN_MS = 10000;

function browserContext() {
  const Ctx = globalThis.AudioContext || globalThis.webkitAudioContext;
  // The smallest buffer the browser allows: chromium then hands its output
  // to the sound server with 8 ms less (0.032 s where 'interactive' gives
  // 0.040); Firefox takes no hint.
  if (!Ctx) return null;
  try {
    return new Ctx({latencyHint: 0});
  } catch {
    return new Ctx({latencyHint: 'interactive'});
  }
}

const browserTimers = {
  setTimeout: (f, ms) => setTimeout(f, ms),
  clearTimeout: (t) => clearTimeout(t),
};

export class Speaker {
  // now: the page's clock in ms; timers: for the silence timer; context():
  // makes the audio context (at the first key or touch); log: keep every
  // tone in this.log (the page's tests read it).
  constructor({now = () => performance.now(), timers = browserTimers,
               context = browserContext, log = false} = {}) {
    this.now = now;
    this.timers = timers;
    this.makeContext = context;
    this.ctx = null;
    this.muted = false;
    this.hidden = false;
    this.offset = 0;         // audio time (s) = page time (ms) / 1000 + offset
    this.sounding = null;    // {hz, asked (ms), at (audio s or null)}
    this.pending = [];       // requests waiting for the context to run
    this.sleeping = false;   // the page has suspended the context
    this.waking = false;     // a resume is on its way
    this.sleepTimer = null;
    this.wakeTimer = null;
    this.lead = 0;           // furthest the audio clock ran ahead since the window began
    this.windowStart = 0;
    this.quietFrom = -Infinity; // page time the last tone ended
    this.ran = false;        // the context has run in this page
    this.synced = false;     // the mapping was set since the context last began to run
    this.started = false;    // a key or a touch has let the sound start
    this.wokenFrom = null;   // {clock (audio s), t (page ms)} where the wake on its way began
    this.standingOk = false; // the last wake let the clock stand (see EARLY_SPARE_S)
    this.placedEarly = false; // what waits is placed on the standing clock
    this.log = log ? [] : null;  // with log, every tone: {hz, asked, held (ms)}
  }

  // Makes the audio context and its square wave before the first key: the
  // browser keeps it suspended until a key press or a touch, but making one
  // is done by then (in chromium that brought the first key's beep from
  // 130-190 ms to under 90), and nothing sounds before start(). A context the
  // browser lets run at once sleeps after a second, as after any silence.
  prepare() {
    if (!this.ctx && this.build() && this.running()) this.sleepLater();
  }

  // Browsers let sound start only from a key press or a touch.
  start() {
    this.started = true;
    if (!this.ctx && !this.build()) return;
    this.wake();
  }

  // The context and its square wave; false where the browser has no Web Audio.
  build() {
    this.ctx = this.makeContext();
    if (!this.ctx) return false;
    this.osc = this.ctx.createOscillator();
    this.osc.type = 'square';
    this.gate = this.ctx.createGain();
    this.gate.gain.value = 0;
    this.master = this.ctx.createGain();
    this.master.gain.value = this.muted ? 0 : VOLUME;
    this.osc.connect(this.gate).connect(this.master).connect(this.ctx.destination);
    this.osc.start();
    // Every resume, the page's own or the browser's, sets the mapping again,
    // once: the page's own when its promise settles (chromium tells of the
    // new state a little later, when beeps may already stand on the mapping).
    this.ctx.onstatechange = () => {
      if (this.ctx.state !== 'running') this.synced = false;
      else if (this.running() && !this.waking) this.awake();
    };
    if (this.running()) {
      this.ran = true;
      this.sync(this.now());
      this.synced = true;
    }
    return true;
  }

  running() {
    return this.ctx !== null && this.ctx.state === 'running' && !this.sleeping;
  }

  // Resumes a context that is suspended, or interrupted (Safari's state when
  // a call or another app took the sound).
  wake() {
    if (!this.ctx || !this.started || this.hidden) return;
    const state = this.ctx.state;
    if (this.waking || (!this.sleeping && state !== 'suspended' && state !== 'interrupted')) return;
    this.waking = true;
    this.wokenFrom = {clock: this.ctx.currentTime, t: this.now()};
    this.timers.clearTimeout(this.wakeTimer);
    this.wakeTimer = this.timers.setTimeout(() => this.giveUp(), this.ran ? WAIT_AGAIN_MS : WAIT_FIRST_MS);
    this.ctx.resume().then(() => {
      this.timers.clearTimeout(this.wakeTimer);
      this.wakeTimer = null;
      if (this.ctx.state === 'running') this.settle(this.ctx.currentTime, 1);
      else this.waking = false;
    }, () => {
      this.waking = false;
      this.wokenFrom = null;
    });
  }

  // The resume has settled: the context is awake once its clock has stood
  // still for SETTLE_MS (see WAKE_LEAD_S). Until then it counts as waking,
  // and what is asked waits.
  settle(clock, tries) {
    this.timers.setTimeout(() => {
      if (!this.waking) return;
      if (this.hidden || this.ctx.state !== 'running') {
        this.waking = false;
        return;
      }
      const now = this.ctx.currentTime;
      if (now !== clock && tries < SETTLE_TRIES) {
        this.settle(now, tries + 1);
        return;
      }
      this.waking = false;
      this.awake();
    }, SETTLE_MS);
  }

  // A resume that has not brought the context to life in time is taken back
  // (see WAIT_FIRST_MS), and what waited for it is dropped: the next key
  // tries again.
  giveUp() {
    this.wakeTimer = null;
    if (!this.waking || this.ctx.state === 'running') return;
    this.waking = false;
    this.pending = [];
    if (this.placedEarly) this.silence();
    this.wokenFrom = null;
    this.ctx.suspend().catch(() => {});
  }

  // Takes back every change not yet sounded, and ends a sounding one: what
  // was placed early for a resume that was taken back.
  silence() {
    const at = this.ctx.currentTime;
    this.gate.gain.cancelScheduledValues(at);
    this.osc.frequency.cancelScheduledValues(at);
    this.gate.gain.setValueAtTime(0, at);
    this.placedEarly = false;
  }

  // The context runs again: what waited is placed from the audio clock's
  // present, keeping its spacing, unless it was placed on the clock where it
  // stood (then what comes next is placed from the clock's present if the
  // clock ran close to the mapping); without anything waiting, the mapping
  // starts again from now, unless it was set since the context began to run.
  awake() {
    this.sleeping = false;
    this.ran = true;
    const t = this.now();
    if (this.wokenFrom && t - this.wokenFrom.t <= NORMAL_WAKE_MS) {
      const stood = (t - this.wokenFrom.t) / 1000 - (this.ctx.currentTime - this.wokenFrom.clock);
      this.standingOk = stood >= EARLY_SPARE_S;
    }
    this.wokenFrom = null;
    const early = this.placedEarly;
    this.placedEarly = false;
    if (this.pending.length) {
      const waited = this.pending;
      this.pending = [];
      if (!early) {
        this.sync(waited[0].t, WAKE_LEAD_S);
        for (const r of waited) this.place(r);
      } else if (t / 1000 + this.offset - this.ctx.currentTime < WAKE_LEAD_S) {
        this.sync(t, WAKE_LEAD_S);
      }
    } else if (!this.synced) {
      this.sync(t);
    }
    this.synced = true;
    if (!this.sounding) this.sleepLater();
  }

  // The lead the mapping keeps, in s.
  fullLead() {
    return LEAD_S + (this.ctx.baseLatency || 0);
  }

  // Page time t (ms) lands on the audio clock's present plus a lead.
  sync(t, lead = this.fullLead()) {
    this.offset = this.ctx.currentTime + lead - t / 1000;
    this.lead = 0;
    this.windowStart = t;
  }

  // How far the mapping at page time t falls short of the full lead over the
  // audio clock, in s: more than the full lead is the audio clock's past.
  ahead(t) {
    return this.ctx.currentTime + this.fullLead() - (t / 1000 + this.offset);
  }

  // Keeps the mapping in step, as the speaker of the terminal does: it moves
  // only before a tone that follows a silence of MOVE_AFTER_SILENCE_MS or more
  // (silence: ms since the last tone ended, 0 for a change of pitch), so no
  // beep is stretched or cut by the move and close beeps keep their spacing,
  // except when a change would otherwise land in the audio clock's past. A
  // move earlier takes half of that silence at most, so that no tone comes
  // on top of the one before it.
  track(t, silence) {
    const d = this.ahead(t);
    if (d > this.fullLead()) {
      this.moveBy(d, t);
      return;
    }
    this.lead = Math.max(this.lead, d);
    if (silence < MOVE_AFTER_SILENCE_MS) return;
    const most = silence / 2000;
    if (d < -BEHIND_S) {
      this.moveBy(Math.max(d, -most), t);
    } else if (this.lead > 0) {
      this.offset += this.lead;
      this.lead = 0;
    } else if (t - this.windowStart >= SLOW_WINDOW_MS) {
      const by = this.lead < -SLOW_S ? Math.max(this.lead, -most) : 0;
      this.offset += by;
      this.lead = d - by;
      this.windowStart = t;
    }
  }

  // Moves the mapping by s seconds at page time t, and starts a new window.
  moveBy(s, t) {
    this.offset += s;
    this.lead = 0;
    this.windowStart = t;
  }

  // One change on the audio clock: {hz} starts or changes a tone, {hz: 0}
  // ends it; t is the page time it was asked at.
  place(r) {
    const at = r.t / 1000 + this.offset;
    if (r.hz) {
      this.osc.frequency.setValueAtTime(r.hz, at);
      this.gate.gain.setValueAtTime(1, at);
      if (this.sounding && this.sounding.asked === r.t) this.sounding.at = at;
    } else {
      this.gate.gain.setValueAtTime(0, Math.max(at, this.ctx.currentTime));
    }
  }

  // A change waits while the context wakes: all that waited sounds when it
  // runs, late but heard, or is dropped with the resume taken back.
  request(r, silence) {
    if (!this.ctx || !this.started || this.hidden) return;
    if (!this.running() || this.pending.length) {
      if (!this.pending.length && this.standingOk && this.ctx.state !== 'running') {
        this.sync(r.t, STANDING_LEAD_S);
        this.placedEarly = true;
      }
      this.pending.push(r);
      if (this.placedEarly) this.place(r);
      this.wake();
      return;
    }
    this.track(r.t, silence);
    this.place(r);
  }

  tone(hz) {
    const t = this.now();
    const silence = this.sounding === null ? t - this.quietFrom : 0;
    if (this.sounding) this.close(t);
    this.sounding = {hz, asked: t, at: null};
    this.timers.clearTimeout(this.sleepTimer);
    this.sleepTimer = null;
    this.request({hz, t}, silence);
  }

  off() {
    if (!this.sounding) return;
    const t = this.now();
    const s = this.sounding;
    this.close(t);
    this.sounding = null;
    this.quietFrom = t;
    if (this.ctx && !this.hidden && this.running() && !this.pending.length && s.at !== null) {
      // The end goes exactly the time held after the start, whatever moved.
      this.place({hz: 0, t: (s.at - this.offset) * 1000 + (t - s.asked)});
    } else {
      this.request({hz: 0, t}, 0);
    }
    this.sleepLater();
  }

  sleepLater() {
    this.timers.clearTimeout(this.sleepTimer);
    this.sleepTimer = this.timers.setTimeout(() => this.sleep(), SLEEP_AFTER_MS + LEAD_S * 1000);
  }

  sleep() {
    this.sleepTimer = null;
    if (!this.ctx || this.sounding || this.pending.length || this.ctx.state !== 'running') return;
    this.suspend();
  }

  // The page's own suspend: the mapping is set again when it runs.
  suspend() {
    this.sleeping = true;
    this.synced = false;
    this.ctx.suspend().catch(() => {});
  }

  close(t) {
    const s = this.sounding;
    if (this.log) this.log.push({hz: s.hz, asked: s.asked, held: t - s.asked});
  }

  // While the page is hidden the speaker is silent: a hidden page's timers
  // are throttled to a second, which would stretch a 10 ms beep to a second.
  setHidden(hidden) {
    if (hidden === this.hidden) return;
    this.hidden = hidden;
    if (!hidden || !this.ctx) return;
    this.pending = [];
    this.placedEarly = false;
    this.gate.gain.cancelScheduledValues(0);
    this.gate.gain.setValueAtTime(0, this.ctx.currentTime);
    if (this.ctx.state === 'running') this.suspend();
  }

  setMuted(muted) {
    this.muted = muted;
    if (this.master) this.master.gain.value = muted ? 0 : VOLUME;
  }
}
