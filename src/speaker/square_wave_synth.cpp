// The square wave: changes wait on the sample timeline until the render
// position reaches them; every sample is high or low by the phase.
#include "speaker/square_wave_synth.hpp"

#include <algorithm>

namespace dormak {

void SquareWaveSynth::schedule(std::int64_t at, SpeakerChange c) {
    at = std::max(at, pos_);
    if (head_ != tail_) {
        at = std::max(at, queue_[(tail_ + queue_size - 1) % queue_size].at);
        if ((tail_ + 1) % queue_size == head_) {
            // No room left: the oldest waiting change takes effect now, so
            // the speaker still ends up as the game last asked.
            apply(queue_[head_].change);
            head_ = (head_ + 1) % queue_size;
        }
    }
    queue_[tail_] = {at, c};
    tail_ = (tail_ + 1) % queue_size;
}

void SquareWaveSynth::apply(SpeakerChange c) {
    const bool was_sounding = sounding();
    const int was_hz = hz_;
    switch (c.kind) {
        case SpeakerChange::Tone:
            hz_ = c.hz;
            break;
        case SpeakerChange::Hold:
            ++holds_;
            break;
        case SpeakerChange::Release:
            if (holds_ > 0) --holds_;
            break;
    }
    // A tone that starts, or changes pitch, starts a fresh cycle, high half
    // first.
    if (sounding() && (!was_sounding || hz_ != was_hz)) phase_ = 0;
}

void SquareWaveSynth::render(std::int16_t* out, int n) {
    constexpr int rate = sample_rate;
    for (int i = 0; i < n; ++i) {
        while (head_ != tail_ && queue_[head_].at <= pos_) {
            apply(queue_[head_].change);
            head_ = (head_ + 1) % queue_size;
        }
        if (!sounding()) {
            out[i] = 0;
        } else {
            out[i] = phase_ < rate / 2 ? amplitude : static_cast<std::int16_t>(-amplitude);
            phase_ = (phase_ + hz_) % rate;
        }
        ++pos_;
    }
}

}  // namespace dormak
