// The speaker on ALSA's `default` device: the sound card itself, or whatever
// sound server the system routes it to (PipeWire, PulseAudio). One audio
// thread opens the device when there is sound, renders a period at a time,
// and after half a second of silence closes it and sleeps on a condition
// variable until the next request, so that a game waiting for a key costs
// nothing. ALSA's own error
// messages are kept quiet, as a missing sound card is no news to the player;
// a device that fails in the middle of the game leaves one line on standard
// error, which the terminal machine keeps off the game's screen.
#include "speaker/pc_speaker.hpp"

#include <alsa/asoundlib.h>
#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "posix/monotonic.hpp"
#include "posix/signal_lists.hpp"
#include "speaker/bell_rule.hpp"
#include "speaker/speaker_timeline.hpp"
#include "speaker/tone_queue.hpp"

namespace dormak {

namespace {

constexpr int rate = SquareWaveSynth::sample_rate;
// A period of 2 ms and a buffer of four: the audio thread wakes 500 times a
// second while there is sound, a request waits at most a period (and a
// little, late_render) to be rendered, and what is rendered plays about a
// buffer later, so a key's beep is heard some 10 ms after the key. A wake-up
// may come 6 ms late (the buffer less a period) before the device runs dry;
// with every core of the processor busy it has not come that late. The
// device may grant other sizes; the timeline follows them.
constexpr snd_pcm_uframes_t wanted_period = rate / 500;
constexpr snd_pcm_uframes_t wanted_periods = 4;
// The timeline's room for a render that comes late, on top of the period a
// request may wait for it.
constexpr int late_render = rate / 500;
// Silence rendered before the device is stopped.
constexpr std::int64_t idle_samples = rate / 2;
// How long a wait for room in the device's buffer lasts before the audio
// thread looks whether the game has given up on it.
constexpr int wait_ms = 100;

// ALSA's error messages, kept instead of printed: the latest one is told,
// with the error that stopped the sound, if the device fails while it plays.
std::mutex alsa_said_m;
std::string alsa_said;

void keep_alsa_error(const char*, int, const char*, int err, const char* fmt, ...) {
    char text[256];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    std::string said = text;
    if (err != 0) said += std::string(": ") + snd_strerror(err);
    std::lock_guard lock(alsa_said_m);
    alsa_said = std::move(said);
}

std::string last_alsa_error() {
    std::lock_guard lock(alsa_said_m);
    return alsa_said;
}

void forget_alsa_error() {
    std::lock_guard lock(alsa_said_m);
    alsa_said.clear();
}

// The format of the synth, at its rate, periods as near as the device allows.
bool configure(snd_pcm_t* pcm, snd_pcm_uframes_t& period, snd_pcm_uframes_t& buffer) {
    snd_pcm_hw_params_t* hw = nullptr;
    snd_pcm_hw_params_alloca(&hw);
    if (snd_pcm_hw_params_any(pcm, hw) < 0 ||
        snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED) < 0 ||
        snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16) < 0 ||
        snd_pcm_hw_params_set_channels(pcm, hw, 1) < 0 ||
        snd_pcm_hw_params_set_rate_resample(pcm, hw, 1) < 0 ||
        snd_pcm_hw_params_set_rate(pcm, hw, rate, 0) < 0)
        return false;
    period = wanted_period;
    int dir = 0;
    snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, &dir);
    buffer = period * wanted_periods;
    snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &buffer);
    if (snd_pcm_hw_params(pcm, hw) < 0 ||
        snd_pcm_hw_params_get_period_size(hw, &period, &dir) < 0 ||
        snd_pcm_hw_params_get_buffer_size(hw, &buffer) < 0 || period == 0 || buffer < period)
        return false;
    snd_pcm_sw_params_t* sw = nullptr;
    snd_pcm_sw_params_alloca(&sw);
    // Started by the first frame written, woken by a period's room.
    return snd_pcm_sw_params_current(pcm, sw) == 0 &&
           snd_pcm_sw_params_set_start_threshold(pcm, sw, 1) == 0 &&
           snd_pcm_sw_params_set_avail_min(pcm, sw, period) == 0 && snd_pcm_sw_params(pcm, sw) == 0;
}

}  // namespace

struct PcSpeaker::Impl {
    ToneQueue queue;

