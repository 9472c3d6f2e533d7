/*
 * Exposes the node list and the scene registry as read-only spans, and starts the story: the
 * opening scene first, then the graph from street_choice.
 */
#include "story/story.hpp"

#include "story/scenes.hpp"

namespace dormak {

std::span<const Node* const> all_nodes() {
#define DORMAK_NODE_ENTRY(node, scene) &nodes::node,
    static const Node* const list[] = {DORMAK_ALL_NODES(DORMAK_NODE_ENTRY)};
#undef DORMAK_NODE_ENTRY
    return list;
}

std::span<const SceneEntry> all_scenes() {
    return scene_registry;
}

void play_story(Game& g) {
    scene_rainy_street(g);
    run_story(g, nodes::street_choice);
}

}  // namespace dormak
