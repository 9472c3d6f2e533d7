// The audio callback's side of the speaker: each request of the game, stamped
// with its clock time, placed on the sample timeline and rendered.
#pragma once

#include <cstdint>

#include "speaker/square_wave_synth.hpp"
#include "speaker/tone_queue.hpp"

namespace dormak {

// Places each request a fixed latency after its clock time, and renders. The
// mapping from clock to samples is anchored at the first callback and kept
// honest while the sound plays: it follows the device when the device takes
// its buffers in bursts or runs a little fast or slow, but it moves only while
// the speaker is silent, so no beep is ever stretched or cut by the move. A
// request whose time has already passed sounds at the render position.
class SpeakerTimeline {
  public:
    // 25 ms from a request to its sample, counted from the render position.
    static constexpr int default_latency = SquareWaveSynth::sample_rate / 40;

    // `buffer`: the samples the device asks for at a time. The latency is
    // raised if need be to leave room for a buffer's worth of waiting and
    // `late` samples more, for a callback that comes a little late.
    explicit SpeakerTimeline(int buffer = 512, int latency = default_latency,
                             int late = SquareWaveSynth::sample_rate / 200);

    // One callback, the whole device buffer at once: at clock time now_ns,
    // takes in every request queued so far and renders the next n samples.
    void render(std::int64_t now_ns, ToneQueue& queue, std::int16_t* out, int n);

    // Takes in every request queued so far without rendering, on the
    // mapping a render or a restart has anchored: the wave they make is then
    // known (will_sound).
    void take(ToneQueue& queue);

    // Takes in every request queued so far as if it had just been made:
    // what they leave the speaker at (the last tone, the holds) sounds from
    // now on, and their beeps are not heard.
    void take_at_once(ToneQueue& queue);

    int latency() const { return latency_; }
    // The clock time whose requests land on sample s: the inverse of where
    // the mapping puts them.
    std::int64_t time_of(std::int64_t s) const;
    std::int64_t position() const { return synth_.position(); }
    // Something asked for is still to be heard.
    bool will_sound() const { return synth_.will_sound(); }
    // Silent, with nothing waiting to be sounded: the device may stop.
    bool idle() const { return synth_.idle(); }
    // The device stopped and starts again: the mapping is anchored afresh
    // at anchor_ns (the request that woke the device, so that it lands the
    // latency after the start however late the wake-up came). What the
    // speaker was asked for last, and its holds, are kept.
    void restart(std::int64_t anchor_ns) {
        started_ = false;
        anchor(anchor_ns);
    }

  private:
    std::int64_t sample_of(std::int64_t at_ns) const;
    void anchor(std::int64_t now_ns);
    void schedule(ToneQueue& queue);

    SquareWaveSynth synth_;
    int buffer_;
    int latency_;
    bool started_ = false;
    // Clock time t0_ns_ is sample s0_ (before the latency is added).
    std::int64_t t0_ns_ = 0;
    std::int64_t s0_ = 0;
    // The furthest the render position has run ahead of the mapping since
    // window_ns_ (negative: it has stayed behind).
    std::int64_t lead_ = 0;
    std::int64_t window_ns_ = 0;
};

}  // namespace dormak
