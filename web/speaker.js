// The PC speaker on Web Audio: one square wave that is switched on and off.
// Each change is placed on the audio clock at the moment the game asked for
// it, shifted by one fixed lead, so a tone lasts exactly as long as the game
// held it, however late the page's main thread got round to it.

const VOLUME = 0.06;
// Time the audio clock is given to take a change before it is due.
const LEAD_S = 0.03;

export class Speaker {
  constructor(now = () => performance.now()) {
    this.now = now;
    this.ctx = null;
    this.muted = false;
    this.offset = 0;     // audio time = page time (s) + offset
    this.sounding = null;  // {hz, asked (ms), at (audio s)}
    this.log = [];       // every tone: {hz, asked, held (ms), at, length (ms)}
  }

  // Browsers let sound start only from a key press or a touch.
  start() {
    if (!this.ctx) {
      const Ctx = window.AudioContext || window.webkitAudioContext;
      if (!Ctx) return;
      this.ctx = new Ctx({latencyHint: 'interactive'});
      this.osc = this.ctx.createOscillator();
      this.osc.type = 'square';
      this.gate = this.ctx.createGain();
      this.gate.gain.value = 0;
      this.master = this.ctx.createGain();
      this.master.gain.value = this.muted ? 0 : VOLUME;
      this.osc.connect(this.gate).connect(this.master).connect(this.ctx.destination);
      this.osc.start();
      this.sync();
    }
    if (this.ctx.state === 'suspended') this.ctx.resume();
  }

  sync() {
    this.offset = this.ctx.currentTime + LEAD_S + (this.ctx.baseLatency || 0) - this.now() / 1000;
  }

  // Where on the audio clock a change asked for at page time t (ms) goes.
  place(t) {
    if (!this.ctx) return null;
    if (t / 1000 + this.offset < this.ctx.currentTime) this.sync();
    return t / 1000 + this.offset;
  }

  tone(hz) {
    const t = this.now();
    if (this.sounding) this.close(t);
    const at = this.place(t);
    this.sounding = {hz, asked: t, at};
    if (at === null) return;
    this.osc.frequency.setValueAtTime(hz, at);
    this.gate.gain.setValueAtTime(1, at);
  }

  off() {
    if (!this.sounding) return;
    const t = this.now();
    const end = this.close(t);
    this.sounding = null;
    if (end !== null) this.gate.gain.setValueAtTime(0, end);
  }

  // Ends the sounding tone's entry at page time t; returns its audio end.
  close(t) {
    const s = this.sounding;
    const held = t - s.asked;
    const end = s.at === null ? null : s.at + held / 1000;
    this.log.push({hz: s.hz, asked: s.asked, held, at: s.at,
                   length: end === null ? null : (end - s.at) * 1000});
    return end;
  }

  setMuted(muted) {
    this.muted = muted;
    if (this.master) this.master.gain.value = muted ? 0 : VOLUME;
  }
}
