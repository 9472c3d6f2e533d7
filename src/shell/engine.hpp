// The decision-node engine. A chapter lists its nodes as tables: the node's
// scene routine, one action per option key ("1" upward), and how help mode
// keeps track of the node. One loop runs them all: the re-entry point, the
// scene, the answer, the dispatch, the narrator's answer to a wrong key and
// the help-mode rules after a fatal option.
#pragma once

#include <vector>

#include "shell/game.hpp"

namespace dormak {

using SceneFn = void (*)(Game&);

// What an option leads to, once its reaction scenes have been shown.
struct Outcome {
    enum Kind {
        Onward,            // on to a node (its re-entry point)
        Fatal,             // the story ends; in a game with help, the help screen
        FatalWithoutHelp,  // the story ends at once, help or not
        Ending,            // the story's own end: end_game
    };
    Kind kind;
    const Node* target = nullptr;
};

using Action = Outcome (*)(Game&);

// How help mode keeps count at a node.
struct Tracking {
    enum Kind {
        Untracked,  // a fatal option here only offers to continue at the node
        Tracked,    // every option sets its tried flag; all tried sends the
                    // player to `link`, the return target
        Inner,      // an inner node under the outer node `link`: every option
                    // sets its inner flag; all tried sends the player back out
    };
    Kind kind = Untracked;
    const Node* link = nullptr;
};

struct Node {
    const char* name;  // the node is known by its scene routine's name
    SceneFn scene;
    std::vector<Action> options;  // options[0] is key "1"
    Tracking tracking = {};
    // The re-entry point clears the tried flags before the scene (the
    // destination menu and the choice of year do this on every entry).
    bool clears_on_reentry = false;
};

// The outcomes an option's action returns.
inline Outcome onward(const Node& n) {
    return {Outcome::Onward, &n};
}
inline Outcome fatal() {
    return {Outcome::Fatal};
}
inline Outcome fatal_without_help() {
    return {Outcome::FatalWithoutHelp};
}
inline Outcome ending() {
    return {Outcome::Ending};
}
// Onward from a tracked outer node into one of its inner nodes: the outer
// node's flag of the option taken is set, and the inner node's flags (as many
// as it has options) are cleared, before the inner node's scene.
Outcome enter_inner(Game& g, const Node& inner);

// Runs the story from node `start` until the program ends (it never returns).
[[noreturn]] void run_story(Game& g, const Node& start);

}  // namespace dormak
