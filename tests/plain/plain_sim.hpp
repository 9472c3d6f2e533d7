// The plain lines of a game played on the simulated machine: the writer fed
// with every picture the game presented, in order, as the plain-lines machine
// feeds it, so a test knows to the byte what the built game writes for the
// same keys.
#pragma once

#include <string>
#include <vector>

#include "plain/plain_writer.hpp"
#include "sim/game_helpers.hpp"

namespace dormak::plain_test {

struct Transcript {
    sim::Played played;
    // What was written up to each key read, read by read; the text after the
    // last read (the end of the game) is in `after`.
    std::vector<std::string> at_reads;
    std::string after;
    std::string all() const {
        std::string s;
        for (const std::string& t : at_reads) s += t;
        return s + after;
    }
};

// The game from its start with these keys (every footer passed by a key the
// script does not hold when auto_footers is set).
inline Transcript transcript(const std::string& keys, bool auto_footers = true,
                             Charset charset = Charset::Utf8) {
    std::vector<std::size_t> marks;
    sim::GameRun run;
    run.auto_footers = auto_footers;
    run.keep_presents = true;
    // At a key read the present of that read has just been kept.
    run.watch = [&](Game& g, Read) {
        marks.push_back(static_cast<sim::SimMachine&>(g.con.machine()).presents.size());
    };
    Transcript t{sim::play(keys, run), {}, {}};
    PlainWriter w(charset);
    std::string chunk;
    std::size_t next_mark = 0;
    const auto& presents = t.played.m->presents;
    for (std::size_t i = 0; i < presents.size(); ++i) {
        chunk += w.update(presents[i].screen);
        while (next_mark < marks.size() && marks[next_mark] == i + 1) {
            t.at_reads.push_back(chunk);
            chunk.clear();
            ++next_mark;
        }
    }
    t.after = chunk + w.finish();
    return t;
}

}  // namespace dormak::plain_test
