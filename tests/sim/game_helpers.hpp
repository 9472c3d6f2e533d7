// Running the game, or one scene, on the simulated machine, and reading back
// what the run did: the scenes and nodes it passed, its key reads, and the
// screen as the player saw it at any moment.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "shell/engine.hpp"
#include "sim/sim_machine.hpp"
#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak::sim {

// A key read: the scene on the screen and what the key was for.
using Stop = std::pair<std::string, Read>;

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
    // The last n key reads of the run (all of them when there are fewer).
    std::vector<Stop> last_stops(std::size_t n) const;
    // The screen as the player saw it at virtual time t (keep_presents runs).
    const Screen& seen_at(long t) const;
};

// The last n elements of v (all of them when there are fewer).
template <typename T>
std::vector<T> last_of(const std::vector<T>& v, std::size_t n) {
    return v.size() <= n ? v : std::vector<T>(v.end() - static_cast<std::ptrdiff_t>(n), v.end());
}

// The names from the first one equal to `first` on (none when it is missing).
std::vector<std::string> from_first(const std::vector<std::string>& names,
                                    const std::string& first);

// How a whole game is run.
struct GameRun {
    // Every page footer passed by a space the script does not hold, so a
    // walk's script lists only the menu letter, answers, help and forgiveness.
    bool auto_footers = true;
    bool keep_presents = false;  // keep every picture shown, with its time
    // A look at the game at every key read, before the key is taken.
    std::function<void(Game&, Read)> watch = {};
};

// Runs the program from its start with these keys.
Played play(const std::string& keys, const GameRun& run = {});

// Runs the story from a node's re-entry point, with every tried flag clear,
// in a game with help (help_mode 1) or without (0); `watch` looks at the game
// at every key read, before the key is taken.
Played play_from(const Node& start, const std::string& keys, int help_mode = 1,
                 const std::function<void(Game&, Read)>& watch = {});

// How one scene routine is run: on a fresh screen in yellow on blue.
struct SceneRun {
    std::string keys = {};  // keys for its reads beyond the footers
    int cat_status = 1;     // the cat as the scene finds it
    bool keep_presents = false;
    bool auto_footers = true;
};

// Runs one scene routine by itself. The screens are in m->stops() (one per
// footer), and the last screen in screen().
Played play_scene(SceneFn scene, const SceneRun& run = {});

// The rows (1-25) on which anything but spaces stands.
std::vector<int> text_rows(const Screen& s);

// Columns of a row up to its last character that is not a space.
int row_length(const Screen& s, int row);

// What the player saw, as it changed: the rows with text on the screen, and
// from when (keep_presents runs), from virtual time from_ms on.
struct Shown {
    long at_ms;
    std::vector<int> rows;
    bool operator==(const Shown&) const = default;
};
std::vector<Shown> shown_rows(const Played& p, long from_ms = 0);

// Every screen a scene drew: one per page footer and, when the screen it
// leaves behind is another one (a choice screen waiting at the prompt, a count
// that ends the story without a footer), that one too.
std::vector<const Screen*> scene_screens(const Played& p);

}  // namespace dormak::sim
