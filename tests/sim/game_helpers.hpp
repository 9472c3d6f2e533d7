// Small helpers for running the game, or one scene, on the simulated machine.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/engine.hpp"
#include "sim/sim_machine.hpp"
#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak::sim {

struct Played {
    std::unique_ptr<SimMachine> m;
    std::unique_ptr<Game> g;
    int exit_code = -1;    // -1 while the game was still running
    bool ran_out = false;  // the script ended before the game did

    // Names of the scenes begun / the nodes reached, in order.
    std::vector<std::string> scenes() const { return m->scenes(); }
    std::vector<std::string> nodes() const { return m->nodes(); }
    // The node last reached (where the game stood when the keys ran out).
    std::string last_node() const;
    // The screen left at the end of the run.
    const Screen& screen() const { return m->screen(); }
    // Was this scene shown during the run? How many times?
    int count_scene(const std::string& name) const;
    // How many keys were read for this purpose (help screens, footers ...).
    int count_reads(Read why) const;
    // The key reads made while `scene` was the scene on the screen, in order.
    std::vector<Read> reads_in(const std::string& scene) const;
};

// Runs the program from its start with these keys. With auto_footers (the
// default) every page footer is passed by itself, so the script only holds
// the menu letter, the answers at the nodes, help screens and forgiveness.
Played play(const std::string& keys, bool auto_footers = true);

// Runs one scene routine on a fresh screen in yellow on blue, its footers
// passed by themselves (unless keys are given for them). The screens are in
// m->stops() (one per footer), and the last screen in screen().
Played play_scene(SceneFn scene, const std::string& keys = "", bool auto_footers = true);

// The rows (1-25) on which anything but spaces stands.
std::vector<int> text_rows(const Screen& s);

// The screens a run stopped at for a key (footers, prompts, menus), in order.
std::vector<const Screen*> stop_screens(const Played& p);

// Every screen a scene drew: one per page footer and, when it ends at the
// option prompt (a node's choice screen), the screen left standing there.
std::vector<const Screen*> scene_screens(const Played& p);

}  // namespace dormak::sim
