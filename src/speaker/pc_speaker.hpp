// The PC speaker, emulated on SDL2 audio: a square wave at the frequency the
// game asks for, switched on, off or changed at the moment it asks. The game
// thread only queues timestamped events; the audio callback renders them by
// counting samples, so a 10 ms beep lasts 10 ms in the sound.
//
// Three pieces work without any device and are tested on their own:
// SquareWaveSynth (events on a sample timeline, rendered into buffers),
// ToneQueue (the game thread's requests, handed to the audio thread without a
// lock) and SpeakerTimeline (the audio callback: maps the clock time of each
// request to its sample and renders). PcSpeaker puts them on a real device.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace dormak {

// The sound itself, without any device: events placed on a sample timeline
// and rendered into buffers. The audio callback drives one of these; the
// tests render into plain arrays.
class SquareWaveSynth {
  public:
    static constexpr int sample_rate = 48000;
    // A quarter of full scale: the real speaker was loud, this one is pleasant.
    static constexpr std::int16_t amplitude = 8192;

    // From sample `at` on, sound `hz` (0 switches the speaker off). A request
    // of 18 Hz or less is ignored and leaves the speaker as it was. Events
    // must come in order of `at`; one placed before the render position, or
    // before an event already waiting, takes effect as soon as it can.
    void schedule(std::int64_t at, int hz);
    // Renders the next `n` samples (signed 16-bit, mono).
    void render(std::int16_t* out, int n);
    std::int64_t position() const { return pos_; }
    // Silent, with nothing waiting to be sounded.
    bool idle() const { return hz_ == 0 && head_ == tail_; }

  private:
    struct Event {
        std::int64_t at;
        int hz;
    };
    static constexpr int queue_size = 1024;
    void apply(int hz);
    Event queue_[queue_size]{};
    int head_ = 0;
    int tail_ = 0;
    std::int64_t pos_ = 0;
    int hz_ = 0;
    // Where in the cycle the wave stands, in units of 1/sample_rate of a
    // cycle: it advances by hz every sample, so the period is exact.
    std::int64_t phase_ = 0;
};

// A request of the game: from clock time at_ns (the monotonic clock, in
// nanoseconds) on, sound hz (0: off).
struct ToneRequest {
    std::int64_t at_ns;
    int hz;
};

// The requests on their way from the game thread to the audio thread: a
// single-producer, single-consumer ring that never blocks either side. When
// it is full (the audio thread has stopped taking requests), the newest
// request still wins: the audio thread finds it as the last one it drains.
class ToneQueue {
  public:
    // The game thread.
    void push(ToneRequest r);
    // The audio thread: hands every queued request to f, oldest first. After
    // an overflow the last one handed over is the newest request, with
    // at_ns = overflow_time (it sounds as soon as it can).
    template <class F>
    void drain(F&& f);

    static constexpr std::int64_t overflow_time = INT64_MIN;

  private:
    static constexpr std::size_t capacity = 1024;
    ToneRequest ring_[capacity]{};
    std::atomic<std::size_t> head_{0};  // next to read; written by the audio thread
    std::atomic<std::size_t> tail_{0};  // next to write; written by the game thread
    std::atomic<int> newest_hz_{0};
    std::atomic<bool> overflowed_{false};
};

template <class F>
void ToneQueue::drain(F&& f) {
    const bool lost = overflowed_.exchange(false, std::memory_order_acquire);
    std::size_t head = head_.load(std::memory_order_relaxed);
    while (head != tail_.load(std::memory_order_acquire)) {
        f(ring_[head % capacity]);
        ++head;
        head_.store(head, std::memory_order_release);
    }
    if (lost) f(ToneRequest{overflow_time, newest_hz_.load(std::memory_order_acquire)});
}

// The audio callback's side: places each request on the sample timeline a
// fixed latency after its clock time, and renders. The mapping from clock to
// samples is anchored at the first callback and kept honest while the sound
// plays: it follows the device when the device takes its buffers in bursts
// or runs a little fast or slow, but it moves only while the speaker is
// silent, so no beep is ever stretched or cut by the move. A request whose
// time has already passed sounds at the render position.
class SpeakerTimeline {
  public:
    // 25 ms from a request to its sample, counted from the render position.
    static constexpr int default_latency = SquareWaveSynth::sample_rate / 40;

    // `buffer`: the samples the device asks for at a time. The latency is
    // raised if need be to leave room for a buffer's worth of waiting.
    explicit SpeakerTimeline(int buffer = 512, int latency = default_latency);

    // One callback at clock time now_ns: takes in every request queued so
    // far and renders the next n samples.
    void render(std::int64_t now_ns, ToneQueue& queue, std::int16_t* out, int n);

    int latency() const { return latency_; }
    const SquareWaveSynth& synth() const { return synth_; }

  private:
    std::int64_t sample_of(std::int64_t at_ns) const;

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
