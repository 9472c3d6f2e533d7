// The speaker's tests: what they ask of it, and its rendered samples read
// back (where it sounds, and the shape of its wave).
#pragma once

#include <cstdint>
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

// A stretch of sound between silences.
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
        if (v[i] == 0) continue;
        const auto at = static_cast<std::int64_t>(i);
        if (runs.empty() || runs.back().start + runs.back().length != at) runs.push_back({at, 0});
        ++runs.back().length;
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

}  // namespace dormak::speaker_samples
