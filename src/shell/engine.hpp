// The decision-node engine. A chapter lists its nodes as tables: the node's
// scene routine, one action per option key ("1" upward), and how help mode
// keeps track of the node. One loop runs them all: the re-entry point, the
// scene, the answer, the dispatch, the narrator's answer to a wrong key and
// the help-mode rules after a fatal option.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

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
                    // player to `return_target`
        Inner,      // an inner node under the node `outer`: every option sets
                    // its inner flag; all tried sends the player back out
    };
    Kind kind = Untracked;
    const Node* return_target = nullptr;  // a tracked node's, else none
    const Node* outer = nullptr;          // an inner node's, else none

    constexpr Tracking() = default;
    // A node that keeps count always has its other node: a tracked node its
    // return target, an inner node its outer node.
    constexpr Tracking(Kind k, const Node& to)
        : kind(k), return_target(k == Tracked ? &to : nullptr), outer(k == Inner ? &to : nullptr) {}
};

// A node has 2 to 5 options, keys "1" upward.
inline constexpr std::size_t min_options = 2;
inline constexpr std::size_t max_options = 5;

// Not constexpr on purpose: a node table that reaches one of these while the
// game is compiled stops the compiler with its name in the message.
void node_needs_two_to_five_options();
// A tracked node keeps one flag an option (tried_a to tried_d), an inner node
// one inner flag an option (inner_tried_a to inner_tried_c): a node of more
// options would report them all tried before the last one was.
void tracked_node_has_more_options_than_tried_flags();
void inner_node_has_more_options_than_inner_flags();
// Leaving an inner node whose every option has been tried goes to its outer
// node, or on to the outer node's return target: only a tracked node has one.
void inner_node_needs_a_tracked_outer_node();

// A node's actions, options[0] for key "1".
struct Options {
    std::array<Action, max_options> actions{};
    std::size_t count = 0;

    constexpr std::size_t size() const { return count; }
    constexpr Action operator[](std::size_t i) const { return actions[i]; }
};

// A node is constant data, built and checked while the game is compiled. An
// inner node reads its outer node's tracking there, so the outer node is a
// constexpr node defined above it:
//
//     constexpr Node outer = node<scene_outer, tracked(hub)>({...});
//     constexpr Node inner = node<scene_inner, inner_of(outer)>({...});
//
// A table that breaks one of the rules does not compile; for instance
//
//     node<scene_x, tracked(hub)>({a, b, c, d, e})  // five options, four flags
//     node<scene_y, inner_of(untracked_node)>({a, b})
//
// (tests/compile_fail holds such tables, which the tests try to compile).
struct Node {
    const char* name;  // the node is known by its scene routine's name
    SceneFn scene;
    Options options;
    Tracking tracking = {};
    // The re-entry point clears the tried flags before the scene (the
    // destination menu and the choice of year do this on every entry).
    bool clears_on_reentry = false;

    consteval Node(const char* name, SceneFn scene, std::initializer_list<Action> actions,
                   Tracking tracking = {}, bool clears_on_reentry = false)
        : name(name), scene(scene), tracking(tracking), clears_on_reentry(clears_on_reentry) {
        if (actions.size() < min_options || actions.size() > max_options)
            node_needs_two_to_five_options();
        const auto count = static_cast<int>(actions.size());
        if (tracking.kind == Tracking::Tracked && count > State::tried_flags)
            tracked_node_has_more_options_than_tried_flags();
        if (tracking.kind == Tracking::Inner) {
            if (count > State::inner_tried_flags) inner_node_has_more_options_than_inner_flags();
            if (tracking.outer->tracking.kind != Tracking::Tracked)
                inner_node_needs_a_tracked_outer_node();
        }
        for (const Action a : actions) options.actions[options.count++] = a;
    }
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
