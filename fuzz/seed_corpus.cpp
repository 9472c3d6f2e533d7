// Writes the fuzzer's seed corpus: the full key stream of every whole-game
// walk, page footers included, one file a walk, so that the search starts
// from games that reach every chapter instead of from nothing.
//   dormak_fuzz_seeds DIR
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/game.hpp"
#include "sim/sim_machine.hpp"
#include "sim/walks.hpp"
#include "story/story.hpp"

int main(int argc, char** argv) {
    using namespace dormak;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::filesystem::create_directories(dir);
    for (const auto& w : sim::game_walks()) {
        sim::SimMachine m{std::string(w.keys)};
        m.auto_footers = true;
        m.keep_screens = false;
        m.keep_notes = false;
        Game g(m);
        try {
            run_game(g, play_story);
        } catch (const sim::OutOfKeys&) {
            std::fprintf(stderr, "walk %s ran out of keys\n", w.name);
            return 1;
        }
        std::ofstream out(dir / (std::string("walk-") + w.name), std::ios::binary);
        out << m.keys_read();
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write into %s\n", dir.c_str());
            return 1;
        }
    }
    return 0;
}
