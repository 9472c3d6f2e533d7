// The game's requests to the speaker on their way from the game thread to the
// audio thread: a single-producer, single-consumer ring that never blocks
// either side and never loses the speaker's final state.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "speaker/square_wave_synth.hpp"

namespace dormak {

// From clock time at_ns (the monotonic clock, in nanoseconds) on, the change.
struct ToneRequest {
    std::int64_t at_ns;
    SpeakerChange change;
};

class ToneQueue {
  public:
    // The clock time of requests that found the queue full: as soon as can be.
    static constexpr std::int64_t overflow_time = INT64_MIN;

    // The game thread.
    void push(ToneRequest r);
    // The audio thread: hands every queued request to f, oldest first.
    template <class F>
    void drain(F&& f);
    // The audio thread: nothing is waiting to be drained.
    bool empty() const;
    // The audio thread: the clock time of the oldest request waiting, if
    // it has one; INT64_MAX when none waits.
    std::int64_t oldest_at_ns() const;

  private:
    // The requests that found the ring full (the audio thread has stopped
    // taking them), folded into one word. Their timing is lost, but not what
    // they leave behind: the newest tone, and how many holds they add or
    // take away (tones and holds do not depend on each other's order). Until
    // the audio thread has taken the spill, every request joins it, so the
    // order between the ring and the spill stays the order of the requests.
    struct Spill {
        bool tone = false;  // a tone request is in it; hz is the newest
        int hz = 0;
        int holds = 0;  // holds minus releases

        static Spill of(std::uint64_t word);
        std::uint64_t word() const;  // never 0: a spill is there
        Spill with(SpeakerChange c) const;
    };

    static constexpr std::size_t capacity = 1024;
    ToneRequest ring_[capacity]{};
    std::atomic<std::size_t> head_{0};  // next to read; written by the audio thread
    std::atomic<std::size_t> tail_{0};  // next to write; written by the game thread
    std::atomic<std::uint64_t> spill_{0};
};

// The word: bit 0 says a spill is there, bit 1 that it holds a tone, bits 16
// to 31 the holds (16 bits are plenty: a hold is a Ctrl-Z), bits 32 to 63 hz.
inline ToneQueue::Spill ToneQueue::Spill::of(std::uint64_t word) {
    return {(word & 2) != 0, static_cast<std::int32_t>(static_cast<std::uint32_t>(word >> 32)),
            static_cast<std::int16_t>(static_cast<std::uint16_t>(word >> 16))};
}

inline std::uint64_t ToneQueue::Spill::word() const {
    return 1 | (tone ? 2u : 0u) |
           std::uint64_t{static_cast<std::uint16_t>(static_cast<std::int16_t>(holds))} << 16 |
           std::uint64_t{static_cast<std::uint32_t>(hz)} << 32;
}

inline ToneQueue::Spill ToneQueue::Spill::with(SpeakerChange c) const {
    Spill s = *this;
    switch (c.kind) {
        case SpeakerChange::Tone:
            s.tone = true;
            s.hz = c.hz;
            break;
        case SpeakerChange::Hold:
            ++s.holds;
            break;
        case SpeakerChange::Release:
            --s.holds;
            break;
    }
    return s;
}

inline void ToneQueue::push(ToneRequest r) {
    std::uint64_t spill = spill_.load(std::memory_order_acquire);
    for (;;) {
        const std::size_t tail = tail_.load(std::memory_order_relaxed);
        if (spill == 0 && tail - head_.load(std::memory_order_acquire) < capacity) {
            ring_[tail % capacity] = r;
            tail_.store(tail + 1, std::memory_order_release);
            return;
        }
        // Only the audio thread takes the spill away: if it just did, the
        // exchange fails and the ring is tried again.
        const std::uint64_t joined = (spill ? Spill::of(spill) : Spill{}).with(r.change).word();
        if (spill_.compare_exchange_weak(spill, joined, std::memory_order_acq_rel,
                                         std::memory_order_acquire))
            return;
    }
}

inline bool ToneQueue::empty() const {
    return spill_.load(std::memory_order_acquire) == 0 &&
           head_.load(std::memory_order_relaxed) == tail_.load(std::memory_order_acquire);
}

inline std::int64_t ToneQueue::oldest_at_ns() const {
    const std::size_t head = head_.load(std::memory_order_relaxed);
    if (head != tail_.load(std::memory_order_acquire)) return ring_[head % capacity].at_ns;
    return spill_.load(std::memory_order_acquire) != 0 ? overflow_time : INT64_MAX;
}

template <class F>
void ToneQueue::drain(F&& f) {
    // A spill seen here came after everything in the ring up to now, and no
    // request enters the ring until it is taken.
    const bool spilled = spill_.load(std::memory_order_acquire) != 0;
    const std::size_t tail = tail_.load(std::memory_order_acquire);
    std::size_t head = head_.load(std::memory_order_relaxed);
    for (; head != tail; ++head) f(ring_[head % capacity]);
    head_.store(head, std::memory_order_release);
    if (!spilled) return;
    const Spill s = Spill::of(spill_.exchange(0, std::memory_order_acq_rel));
    if (s.tone) f(ToneRequest{overflow_time, SpeakerChange::tone(s.hz)});
    for (int i = 0; i < s.holds; ++i) f(ToneRequest{overflow_time, SpeakerChange::hold()});
    for (int i = 0; i > s.holds; --i) f(ToneRequest{overflow_time, SpeakerChange::release()});
}

}  // namespace dormak
