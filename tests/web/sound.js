// The page's speaker heard, not asked: the game's tone requests replayed
// through web/speaker.js into an OfflineAudioContext in the browser, and each
// sound measured from the samples: where it starts, how long it lasts, where
// its wave goes through zero.

// The speaker's log as the stream of requests the game made: [hz, at ms],
// hz 0 for "off". A tone that gives way to another at once was a change of
// pitch, with no "off" between.
export function requestsOf(log) {
  const tones = [...log].sort((a, b) => a.asked - b.asked);
  const out = [];
  tones.forEach((t, i) => {
    out.push([t.hz, t.asked]);
    const end = t.asked + t.held;
    const next = tones[i + 1];
    if (!next || Math.abs(next.asked - end) > 1e-9) out.push([0, end]);
  });
  return out;
}

// Renders the requests (page times in ms) and returns what was heard:
// sounds [{start, length, crossings: [ms...]}] and, for each request, where
// it is due [hz, ms]; times in ms from the start of the rendering.
export function renderSpeaker(page, requests) {
  return page.evaluate(async (requests) => {
    const {Speaker, LEAD_S} = await import('./speaker.js');
    const RATE = 48000;
    const t0 = requests[0][1];
    const seconds = (requests[requests.length - 1][1] - t0) / 1000 + 0.3;
    const offline = new OfflineAudioContext(1, Math.ceil(seconds * RATE), RATE);
    let now = t0;
    // A running context whose clock keeps page time, as a live one would.
    const ctx = new Proxy(offline, {
      get(target, name) {
        if (name === 'state') return 'running';
        if (name === 'currentTime') return (now - t0) / 1000;
        if (name === 'baseLatency') return 0;
        if (name === 'resume' || name === 'suspend') return () => Promise.resolve();
        const v = target[name];
        return typeof v === 'function' ? v.bind(target) : v;
      },
      set(target, name, value) {
        target[name] = value;
        return true;
      },
    });
    const speaker = new Speaker({
      now: () => now,
      timers: {setTimeout: () => 0, clearTimeout: () => {}},
      context: () => ctx,
    });
    speaker.start();
    for (const [hz, at] of requests) {
      now = at;
      if (hz) speaker.tone(hz);
      else speaker.off();
    }
    const samples = (await offline.startRendering()).getChannelData(0);
    // Where each tone that follows silence is due, in samples: the game's
    // log says where each beep begins, so two beeps with a gap of a few
    // samples between them are two sounds.
    const starts = requests.filter(([hz], i) => hz && (i === 0 || requests[i - 1][0] === 0))
        .map(([, at]) => ((at - t0) / 1000 + LEAD_S) * RATE);
    let next = 0;
    // A sound is a run of samples that are not silent; the wave itself
    // touches zero for a sample at most, a gap of the gate lasts longer, or
    // is any gap at all where a tone is due.
    const sounds = [];
    let run = null, zeros = 0;
    for (let i = 0; i < samples.length; ++i) {
      const v = samples[i];
      while (next < starts.length && starts[next] < i - 2) ++next;
      if (v !== 0) {
        if (run !== null && zeros > 0 && next < starts.length && Math.abs(starts[next] - i) <= 2) {
          sounds.push(run);
          run = null;
        }
        if (run === null) {
          run = {first: i, last: i, crossings: []};
        } else if (i - 1 > run.first && (samples[i - 1] <= 0) !== (v <= 0)) {
          // Where the wave goes through zero, between two samples.
          const a = samples[i - 1];
          run.crossings.push(((i - 1 + -a / (v - a)) * 1000) / RATE);
        }
        run.last = i;
        zeros = 0;
      } else if (run !== null && ++zeros > 8) {
        sounds.push(run);
        run = null;
      }
    }
    if (run !== null) sounds.push(run);
    // Where each request should be heard: its time after the first, plus the lead.
    const due = requests.map(([hz, at]) => [hz, at - t0 + LEAD_S * 1000]);
    return {due, sounds: sounds.map((r) => ({start: (r.first * 1000) / RATE,
                               length: ((r.last - r.first + 1) * 1000) / RATE,
                               crossings: r.crossings}))};
  }, requests);
}

// The pitch of a sound between two of its times (ms), from the half waves
// between its zero crossings (a beep cut short by the clock may hold only two).
export function pitch(sound, from = -Infinity, to = Infinity) {
  const c = sound.crossings.filter((t) => t >= from && t <= to);
  if (c.length < 2) return NaN;
  return ((c.length - 1) * 1000) / (2 * (c[c.length - 1] - c[0]));
}

const SAMPLE_MS = 1000 / 48000;

// Each tone of the log (the game's requests) against the sounds heard: a
// sound starts where each tone is due, within a sample or two, lasts the time
// held within three samples, at the tone's pitch; no sound comes that no tone
// asked for. A tone held for less than three samples may leave no sound, as a
// real speaker would. Returns the faults found, in words.
export function soundFaults(log, {due, sounds}) {
  const faults = [];
  const heard = new Set();
  const tones = [...log].sort((a, b) => a.asked - b.asked);
  tones.forEach((tone, i) => {
    const at = due[0][1] + tone.asked - tones[0].asked;
    const sound = sounds.findIndex((x) => Math.abs(x.start - at) <= 2 * SAMPLE_MS ||
                                          (x.start < at && x.start + x.length > at));
    if (sound < 0) {
      if (tone.held >= 3 * SAMPLE_MS) faults.push(`tone ${i} (${tone.held.toFixed(3)} ms) unheard`);
      return;
    }
    heard.add(sound);
    const s = sounds[sound];
    // A change of pitch goes on in the same sound: its length is the tones' together.
    const from = at - s.start;
    let length = tone.held;
    for (let j = i + 1; j < tones.length; ++j) {
      if (Math.abs(tones[j].asked - (tones[j - 1].asked + tones[j - 1].held)) > 1e-9) break;
      length += tones[j].held;
    }
    if (from < 2 * SAMPLE_MS && Math.abs(s.length - length) > 3 * SAMPLE_MS) {
      faults.push(`tone ${i}: sounded ${s.length.toFixed(3)} ms, held ${length.toFixed(3)} ms`);
    }
    const hz = pitch(s, at, at + tone.held);
    if (!Number.isNaN(hz) && Math.abs(hz - tone.hz) > tone.hz * 0.01) {
      faults.push(`tone ${i}: ${hz.toFixed(1)} Hz, asked ${tone.hz} Hz`);
    }
  });
  sounds.forEach((s, j) => {
    if (!heard.has(j)) faults.push(`a sound at ${s.start.toFixed(3)} ms that no tone asked for`);
  });
  return faults;
}