    // The audio thread sleeps on `wake` under m until a request comes or the
    // game ends; the end of the program waits on `finished` for it.
    std::mutex m;
    std::condition_variable wake;
    std::condition_variable finished_cv;
    bool finished = false;  // under m
    // The game ends: what was asked for is played out, then the device is
    // closed. Once the end has waited its bound, the audio thread gives up.
    std::atomic<bool> stopping{false};
    std::atomic<bool> abandoned{false};

    std::atomic<bool> done{false};     // the first opening has finished, either way
    std::atomic<bool> playing{false};  // a device is there, and has not failed
    std::atomic<bool> asleep{false};
    std::atomic<std::int64_t> opening_since_ns{0};
    // While the device runs: the clock reading of the period written last,
    // or of the opening, so a device that stops taking periods is noticed.
    std::atomic<bool> running{false};
    std::atomic<std::int64_t> progress_ns{0};
    std::atomic<std::int64_t> heard_through_ns{0};
    std::atomic<std::int64_t> lost_before_ns{0};
    std::atomic<std::int64_t> handed_on_ns{0};
    std::atomic<int> underruns{0};

    std::thread thread;

    // The audio thread's own.
    snd_pcm_t* pcm = nullptr;
    snd_pcm_uframes_t period = 0;
    snd_pcm_uframes_t buffer = 0;
    std::vector<std::int16_t> silence;

    std::int64_t request(SpeakerChange c);
    void run();
    int open_device();  // 0, or ALSA's error
    void close_device();
    bool play(std::int64_t opened_ns, SpeakerTimeline& timeline);
    bool start();
    void finish(std::int64_t silent);
    bool write(const std::int16_t* frames, snd_pcm_uframes_t n);
    bool wait_for_room(const SpeakerTimeline& timeline);
    void tell_heard(const SpeakerTimeline& timeline, snd_pcm_sframes_t avail);
    bool recover(int err);
    void fail(int err);
};

std::int64_t PcSpeaker::Impl::request(SpeakerChange c) {
    const std::int64_t at = monotonic_ns();
    // Once it is known that no device will ever take requests, none is kept.
    if (done.load() && !playing.load()) return at;
    queue.push({at, c});
    // Held only for the audio thread's look at the queue before it sleeps,
    // so this never waits for the device.
    { std::lock_guard lock(m); }
    wake.notify_one();
    return at;
}

int PcSpeaker::Impl::open_device() {
    static std::once_flag quiet;
    std::call_once(quiet, [] { snd_lib_error_set_handler(keep_alsa_error); });
    forget_alsa_error();
    int err = snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0);
    if (err < 0) {
        pcm = nullptr;
        return err;
    }
    if (!configure(pcm, period, buffer)) {
        close_device();
        return -EINVAL;
    }
    silence.assign(buffer, 0);
    return 0;
}

void PcSpeaker::Impl::close_device() {
    running.store(false);
    if (pcm != nullptr) snd_pcm_close(pcm);
    pcm = nullptr;
}

// The device is opened once to see that it is there, and again for every
// stretch of sound: closed, it keeps no thread of the sound library awake
// (a sound server's client wakes now and then even for a stopped stream),
// and the server shows nothing playing.
void PcSpeaker::Impl::run() {
    opening_since_ns.store(monotonic_ns());
    const bool open = open_device() == 0;
    close_device();
    opening_since_ns.store(0);
    playing.store(open && !stopping.load());
    done.store(true);
    if (open) {
        // The latency: a period of waiting for the next render, and a little
        // more for a render that comes late.
        SpeakerTimeline timeline(static_cast<int>(period), 0, late_render);
        for (;;) {
            {
                std::unique_lock lock(m);
                asleep.store(true);
                wake.wait(lock, [&] { return stopping.load() || !queue.empty(); });
                asleep.store(false);
            }
            const std::int64_t woke = monotonic_ns();
            // Anchored at the request that woke the thread, so that it and
            // the ones after it keep their distances, however late the
            // wake-up and however long the opening.
            const std::int64_t asked = queue.oldest_at_ns();
            timeline.restart(asked > ToneQueue::overflow_time ? std::min(asked, woke) : woke);
            if (stopping.load()) {
                // The game ends: the device is opened only for a sound still
                // to be heard (the last beep, asked for just before).
                timeline.take(queue);
                if (!timeline.will_sound()) break;
            }
            opening_since_ns.store(woke);
            const int err = open_device();
            const std::int64_t opened = monotonic_ns();
            if (err == 0 && opened - woke >= BellRule::bound_ns) {
                // So slow that the beeps waiting for it have rung the bell:
                // they are not played late as well.
                timeline.take_at_once(queue);
                lost_before_ns.store(monotonic_ns());
                timeline.restart(opened);
            }
            progress_ns.store(opened);
            running.store(true);
            opening_since_ns.store(0);
            if (err < 0) {
                fail(err);
                break;
            }
            const bool go_on = play(opened, timeline);
            close_device();
            if (!go_on) break;
        }
    }
    std::lock_guard lock(m);
    finished = true;
    finished_cv.notify_all();
}

