#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak {

// ---- scenes (draft screens until the text is written) ----

void scene_future_street(Game& g) { draft_scene(g, "scene_future_street", true); }
void scene_crushed_underfoot(Game& g) { draft_scene(g, "scene_crushed_underfoot", false); }
void scene_intelligence_test(Game& g) { draft_scene(g, "scene_intelligence_test", true); }
void scene_chased_away(Game& g) { draft_scene(g, "scene_chased_away", false); }
void scene_guillotine(Game& g) { draft_scene(g, "scene_guillotine", false); }
void scene_became_mouse(Game& g) { draft_scene(g, "scene_became_mouse", false); }

// ---- the chapter's decision nodes ----

namespace nodes {

const Node future_street{"scene_future_street", scene_future_street,
                         {
                             [](Game& g) {
                                 scene_crushed_underfoot(g);
                                 return fatal();
                             },
                             [](Game& g) { return enter_inner(g, intelligence_test); },
                             [](Game& g) {
                                 scene_became_mouse(g);
                                 return fatal();
                             },
                         },
                         {Tracking::Tracked, &destinations}};

const Node intelligence_test{"scene_intelligence_test", scene_intelligence_test,
                             {
                                 [](Game& g) {
                                     scene_chased_away(g);
                                     return fatal();
                                 },
                                 [](Game& g) {
                                     scene_guillotine(g);
                                     return fatal();
                                 },
                             },
                             {Tracking::Inner, &future_street}};

}  // namespace nodes

}  // namespace dormak
