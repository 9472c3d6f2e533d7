// The PC speaker, emulated on SDL2 audio: a square wave at the frequency the
// game asks for, switched on, off or changed at the moment it asks. The game
// thread only queues timestamped events; the audio callback renders them by
// counting samples, so a 10 ms beep lasts 10 ms in the sound.
#pragma once

#include <cstdint>
#include <memory>

namespace dormak {

// The sound itself, without any device: events placed on a sample timeline
// and rendered into buffers. The audio callback drives one of these; the
// tests render into plain arrays.
class SquareWaveSynth {
public:
    static constexpr int sample_rate = 48000;

    // From sample `at` on, sound `hz` (0 switches the speaker off). A request
    // of 18 Hz or less is ignored and leaves the speaker as it was. Events
    // must come in order of `at`; one placed before the render position takes
    // effect at once.
    void schedule(std::int64_t at, int hz);
    // Renders the next `n` samples (signed 16-bit, mono).
    void render(std::int16_t* out, int n);
    std::int64_t position() const { return pos_; }

private:
    struct Event {
        std::int64_t at;
        int hz;
    };
    static constexpr int queue_size = 1024;
    Event queue_[queue_size]{};
    int head_ = 0;
    int tail_ = 0;
    std::int64_t pos_ = 0;
    int hz_ = 0;
    double phase_ = 0;
};

// The speaker as the game uses it. Opening the sound device happens in the
// background, so it never delays the first screen; until it is open, or when
// there is no device, the speaker is silent.
class PcSpeaker {
public:
    PcSpeaker();
    ~PcSpeaker();
    PcSpeaker(const PcSpeaker&) = delete;
    PcSpeaker& operator=(const PcSpeaker&) = delete;

    void tone(int hz);
    void off();
    // True once a sound device is open and playing.
    bool has_device() const;
    // True once opening has finished, with or without a device.
    bool settled() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dormak
