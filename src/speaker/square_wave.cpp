// The speaker's sound without a device: the square wave, the queue of the
// game's requests and the mapping of their clock times onto samples.
#include <algorithm>

#include "speaker/pc_speaker.hpp"

namespace dormak {

namespace {

constexpr std::int64_t ns_per_second = 1'000'000'000;
constexpr int rate = SquareWaveSynth::sample_rate;

// Whole samples in dt nanoseconds, rounded down (also for negative dt), so
// that two times 10 ms apart are always exactly 480 samples apart.
std::int64_t samples_in(std::int64_t dt_ns) {
    std::int64_t whole = dt_ns / ns_per_second;
    std::int64_t part = dt_ns % ns_per_second;
    if (part < 0) {
        part += ns_per_second;
        --whole;
    }
    return whole * rate + part * rate / ns_per_second;
}

// A frequency the speaker cannot make: the request changes nothing.
bool unplayable(int hz) {
    return hz != 0 && hz <= 18;
}

}  // namespace

void SquareWaveSynth::schedule(std::int64_t at, int hz) {
    if (unplayable(hz)) return;
    at = std::max(at, pos_);
    if (head_ != tail_) {
        Event& last = queue_[(tail_ + queue_size - 1) % queue_size];
        at = std::max(at, last.at);
        if ((tail_ + 1) % queue_size == head_) {
            // No room left: the last waiting event takes the new value, so
            // the speaker still ends up as the game last asked.
            last.hz = hz;
            return;
        }
    }
    queue_[tail_] = {at, hz};
    tail_ = (tail_ + 1) % queue_size;
}

void SquareWaveSynth::apply(int hz) {
    if (hz == 0) {
        hz_ = 0;
    } else if (hz != hz_) {
        // A new pitch starts a fresh cycle, high half first.
        hz_ = hz;
        phase_ = 0;
    }
}

void SquareWaveSynth::render(std::int16_t* out, int n) {
    for (int i = 0; i < n; ++i) {
        while (head_ != tail_ && queue_[head_].at <= pos_) {
            apply(queue_[head_].hz);
            head_ = (head_ + 1) % queue_size;
        }
        if (hz_ == 0) {
            out[i] = 0;
        } else {
            out[i] = phase_ < rate / 2 ? amplitude : static_cast<std::int16_t>(-amplitude);
            phase_ = (phase_ + hz_) % rate;
        }
        ++pos_;
    }
}

void ToneQueue::push(ToneRequest r) {
    newest_hz_.store(r.hz, std::memory_order_release);
    const std::size_t tail = tail_.load(std::memory_order_relaxed);
    if (tail - head_.load(std::memory_order_acquire) >= capacity) {
        overflowed_.store(true, std::memory_order_release);
        return;
    }
    ring_[tail % capacity] = r;
    tail_.store(tail + 1, std::memory_order_release);
}

SpeakerTimeline::SpeakerTimeline(int buffer, int latency)
    : buffer_(std::max(buffer, 1)),
      // A request can wait a whole buffer before the callback sees it; 5 ms
      // more leave room for a callback that comes a little late.
      latency_(std::max(latency, buffer_ + rate / 200)) {}

std::int64_t SpeakerTimeline::sample_of(std::int64_t at_ns) const {
    return s0_ + samples_in(at_ns - t0_ns_) + latency_;
}

// Keeps the clock-to-sample mapping in step with the device. The render
// position should never run ahead of the mapping (then requests would land
// closer than the latency, or in the past) nor lag far behind it (then they
// would sound later and later). The anchor is set so that the furthest the
// position has run ahead is zero: a device that takes several buffers in a
// burst then never pushes a request into the past. Moving the anchor never
// moves what is already scheduled, only what comes after; so it moves only
// while the speaker is idle, and no tone is ever stretched or cut by it,
// unless the device has jumped so far that the timing is lost anyway.
void SpeakerTimeline::render(std::int64_t now_ns, ToneQueue& queue, std::int16_t* out, int n) {
    if (!started_) {
        started_ = true;
        t0_ns_ = now_ns;
        window_ns_ = now_ns;
        s0_ = synth_.position();
    }
    std::int64_t err = synth_.position() - (s0_ + samples_in(now_ns - t0_ns_));
    const auto move_anchor = [&](std::int64_t by) {
        s0_ += by;
        err -= by;
    };
    // So far ahead that new requests would land in the past: follow now.
    if (err > latency_ - buffer_) {
        move_anchor(err);
        lead_ = 0;
        window_ns_ = now_ns;
    }
    // The requests that came since the last callback, on the mapping that
    // held while they were made.
    queue.drain([&](const ToneRequest& r) {
        const std::int64_t at =
            r.at_ns == ToneQueue::overflow_time ? synth_.position() : sample_of(r.at_ns);
        synth_.schedule(at, r.hz);
    });
    lead_ = std::max(lead_, err);
    const bool idle = synth_.idle();
    if (err < -rate || (idle && err < -rate / 10)) {
        // Behind by a second (the device stalled and never caught up), or
        // by a tenth and silent: start again from where the device is.
        move_anchor(err);
        lead_ = 0;
        window_ns_ = now_ns;
    } else if (idle && lead_ > 0) {
        // Ran ahead of the mapping: a burst, or a device a little fast.
        move_anchor(lead_);
        lead_ = 0;
    } else if (idle && now_ns - window_ns_ >= ns_per_second / 2) {
        // Stayed behind for half a second: the device runs slow; catch up.
        if (lead_ < -rate / 1000) move_anchor(lead_);
        lead_ = err;
        window_ns_ = now_ns;
    }
    synth_.render(out, n);
}

}  // namespace dormak
