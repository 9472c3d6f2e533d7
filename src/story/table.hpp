// The building blocks of a chapter's node tables. A node reads one line per
// option: the reaction scenes it shows, then where the story goes.
//
//     constexpr Node cat_fed = node<scene_cat_fed, tracked(street_choice)>({
//         show<scene_frozen>::then_fatal,  // key "1"
//         show<scene_eaten>::then_fatal,   // key "2"
//     });
//
// The tables are built while the game is compiled: a node with fewer than two
// or more than five options, a tracked node of more than four or an inner node
// of more than three (one tried flag an option), an inner node whose outer
// node is not tracked or not defined above it, or a node whose scene routine
// is not in the node list (story.hpp), is a compile error.
#pragma once

#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak::table {

// An action that shows its reaction scenes in order, then ends in one outcome.
template <SceneFn... Scenes>
struct show {
    template <const Node& Next>
    static Outcome then(Game& g) {
        (Scenes(g), ...);
        return onward(Next);
    }
    static Outcome then_fatal(Game& g) {
        (Scenes(g), ...);
        return fatal();
    }
    static Outcome then_fatal_without_help(Game& g) {
        (Scenes(g), ...);
        return fatal_without_help();
    }
    static Outcome then_ending(Game& g) {
        (Scenes(g), ...);
        return ending();
    }
};

// Straight on to a node whose scene begins with the reaction to the option.
template <const Node& Next>
Outcome go(Game&) {
    return onward(Next);
}

// On to a tracked node, its tried flags cleared on the way in.
template <const Node& Next>
Outcome clear_then(Game& g) {
    clear_tried_flags(g);
    return onward(Next);
}

// Into an inner node: the option counts as tried here, the inner flags start
// cleared.
template <const Node& Inner>
Outcome into(Game& g) {
    return enter_inner(g, Inner);
}

// Help mode's bookkeeping at a node.
consteval Tracking tracked(const Node& return_target) {
    return Tracking(Tracking::Tracked, return_target);
}
consteval Tracking inner_of(const Node& outer) {
    return Tracking(Tracking::Inner, outer);
}

// Whether a routine is the scene of a node in the node list.
consteval bool is_node_scene(SceneFn scene) {
#define DORMAK_IS_NODE_SCENE(node, routine) || scene == &routine
    return false DORMAK_ALL_NODES(DORMAK_IS_NODE_SCENE);
#undef DORMAK_IS_NODE_SCENE
}

// The name of a node whose scene routine is `Scene`, which is its scene
// routine's as the scene registry spells it; a routine that is not in the
// node list is a compile error.
template <SceneFn Scene>
consteval const char* node_name() {
    static_assert(is_node_scene(Scene), "every node's scene routine is in the node list");
    return scene_name(Scene);
}

// A node of the story: its scene routine, help mode's bookkeeping, and its
// options in key order.
template <SceneFn Scene, Tracking Bookkeeping = Tracking{}>
consteval Node node(std::initializer_list<Action> options) {
    return Node(node_name<Scene>(), Scene, options, Bookkeeping);
}

// A hub node: every entry, a wrong key's return included, clears the tried flags.
template <SceneFn Scene>
consteval Node hub(std::initializer_list<Action> options) {
    return Node(node_name<Scene>(), Scene, options, {}, true);
}

}  // namespace dormak::table
