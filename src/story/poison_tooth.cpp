#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak {

// ---- scenes (draft screens until the text is written) ----

void scene_poison_tooth(Game& g) { draft_scene(g, "scene_poison_tooth", true); }
void scene_old_man_fires(Game& g) { draft_scene(g, "scene_old_man_fires", false); }
void scene_shared_snack(Game& g) { draft_scene(g, "scene_shared_snack", false); }
void scene_swallowed_tooth(Game& g) { draft_scene(g, "scene_swallowed_tooth", false); }
void scene_waking_up(Game& g) { draft_scene(g, "scene_waking_up", false); }

// ---- the chapter's decision nodes ----

namespace nodes {

const Node poison_tooth{"scene_poison_tooth", scene_poison_tooth,
                        {
                            [](Game& g) {
                                scene_old_man_fires(g);
                                return fatal();
                            },
                            [](Game& g) {
                                scene_shared_snack(g);
                                return fatal();
                            },
                            [](Game& g) {
                                scene_swallowed_tooth(g);
                                return fatal();
                            },
                            [](Game& g) {
                                scene_waking_up(g);
                                return fatal();
                            },
                        },
                        {Tracking::Tracked, &old_man}};

}  // namespace nodes

}  // namespace dormak
