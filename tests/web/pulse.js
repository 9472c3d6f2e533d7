// A private PulseAudio for the page's sound as a player hears it: a null sink
// that a browser started with `env` plays into, and its monitor recorded by
// parec as it comes. A null sink paces like a sound card only while a
// low-latency recorder reads it, so the recorder starts first, and the
// browser only once samples arrive. Each sample's time on this process's
// clock (performance.now()) is known from when its chunk arrived: the chunk
// that came soonest after its last sample was taken sets the mapping.
import {spawn, spawnSync} from 'node:child_process';
import {existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import {setTimeout as sleep} from 'node:timers/promises';

export const RATE = 48000;

export function pulseAtHand() {
  return ['pulseaudio', 'parec'].every((p) => spawnSync('sh', ['-c', `command -v ${p}`]).status === 0);
}

// Resolves to {env, pids, samples(), timeOf(i), indexAt(ms), stop()}.
export async function privatePulse() {
  const dir = mkdtempSync(join(tmpdir(), 'dormak-pulse-'));
  for (const d of ['home', 'run']) mkdirSync(join(dir, d), {mode: 0o700});
  const sock = join(dir, 'pa.sock');
  writeFileSync(join(dir, 'asound.conf'), `pcm.!default { type pulse server "unix:${sock}" }\n` +
                                          `ctl.!default { type pulse server "unix:${sock}" }\n`);
  const env = {PULSE_SERVER: `unix:${sock}`, HOME: join(dir, 'home'), XDG_CONFIG_HOME: join(dir, 'home'),
               XDG_RUNTIME_DIR: join(dir, 'run'), ALSA_CONFIG_PATH: join(dir, 'asound.conf')};
  const childEnv = {...process.env, ...env};
  const server = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
                                      '-L', `module-null-sink sink_name=spk rate=${RATE}`,
                                      '-L', `module-native-protocol-unix socket=${sock} auth-anonymous=1`],
                       {env: childEnv, stdio: 'ignore'});
  let recorder = null;
  const stop = () => {
    for (const p of [recorder, server]) if (p && p.exitCode === null) p.kill('SIGTERM');
    rmSync(dir, {recursive: true, force: true});
  };
  try {
    for (let t = 0; !existsSync(sock); t += 10) {
      if (t > 10000 || server.exitCode !== null) throw new Error('the private PulseAudio did not start');
      await sleep(10);
    }
    recorder = spawn('parec', ['-d', 'spk.monitor', `--rate=${RATE}`, '--channels=1', '--format=s16le',
                               '--latency-msec=10'], {env: childEnv, stdio: ['ignore', 'pipe', 'ignore']});
    const chunks = [];
    let bytes = 0;
    // The least of (arrival - time of the chunk's end on the sample clock).
    let base = Infinity;
    recorder.stdout.on('data', (b) => {
      const at = performance.now();
      chunks.push(b);
      bytes += b.length;
      base = Math.min(base, at - ((bytes / 2) * 1000) / RATE);
    });
    for (let t = 0; bytes === 0; t += 10) {
      if (t > 10000) throw new Error('parec recorded nothing');
      await sleep(10);
    }
    return {
      env,
      pids: [server.pid, recorder.pid],
      samples() {
        const all = Buffer.concat(chunks);
        return new Int16Array(all.buffer.slice(all.byteOffset, all.byteOffset + (all.length & ~1)));
      },
      // Sample i's time, and the sample at a time, on performance.now()'s clock.
      timeOf: (i) => base + (i * 1000) / RATE,
      indexAt: (ms) => Math.round(((ms - base) * RATE) / 1000),
      stop,
    };
  } catch (e) {
    stop();
    throw e;
  }
}

// Where each sound between samples `from` and `to` begins: a sound is a run
// of samples above `level` with no gap of `gap` samples or more below it.
export function onsetsBetween(samples, from, to, level = 200, gap = 12) {
  const onsets = [];
  let quiet = gap;
  for (let i = Math.max(0, from); i < Math.min(to, samples.length); ++i) {
    if (Math.abs(samples[i]) > level) {
      if (quiet >= gap) onsets.push(i);
      quiet = 0;
    } else {
      ++quiet;
    }
  }
  return onsets;
}
