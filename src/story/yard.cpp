#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak {

// ---- scenes (draft screens until the text is written) ----

void scene_creaking_door(Game& g) { draft_scene(g, "scene_creaking_door", true); }
void scene_grandma_gunner(Game& g) { draft_scene(g, "scene_grandma_gunner", false); }
void scene_burning_house(Game& g) { draft_scene(g, "scene_burning_house", true); }
void scene_microwave_booth(Game& g) { draft_scene(g, "scene_microwave_booth", false); }
void scene_into_booth(Game& g) { draft_scene(g, "scene_into_booth", false); }
void scene_apple_tree(Game& g) { draft_scene(g, "scene_apple_tree", true); }
void scene_going_home(Game& g) { draft_scene(g, "scene_going_home", false); }
void scene_poisoned_apples(Game& g) { draft_scene(g, "scene_poisoned_apples", false); }
void scene_apple_grenade(Game& g) { draft_scene(g, "scene_apple_grenade", false); }

// ---- the chapter's decision nodes ----

namespace nodes {

const Node creaking_door{"scene_creaking_door", scene_creaking_door,
                         {
                             [](Game& g) {
                                 scene_grandma_gunner(g);
                                 return fatal();
                             },
                             [](Game&) { return onward(burning_house); },
                             [](Game&) { return onward(old_man); },
                         }};

const Node burning_house{"scene_burning_house", scene_burning_house,
                         {
                             [](Game& g) {
                                 scene_microwave_booth(g);
                                 return fatal();
                             },
                             [](Game& g) {
                                 scene_into_booth(g);
                                 return onward(booth_notice);
                             },
                             [](Game& g) {
                                 clear_tried_flags(g);
                                 return onward(apple_tree);
                             },
                             [](Game& g) {
                                 scene_going_home(g);
                                 return fatal();
                             },
                         }};

const Node apple_tree{"scene_apple_tree", scene_apple_tree,
                      {
                          [](Game& g) {
                              scene_poisoned_apples(g);
                              return fatal();
                          },
                          [](Game& g) {
                              scene_apple_grenade(g);
                              return fatal();
                          },
                      },
                      {Tracking::Tracked, &burning_house}};

}  // namespace nodes

}  // namespace dormak
