// The PC speaker's sound without any device: changes placed on a sample
// timeline and rendered into buffers as a square wave. The audio callback
// drives one of these; the tests render into plain arrays.
#pragma once

#include <cstdint>

namespace dormak {

// One thing the game can ask of the speaker.
struct SpeakerChange {
    enum Kind : std::uint8_t {
        Tone,     // sound hz from now on (0: the speaker off)
        Hold,     // the game stands still: silence, whatever is asked meanwhile
        Release,  // the game goes on: the tone asked for last sounds again
    };
    Kind kind = Tone;
    int hz = 0;  // Tone only

    static constexpr SpeakerChange tone(int hz) { return {Tone, hz}; }
    static constexpr SpeakerChange hold() { return {Hold, 0}; }
    static constexpr SpeakerChange release() { return {Release, 0}; }
};

// The speaker's state lives here and nowhere else: the frequency last asked
// for and how many holds are in force. It sounds that frequency while no hold
// is; holds nest, and a release without a hold changes nothing.
//
// The wave is the PC's square wave as an analogue speaker gave it, band-
// limited: each edge of the ideal square wave (every half period, and where a
// tone starts, stops or changes) is placed at its exact time, between samples
// where it falls there, and drawn as a step smoothed below the Nyquist
// frequency (a windowed sinc's integral). So a 5000 Hz tone (9.6 samples a
// period) is its odd harmonics and nothing else, as a 1000 Hz one is. A
// sample stands for the half-sample either side of it: a tone that starts at
// sample s has its first edge at s - 1/2, and a 1000 Hz wave's 24 high and 24
// low samples keep their places.
class SquareWaveSynth {
  public:
    static constexpr int sample_rate = 48000;
    // A quarter of full scale: the real speaker was loud, this one is pleasant.
    static constexpr std::int16_t amplitude = 8192;
    // How many samples an edge's smoothed step reaches either side of it.
    static constexpr int step_reach = 16;
    // The synth works out the wave this far ahead of the render position: a
    // change must be scheduled at least this far ahead to land on its
    // sample.
    static constexpr int lookahead = step_reach + 1;

    // Works out the smoothed step once for all, so that the first render
    // (on the audio thread, against the device's clock) does not.
    SquareWaveSynth();

    // From sample `at` on, the change takes effect. Changes come in order of
    // `at`; one placed before the render position's lookahead, or before a
    // change already waiting, takes effect as soon as it can, still in its
    // order.
    void schedule(std::int64_t at, SpeakerChange c);
    void schedule(std::int64_t at, int hz) { schedule(at, SpeakerChange::tone(hz)); }
    // Renders the next `n` samples (signed 16-bit, mono).
    void render(std::int16_t* out, int n);
    std::int64_t position() const { return pos_; }
    // Silent, with nothing waiting to be sounded and the last edge's step
    // played out.
    bool idle() const {
        return !sounding() && head_ == tail_ && edges_head_ == edges_tail_ && level_ == 0;
    }
    // Something waiting or sounding would still make a sound.
    bool will_sound() const;

  private:
    struct Event {
        std::int64_t at;
        SpeakerChange change;
    };
    // An edge of the ideal wave: at time `at` (in samples), the level moves
    // by `by`.
    struct Edge {
        double at;
        double by;
    };
    static constexpr int queue_size = 1024;
    static constexpr int edges_size = 64;
    bool sounding() const { return hz_ != 0 && holds_ == 0; }
    void apply(SpeakerChange c);
    // Works out sample g of the ideal wave: its changes, and its edges.
    void generate();
    void add_edge(double at, double by);
    Event queue_[queue_size]{};
    int head_ = 0;
    int tail_ = 0;
    std::int64_t pos_ = 0;  // the next sample rendered
    std::int64_t gen_ = 0;  // the next sample of the ideal wave worked out
    int hz_ = 0;
    int holds_ = 0;
    // Where in the cycle the wave stands at the sample worked out last, in
    // units of 1/sample_rate of a cycle: it advances by hz every sample, so
    // the period is exact.
    std::int64_t phase_ = 0;
    // The ideal wave's level at the sample worked out last (0, or plus or
    // minus the amplitude), and its level before every edge whose step has
    // not yet been played out.
    int level_ = 0;
    double base_ = 0;
    Edge edges_[edges_size]{};
    int edges_head_ = 0;
    int edges_tail_ = 0;
};

}  // namespace dormak