// From a request that woke the audio thread until half a second of silence,
// or until the game ends and what it asked for has been played: the device
// started on silence, then a period rendered at a time, each
// on one reading of the clock, the first on the opening's. False when the
// device has failed or the game ends.
bool PcSpeaker::Impl::play(std::int64_t opened_ns, SpeakerTimeline& timeline) {
    if (!start()) return false;
    std::vector<std::int16_t> frames(period);
    std::int64_t now = opened_ns;
    std::int64_t silent = 0;
    bool was_sounding = false;
    for (;;) {
        // Seen before the render takes in the queue: the game's last
        // requests are in it by then.
        const bool ending = stopping.load();
        timeline.render(now, queue, frames.data(), static_cast<int>(period));
        bool onset = false;
        for (const std::int16_t f : frames) {
            const bool sounding = f != 0;
            onset = onset || (sounding && !was_sounding);
            was_sounding = sounding;
        }
        if (!write(frames.data(), period)) return false;
        if (onset) handed_on_ns.store(monotonic_ns());
        progress_ns.store(now);
        silent = timeline.idle() ? silent + static_cast<std::int64_t>(period) : 0;
        if (ending && !timeline.will_sound()) {
            finish(silent);
            return false;
        }
        if (silent >= idle_samples) {
            // Only silence is left in the buffer: dropped, not played out,
            // which a sound server that hangs would never let end.
            snd_pcm_drop(pcm);
            return true;
        }
        if (!wait_for_room(timeline)) return false;
        now = monotonic_ns();
    }
}

// The device prepared and running on the buffer less a period of silence,
// with room for the first period. A sound server joins a new stream to what
// it has mixed ahead already (PulseAudio up to its block, the 10 ms its
// quickest client asks for), and what the stream holds for that time is not
// heard: the silence, not the start of the tone that woke the speaker, which
// stands the latency after it, 10 ms into the stream.
bool PcSpeaker::Impl::start() {
    if (snd_pcm_state(pcm) != SND_PCM_STATE_PREPARED) {
        const int err = snd_pcm_prepare(pcm);
        if (err < 0) {
            fail(err);
            return false;
        }
    }
    return write(silence.data(), buffer - period);
}

// The game has ended and everything it asked for is in the device: played
// out, where the buffer may still hold some of it, before the device closes.
// A sound server that hangs keeps the audio thread here, not the game: its
// end waits only its bound.
void PcSpeaker::Impl::finish(std::int64_t silent) {
    if (silent < static_cast<std::int64_t>(buffer)) {
        snd_pcm_drain(pcm);
    } else {
        snd_pcm_drop(pcm);
    }
}

bool PcSpeaker::Impl::write(const std::int16_t* frames, snd_pcm_uframes_t n) {
    while (n > 0) {
        if (abandoned.load()) return false;
        const snd_pcm_sframes_t w = snd_pcm_writei(pcm, frames, n);
        if (w < 0) {
            if (w == -EAGAIN) continue;
            if (!recover(static_cast<int>(w))) return false;
            continue;
        }
        frames += w;
        n -= static_cast<snd_pcm_uframes_t>(w);
    }
    return true;
}

// What has left the device's buffer has been played: the requests up to its
// time have been heard.
void PcSpeaker::Impl::tell_heard(const SpeakerTimeline& timeline, snd_pcm_sframes_t avail) {
    const auto queued = static_cast<std::int64_t>(buffer) - std::max<std::int64_t>(avail, 0);
    const std::int64_t heard = timeline.time_of(timeline.position() - queued);
    if (heard > heard_through_ns.load()) heard_through_ns.store(heard);
}

