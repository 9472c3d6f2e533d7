// The clock-to-sample mapping of the speaker and the audio callback's render.
#include "speaker/speaker_timeline.hpp"

#include <algorithm>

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

}  // namespace

SpeakerTimeline::SpeakerTimeline(int buffer, int latency, int late)
    : buffer_(std::max(buffer, 1)),
      // A request can wait a whole buffer before the callback sees it.
      latency_(std::max(latency, buffer_ + std::max(late, 0))) {}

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
void SpeakerTimeline::anchor(std::int64_t now_ns) {
    if (started_) return;
    started_ = true;
    t0_ns_ = now_ns;
    window_ns_ = now_ns;
    s0_ = synth_.position();
    lead_ = 0;
}

void SpeakerTimeline::schedule(ToneQueue& queue) {
    queue.drain([&](const ToneRequest& r) {
        const std::int64_t at =
            r.at_ns == ToneQueue::overflow_time ? synth_.position() : sample_of(r.at_ns);
        synth_.schedule(at, r.change);
    });
}

void SpeakerTimeline::take(ToneQueue& queue) {
    schedule(queue);
}

void SpeakerTimeline::take_at_once(ToneQueue& queue) {
    queue.drain([&](const ToneRequest& r) { synth_.schedule(synth_.position(), r.change); });
}

std::int64_t SpeakerTimeline::time_of(std::int64_t s) const {
    const std::int64_t d = s - latency_ - s0_;
    // Rounded down, as samples_in rounds its samples down.
    std::int64_t whole = d / rate, part = d % rate;
    if (part < 0) {
        part += rate;
        --whole;
    }
    return t0_ns_ + whole * ns_per_second + part * ns_per_second / rate;
}

void SpeakerTimeline::render(std::int64_t now_ns, ToneQueue& queue, std::int16_t* out, int n) {
    anchor(now_ns);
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
    schedule(queue);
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
    } else if (idle && now_ns - window_ns_ >= ns_per_second / 20) {
        // Stayed behind at every render for 50 ms: the device runs slow,
        // or started late after a slow wake-up or opening; catch up.
        if (lead_ < -rate / 1000) move_anchor(lead_);
        lead_ = err;
        window_ns_ = now_ns;
    }
    synth_.render(out, n);
}

}  // namespace dormak
