// The PC speaker, emulated on SDL2 audio: a square wave at the frequency the
// game asks for, switched on, off or changed at the moment it asks. The game
// thread only queues timestamped requests (ToneQueue); the audio callback
// places them on the sample timeline and renders them by counting samples
// (SpeakerTimeline, SquareWaveSynth), so a 10 ms beep lasts 10 ms in the
// sound. Those pieces need no device and are tested on their own.
#pragma once

#include <memory>

namespace dormak {

// The speaker as the game uses it. Opening the sound device happens in the
// background, so it never delays the first screen; until it is open, or when
// there is no device, the speaker is silent. Every call only queues a request
// and returns at once; what sounds is known to the audio thread alone.
class PcSpeaker {
  public:
    PcSpeaker();
    ~PcSpeaker();
    PcSpeaker(const PcSpeaker&) = delete;
    PcSpeaker& operator=(const PcSpeaker&) = delete;

    void tone(int hz);
    void off();
    // The game stands still (stopped, or frozen by a small terminal): silence
    // until release, which sounds again what was sounding. Holds may nest.
    void hold();
    void release();
    // True once a sound device is open and playing.
    bool has_device() const;
    // True once opening has finished, with or without a device.
    bool settled() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace dormak
