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
class SquareWaveSynth {
  public:
    static constexpr int sample_rate = 48000;
    // A quarter of full scale: the real speaker was loud, this one is pleasant.
    static constexpr std::int16_t amplitude = 8192;

    // From sample `at` on, the change takes effect. Changes come in order of
    // `at`; one placed before the render position, or before a change already
    // waiting, takes effect as soon as it can, still in its order.
    void schedule(std::int64_t at, SpeakerChange c);
    void schedule(std::int64_t at, int hz) { schedule(at, SpeakerChange::tone(hz)); }
    // Renders the next `n` samples (signed 16-bit, mono).
    void render(std::int16_t* out, int n);
    std::int64_t position() const { return pos_; }
    // Silent, with nothing waiting to be sounded.
    bool idle() const { return !sounding() && head_ == tail_; }

  private:
    struct Event {
        std::int64_t at;
        SpeakerChange change;
    };
    static constexpr int queue_size = 1024;
    bool sounding() const { return hz_ != 0 && holds_ == 0; }
    void apply(SpeakerChange c);
    Event queue_[queue_size]{};
    int head_ = 0;
    int tail_ = 0;
    std::int64_t pos_ = 0;
    int hz_ = 0;
    int holds_ = 0;
    // Where in the cycle the wave stands, in units of 1/sample_rate of a
    // cycle: it advances by hz every sample, so the period is exact.
    std::int64_t phase_ = 0;
};

}  // namespace dormak
