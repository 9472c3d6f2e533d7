// Arbitrary key streams drive the whole game on the simulated machine, every
// footer, menu and answer included, while the rules every screen keeps are
// checked. A stream that runs out of keys simply ends the run.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/game.hpp"
#include "sim/invariants.hpp"
#include "sim/sim_machine.hpp"
#include "story/story.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dormak;
    sim::SimMachine m(std::string(reinterpret_cast<const char*>(data), size));
    m.keep_screens = false;
    m.keep_notes = false;
    sim::Invariants inv;
    inv.attach(m);
    Game g(m);
    try {
        inv.check_end(m, run_game(g, play_story));
    } catch (const sim::OutOfKeys&) {
    }
    if (!inv.faults().empty()) {
        for (const auto& f : inv.faults()) std::fprintf(stderr, "rule broken: %s\n", f.c_str());
        std::abort();
    }
    return 0;
}
