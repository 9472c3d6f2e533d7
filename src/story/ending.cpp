#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak {

// ---- scenes (draft screens until the text is written) ----

void scene_claims_to_know(Game& g) { draft_scene(g, "scene_claims_to_know", false); }
void scene_admits_ignorance(Game& g) { draft_scene(g, "scene_admits_ignorance", false); }
void scene_1977_question(Game& g) { draft_scene(g, "scene_1977_question", true); }
void scene_ready_for_action(Game& g) { draft_scene(g, "scene_ready_for_action", true); }
void scene_last_word(Game& g) { draft_scene(g, "scene_last_word", false); }
void scene_asks_why(Game& g) { draft_scene(g, "scene_asks_why", false); }
void scene_all_right(Game& g) { draft_scene(g, "scene_all_right", false); }
void scene_never_mind(Game& g) { draft_scene(g, "scene_never_mind", false); }
void scene_villa_attack(Game& g) { draft_scene(g, "scene_villa_attack", true); }
void scene_attack_outcome(Game& g) { draft_scene(g, "scene_attack_outcome", false); }
void scene_won_anyway(Game& g) { draft_scene(g, "scene_won_anyway", false); }
void scene_final(Game& g) { draft_scene(g, "scene_final", false); }

// ---- the chapter's decision nodes ----

namespace nodes {

const Node question_1977{"scene_1977_question", scene_1977_question,
                         {
                             [](Game&) { return onward(ready_for_action); },
                             // The refusal ends the game even in a game with help.
                             [](Game& g) {
                                 scene_last_word(g);
                                 return fatal_without_help();
                             },
                             [](Game& g) {
                                 scene_asks_why(g);
                                 return fatal();
                             },
                         }};

const Node ready_for_action{"scene_ready_for_action", scene_ready_for_action,
                            {
                                [](Game& g) {
                                    scene_all_right(g);
                                    return onward(villa_attack);
                                },
                                [](Game& g) {
                                    scene_never_mind(g);
                                    return onward(villa_attack);
                                },
                            }};

// Whether the attack ends in triumph depends on what the hero did to the cat.
const Node villa_attack{"scene_villa_attack", scene_villa_attack,
                        {
                            [](Game& g) {
                                scene_attack_outcome(g);
                                if (g.cat_status != 2 && g.cat_status != 3) scene_final(g);
                                return ending();
                            },
                            [](Game& g) {
                                scene_won_anyway(g);
                                scene_final(g);
                                return ending();
                            },
                        }};

}  // namespace nodes

}  // namespace dormak