bool PcSpeaker::Impl::wait_for_room(const SpeakerTimeline& timeline) {
    for (;;) {
        if (abandoned.load()) return false;
        const snd_pcm_sframes_t avail = snd_pcm_avail_update(pcm);
        if (avail < 0) {
            if (!recover(static_cast<int>(avail))) return false;
            continue;
        }
        tell_heard(timeline, avail);
        if (static_cast<snd_pcm_uframes_t>(avail) >= period) return true;
        const int err = snd_pcm_wait(pcm, wait_ms);
        if (err < 0 && !recover(err)) return false;
    }
}

// An underrun (the audio thread came too late) or a suspended card: the
// device starts again on a period of silence, and the timeline follows.
bool PcSpeaker::Impl::recover(int err) {
    if (err == -EPIPE || err == -ESTRPIPE) {
        if (err == -EPIPE) underruns.fetch_add(1);
        const int r = snd_pcm_recover(pcm, err, 1);
        if (r >= 0) {
            const snd_pcm_sframes_t w = snd_pcm_writei(pcm, silence.data(), period);
            if (w >= 0 || w == -EAGAIN) return true;
            err = static_cast<int>(w);
        } else {
            err = r;
        }
    }
    fail(err);
    return false;
}

// The device is gone (unplugged, its server quit): the game goes on silently,
// with the terminal's bell for its beeps, and says why once it has ended.
void PcSpeaker::Impl::fail(int err) {
    if (stopping.load()) return;
    playing.store(false);
    const std::string said = last_alsa_error();
    std::fprintf(stderr,
                 "dormak: the sound device failed (%s%s%s); the game went on with the terminal "
                 "bell for its beeps\n",
                 snd_strerror(err), said.empty() ? "" : "; ALSA: ", said.c_str());
}

PcSpeaker::PcSpeaker() : impl_(std::make_shared<Impl>()) {
    // The audio thread, and whatever threads the sound library starts from
    // it, take no signals: Ctrl-C, a resized terminal and the like stay with
    // the game. Only a fault of their own is theirs, so that a crash in the
    // sound still reaches the game's crash handler, which gives the terminal
    // back.
    const sigset_t all = all_but_faults();
    sigset_t old;
    pthread_sigmask(SIG_BLOCK, &all, &old);
    try {
        impl_->thread = std::thread([impl = impl_] { impl->run(); });
    } catch (...) {
        // No thread, no sound: the game goes on silent.
        impl_->done.store(true);
        impl_->finished = true;
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

PcSpeaker::~PcSpeaker() {
    Impl& s = *impl_;
    // The speaker falls silent when the game ends, whatever it was sounding:
    // what the game asked for up to now is played, nothing after.
    if (!s.done.load() || s.playing.load()) s.queue.push({monotonic_ns(), SpeakerChange::tone(0)});
    std::unique_lock lock(s.m);
    s.stopping.store(true);
    s.wake.notify_all();
    if (!s.finished_cv.wait_for(lock, std::chrono::milliseconds(close_bound_ms),
                                [&] { return s.finished; })) {
        // The device does not close (its server hangs): the audio thread
        // keeps what it needs and ends with the program.
        s.abandoned.store(true);
        if (s.thread.joinable()) s.thread.detach();
        return;
    }
    lock.unlock();
    if (s.thread.joinable()) s.thread.join();
}

std::int64_t PcSpeaker::tone(int hz) {
    return impl_->request(SpeakerChange::tone(hz));
}

void PcSpeaker::off() {
    impl_->request(SpeakerChange::tone(0));
}

void PcSpeaker::hold() {
    impl_->request(SpeakerChange::hold());
}

void PcSpeaker::release() {
    impl_->request(SpeakerChange::release());
}

SpeakerReport PcSpeaker::report() const {
    const Impl& s = *impl_;
    SpeakerReport r;
    r.failed = s.done.load() && !s.playing.load();
    const std::int64_t opening = s.opening_since_ns.load();
    r.opening_since = opening;
    r.running = opening == 0 && s.running.load();
    r.progress = s.progress_ns.load();
    r.heard_through = s.heard_through_ns.load();
    r.lost_before = s.lost_before_ns.load();
    return r;
}

bool PcSpeaker::has_device() const {
    return impl_->done.load() && BellRule::works(report(), monotonic_ns());
}

bool PcSpeaker::settled() const {
    return impl_->done.load();
}

bool PcSpeaker::asleep() const {
    return impl_->asleep.load();
}

std::int64_t PcSpeaker::sound_handed_on_ns() const {
    return impl_->handed_on_ns.load();
}

int PcSpeaker::underruns() const {
    return impl_->underruns.load();
}

}  // namespace dormak
