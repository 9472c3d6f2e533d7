// The speaker's tests: what they ask of it, and its rendered samples read
// back (where it sounds, and the shape of its wave).
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "speaker/square_wave_synth.hpp"
#include "speaker/tone_queue.hpp"

namespace dormak::speaker_samples {

// A change of the speaker at a sample, or a request of the game at a clock
// time: a tone (hz, 0 for off), a hold or a release.
struct Change {
    std::int64_t at;
    SpeakerChange change;
    Change(std::int64_t at, int hz) : at(at), change(SpeakerChange::tone(hz)) {}
    Change(std::int64_t at, SpeakerChange c) : at(at), change(c) {}
    operator ToneRequest() const { return {at, change}; }
};

// A stretch of sound between silences: of samples beyond half the
// amplitude, so that the smoothed steps either side of a tone, and the small
// ripples around them, count as silence, and a tone starting at sample s
// sounds from s; a single sample of less is an edge that falls between two
// samples.
struct Stretch {
    std::int64_t start;
    std::int64_t length;
    bool operator==(const Stretch&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Stretch& s) {
        return os << "{" << s.start << ", " << s.length << "}";
    }
};

inline std::vector<Stretch> sounding(const std::vector<std::int16_t>& v) {
    std::vector<Stretch> runs;
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (std::abs(v[i]) <= SquareWaveSynth::amplitude / 2) continue;
        const auto at = static_cast<std::int64_t>(i);
        // One quiet sample is an edge between two samples, not a silence.
        if (runs.empty() || runs.back().start + runs.back().length + 1 < at)
            runs.push_back({at, 0});
        runs.back().length = at + 1 - runs.back().start;
    }
    return runs;
}

// Lengths of the runs of equal sign in a stretch of square wave.
inline std::vector<int> half_periods(const std::int16_t* v, std::size_t n) {
    std::vector<int> halves{1};
    for (std::size_t i = 1; i < n; ++i) {
        if ((v[i] > 0) == (v[i - 1] > 0))
            ++halves.back();
        else
            halves.push_back(1);
    }
    return halves;
}

// What a steady tone is made of, from 2^k of its samples: the level of each
// of its harmonics below 20 kHz, and every other component between 20 Hz and
// 20 kHz (a peak of the spectrum away from the harmonics), in dB against the
// fundamental. Under a Blackman-Harris window, whose leakage lies 92 dB down
// beyond four bins; a harmonic's level is the power of its main lobe, so that
// it does not depend on where between two bins it falls, and any other
// component's is its peak bin's against the fundamental's.
struct ToneSpectrum {
    struct Line {
        double hz;
        double db;
    };
    std::vector<Line> harmonics;  // the k-th at index k - 1
    std::vector<Line> others;     // louder than 120 dB down, loudest first
};

inline ToneSpectrum spectrum_of_tone(const std::int16_t* v, std::size_t n, double hz) {
    constexpr double pi = 3.14159265358979323846;
    std::vector<std::complex<double>> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double a = 2 * pi * static_cast<double>(i) / static_cast<double>(n);
        const double w =
            0.35875 - 0.48829 * std::cos(a) + 0.14128 * std::cos(2 * a) - 0.01168 * std::cos(3 * a);
        x[i] = w * v[i];
    }
    // In place, radix 2.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * pi / static_cast<double>(len));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
                const auto a = x[i + k], b = x[i + k + len / 2] * w;
                x[i + k] = a + b;
                x[i + k + len / 2] = a - b;
            }
        }
    }
    const double bin_hz = SquareWaveSynth::sample_rate / static_cast<double>(n);
    const auto bin_of = [&](double f) { return static_cast<long>(std::lround(f / bin_hz)); };
    const auto power = [&](long b) { return std::norm(x[static_cast<std::size_t>(b)]); };
    constexpr long lobe = 4;
    const auto lobe_power = [&](long b) {
        double sum = 0;
        for (long k = std::max(1L, b - lobe); k <= b + lobe; ++k) sum += power(k);
        return sum;
    };
    const double fundamental = lobe_power(bin_of(hz));
    const auto db = [&](double p) { return 10 * std::log10(p / fundamental + 1e-300); };
    // A lone peak against the fundamental's highest bin: a main lobe's sum
    // there would take in the skirts of a harmonic nearby.
    double fundamental_peak = 0;
    for (long k = bin_of(hz) - lobe; k <= bin_of(hz) + lobe; ++k)
        fundamental_peak = std::max(fundamental_peak, power(k));

    ToneSpectrum s;
    for (int k = 1; k * hz < 20000; ++k)
        s.harmonics.push_back({k * hz, db(lobe_power(bin_of(k * hz)))});
    const long low = bin_of(20), high = bin_of(20000);
    for (long b = low; b <= high; ++b) {
        const double f = static_cast<double>(b) * bin_hz;
        const double k = std::round(f / hz);
        if (k >= 1 && std::abs(f - k * hz) <= (lobe + 2) * bin_hz) continue;
        if (power(b) < power(b - 1) || power(b) < power(b + 1)) continue;
        const double level = 10 * std::log10(power(b) / fundamental_peak + 1e-300);
        if (level > -120) s.others.push_back({f, level});
    }
    std::sort(s.others.begin(), s.others.end(),
              [](const ToneSpectrum::Line& a, const ToneSpectrum::Line& b) { return a.db > b.db; });
    return s;
}

}  // namespace dormak::speaker_samples
