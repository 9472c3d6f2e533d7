// The square wave: changes wait on the sample timeline until the wave worked
// out ahead of the render position reaches them; every edge of the ideal
// wave becomes a smoothed step around its exact time.
#include "speaker/square_wave_synth.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>

namespace dormak {

namespace {

constexpr int rate = SquareWaveSynth::sample_rate;
constexpr int reach = SquareWaveSynth::step_reach;
// The smoothed step is tabulated at this many points a sample and read
// between them by straight lines, which errs by less than a millionth of
// the step.
constexpr int steps_per_sample = 512;
constexpr std::size_t table_size = 2 * reach * steps_per_sample + 1;

// The zeroth modified Bessel function, for the Kaiser window.
double bessel_i0(double x) {
    double sum = 1, term = 1;
    for (int k = 1; k < 50; ++k) {
        term *= (x / (2 * k)) * (x / (2 * k));
        sum += term;
        if (term < sum * 1e-17) break;
    }
    return sum;
}

// The step from 0 to 1 as a band-limited speaker makes it: the integral of a
// sinc cut off at the Nyquist frequency, under a Kaiser window of `reach`
// samples either side. Its shape decides the sound: flat to 20 kHz (the
// harmonics keep their levels) and at least 80 dB down from 28 kHz on (what
// lies above the Nyquist frequency does not fold back below 20 kHz).
const std::array<float, table_size>& smoothed_step() {
    static const std::array<float, table_size> table = [] {
        constexpr double beta = 8.0;
        constexpr double pi = 3.14159265358979323846;
        const auto impulse = [&](double t) {
            const double x = t / reach;
            const double window = bessel_i0(beta * std::sqrt(std::max(0.0, 1 - x * x)));
            const double sinc = t == 0 ? 1 : std::sin(pi * t) / (pi * t);
            return sinc * window;
        };
        // Simpson's rule over each tabulated interval, then the whole scaled
        // to end at exactly 1.
        std::array<double, table_size> sum{};
        constexpr double h = 1.0 / steps_per_sample;
        for (std::size_t i = 1; i < table_size; ++i) {
            const double t = -reach + static_cast<double>(i - 1) * h;
            sum[i] = sum[i - 1] + h / 6 * (impulse(t) + 4 * impulse(t + h / 2) + impulse(t + h));
        }
        std::array<float, table_size> out{};
        for (std::size_t i = 0; i < table_size; ++i)
            out[i] = static_cast<float>(sum[i] / sum[table_size - 1]);
        return out;
    }();
    return table;
}

// The smoothed step `t` samples after its edge.
double step_at(const std::array<float, table_size>& table, double t) {
    if (t <= -reach) return 0;
    if (t >= reach) return 1;
    const double x = (t + reach) * steps_per_sample;
    const auto i = static_cast<std::size_t>(x);
    const double f = x - static_cast<double>(i);
    const double a = table[i];
    const double b = i + 1 < table_size ? table[i + 1] : 1.0;
    return a + (b - a) * f;
}

}  // namespace

SquareWaveSynth::SquareWaveSynth() {
    smoothed_step();
}

void SquareWaveSynth::schedule(std::int64_t at, SpeakerChange c) {
    at = std::max(at, gen_);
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

bool SquareWaveSynth::will_sound() const {
    if (sounding() || level_ != 0 || edges_head_ != edges_tail_) return true;
    SquareWaveSynth rest;
    rest.hz_ = hz_;
    rest.holds_ = holds_;
    for (int i = head_; i != tail_; i = (i + 1) % queue_size) {
        rest.apply(queue_[i].change);
        if (rest.sounding()) return true;
    }
    return false;
}

void SquareWaveSynth::add_edge(double at, double by) {
    if ((edges_tail_ + 1) % edges_size == edges_head_) {
        // More edges at once than ever come from a tone the ear could tell
        // apart: the oldest becomes a plain step.
        base_ += edges_[edges_head_].by;
        edges_head_ = (edges_head_ + 1) % edges_size;
    }
    edges_[edges_tail_] = {at, by};
    edges_tail_ = (edges_tail_ + 1) % edges_size;
}

void SquareWaveSynth::generate() {
    constexpr std::int64_t half = rate / 2;
    const std::int64_t g = gen_++;
    const auto at = static_cast<double>(g);
    // The wave runs on: at a crossing of the half cycle or of the whole
    // one, an edge where the phase crossed it, between g - 1 and g, a half
    // sample earlier as every sample's edge is.
    if (sounding() && level_ != 0) {
        const std::int64_t prev = phase_;
        phase_ = (phase_ + hz_) % rate;
        const int next = phase_ < half ? amplitude : -amplitude;
        if (next != level_) {
            const std::int64_t crossing = next > 0 ? rate : half;
            const double part = std::clamp(static_cast<double>(crossing - prev) / hz_, 0.0, 1.0);
            add_edge(at - 1.5 + part, next - level_);
            level_ = next;
        }
    }
    while (head_ != tail_ && queue_[head_].at <= g) {
        apply(queue_[head_].change);
        head_ = (head_ + 1) % queue_size;
    }
    // What the changes at g did, or a change that took effect at once.
    const int target = sounding() ? (phase_ < half ? amplitude : -amplitude) : 0;
    if (target != level_) {
        add_edge(at - 0.5, target - level_);
        level_ = target;
    }
}

void SquareWaveSynth::render(std::int16_t* out, int n) {
    const auto& table = smoothed_step();
    for (int i = 0; i < n; ++i) {
        while (gen_ <= pos_ + lookahead) generate();
        const auto now = static_cast<double>(pos_);
        while (edges_head_ != edges_tail_ && now - edges_[edges_head_].at >= reach) {
            base_ += edges_[edges_head_].by;
            edges_head_ = (edges_head_ + 1) % edges_size;
        }
        double v = base_;
        for (int e = edges_head_; e != edges_tail_; e = (e + 1) % edges_size)
            v += edges_[e].by * step_at(table, now - edges_[e].at);
        constexpr double top = std::numeric_limits<std::int16_t>::max();
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -top, top)));
        ++pos_;
    }
}

}  // namespace dormak
