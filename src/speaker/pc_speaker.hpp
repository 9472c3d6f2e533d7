// The PC speaker, emulated on ALSA's `default` device: a square wave at the
// frequency the game asks for, switched on, off or changed at the moment it
// asks. The game thread only queues timestamped requests (ToneQueue); the
// audio thread places them on the sample timeline and renders them by
// counting samples (SpeakerTimeline, SquareWaveSynth), so a 10 ms beep lasts
// 10 ms in the sound. Those pieces need no device and are tested on their own.
#pragma once

#include <cstdint>
#include <memory>

#include "speaker/bell_rule.hpp"

namespace dormak {

// The speaker as the game uses it. The sound device is opened on the audio
// thread, so it never delays the first screen; until it is open, when there
// is no device, or once it has failed, the speaker is silent. Every call only
// queues a request and returns at once; what sounds is known to the audio
// thread alone. Half a second after the last sound the device is closed and
// the audio thread sleeps until the next request. At the end, the last
// sound is played to its end before the device is closed.
class PcSpeaker {
  public:
    // How long the end of the program waits for the audio thread to play
    // out what the game asked for and close the device; a sound server that
    // does not answer is then left to itself.
    static constexpr int close_bound_ms = 500;

    PcSpeaker();
    ~PcSpeaker();
    PcSpeaker(const PcSpeaker&) = delete;
    PcSpeaker& operator=(const PcSpeaker&) = delete;

    // Returns the clock time (monotonic, ns) the request is stamped with.
    std::int64_t tone(int hz);
    void off();
    // The game stands still (stopped, or frozen by a small terminal): silence
    // until release, which sounds again what was sounding. Holds may nest.
    void hold();
    void release();
    // What the speaker knows of its device, for the bell rule (BellRule).
    SpeakerReport report() const;
    // True while the sound device works as far as the speaker can tell:
    // once it has been found, not after it has failed, not while it has
    // taken nothing for a quarter of a second when it should have (a sound
    // server that hangs), and not while an opening has taken half a second.
    // An opening shorter than that is no failure.
    bool has_device() const;
    // True once opening has finished, with or without a device.
    bool settled() const;
    // True while the audio thread waits for a request with the device
    // closed.
    bool asleep() const;
    // The clock time (monotonic, ns) at which the start of the latest sound
    // after silence was handed to the device; 0 before any.
    std::int64_t sound_handed_on_ns() const;
    // How often the device ran dry because the audio thread came too late.
    int underruns() const;

  private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace dormak
