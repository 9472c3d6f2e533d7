#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak {

// ---- scenes (draft screens until the text is written) ----

void scene_old_man(Game& g) { draft_scene(g, "scene_old_man", true); }
void scene_neck_bite(Game& g) { draft_scene(g, "scene_neck_bite", false); }
void scene_cigarette_errand(Game& g) { draft_scene(g, "scene_cigarette_errand", true); }
void scene_closed_shop(Game& g) { draft_scene(g, "scene_closed_shop", false); }
void scene_shrapnel(Game& g) { draft_scene(g, "scene_shrapnel", true); }
void scene_sticker_razor(Game& g) { draft_scene(g, "scene_sticker_razor", false); }
void scene_flushed_bomb(Game& g) { draft_scene(g, "scene_flushed_bomb", false); }
void scene_shrapnel_graze(Game& g) { draft_scene(g, "scene_shrapnel_graze", false); }
void scene_infected_shrapnel(Game& g) { draft_scene(g, "scene_infected_shrapnel", false); }
void scene_finger_shrapnel(Game& g) { draft_scene(g, "scene_finger_shrapnel", false); }

// ---- the chapter's decision nodes ----

namespace nodes {

const Node old_man{"scene_old_man", scene_old_man,
                   {
                       [](Game& g) {
                           scene_neck_bite(g);
                           return fatal();
                       },
                       [](Game&) { return onward(cigarette_errand); },
                       [](Game& g) {
                           scene_closed_shop(g);
                           return fatal();
                       },
                       [](Game&) { return onward(shrapnel); },
                       [](Game& g) {
                           clear_tried_flags(g);
                           return onward(poison_tooth);
                       },
                   }};

const Node cigarette_errand{"scene_cigarette_errand", scene_cigarette_errand,
                            {
                                [](Game& g) {
                                    scene_sticker_razor(g);
                                    return fatal();
                                },
                                [](Game& g) {
                                    scene_flushed_bomb(g);
                                    return onward(booth_notice);
                                },
                            }};

const Node shrapnel{"scene_shrapnel", scene_shrapnel,
                    {
                        [](Game& g) {
                            scene_shrapnel_graze(g);
                            return onward(booth_notice);
                        },
                        [](Game& g) {
                            scene_infected_shrapnel(g);
                            return fatal();
                        },
                        [](Game& g) {
                            scene_finger_shrapnel(g);
                            return fatal();
                        },
                    }};

}  // namespace nodes

}  // namespace dormak
