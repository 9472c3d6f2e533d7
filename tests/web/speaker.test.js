// The speaker's timing on a stand-in audio clock: every change lands at the
// page time the game asked for it plus one fixed lead, so a tone sounds
// exactly as long as it was held, also when the audio clock has run ahead.
import {describe, it} from 'node:test';
import assert from 'node:assert/strict';
import {Speaker} from '../../web/speaker.js';

// An audio context that records what is set when.
function fakeAudio(speaker, currentTime = 0) {
  const events = [];
  const param = (name) => ({
    value: 0,
    setValueAtTime: (v, at) => events.push([name, v, at]),
  });
  speaker.ctx = {currentTime, baseLatency: 0};
  speaker.osc = {frequency: param('hz')};
  speaker.gate = {gain: param('gate')};
  speaker.sync();
  return events;
}

describe('the speaker', () => {
  it('places a beep where the game asked for it and ends it after exactly the time held', () => {
    let now = 1000;
    const s = new Speaker(() => now);
    const events = fakeAudio(s, 5);
    const start = 5 + 0.03;  // the audio clock now, plus the lead
    s.tone(1000);
    now += 10;
    s.off();
    assert.deepEqual(events, [['hz', 1000, start], ['gate', 1, start], ['gate', 0, start + 0.01]]);
    assert.equal(s.log.length, 1);
    assert.equal(s.log[0].hz, 1000);
    assert.ok(Math.abs(s.log[0].length - 10) < 1e-9);
  });

  it('changes the pitch of a sounding tone without a gap, and logs each pitch', () => {
    let now = 0;
    const s = new Speaker(() => now);
    const events = fakeAudio(s);
    s.tone(800);
    now = 6;
    s.tone(600);
    now = 9;
    s.off();
    const at = (x) => 0.03 + x / 1000;
    assert.deepEqual(events.map(([n, v, t]) => [n, v, +t.toFixed(9)]),
                     [['hz', 800, at(0)], ['gate', 1, at(0)], ['hz', 600, at(6)], ['gate', 1, at(6)],
                      ['gate', 0, at(9)]].map(([n, v, t]) => [n, v, +t.toFixed(9)]));
    assert.deepEqual(s.log.map((e) => [e.hz, Math.round(e.held)]), [[800, 6], [600, 3]]);
  });

  it('moves on when the audio clock has passed the place, and still keeps the length held', () => {
    let now = 0;
    const s = new Speaker(() => now);
    const events = fakeAudio(s);
    s.ctx.currentTime = 2;  // the page was held up; the audio ran on
    now = 100;
    s.tone(1000);
    now = 104;
    s.off();
    const [, , on] = events[1];
    const [, , off] = events[2];
    assert.ok(on >= 2, `placed at ${on}, after the audio clock`);
    assert.ok(Math.abs(off - on - 0.004) < 1e-9);
  });

  it('keeps the tones asked for before the first key, unsounded', () => {
    let now = 0;
    const s = new Speaker(() => now);
    s.tone(1000);
    now = 10;
    s.off();
    assert.deepEqual(s.log.map((e) => [e.hz, e.held, e.at, e.length]), [[1000, 10, null, null]]);
  });

  it('mutes and unmutes through its master volume alone, leaving the timing as it is', () => {
    const s = new Speaker(() => 0);
    fakeAudio(s);
    s.master = {gain: {value: 0.06}};
    s.setMuted(true);
    assert.equal(s.master.gain.value, 0);
    s.tone(1000);
    s.off();
    assert.equal(s.log.length, 1);
    s.setMuted(false);
    assert.ok(s.master.gain.value > 0);
  });
});
