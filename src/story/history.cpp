#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak {

// ---- scenes (draft screens until the text is written) ----

void scene_history_year(Game& g) { draft_scene(g, "scene_history_year", true); }
void scene_year_zero(Game& g) { draft_scene(g, "scene_year_zero", false); }
void scene_swamp(Game& g) { draft_scene(g, "scene_swamp", true); }
void scene_stegosaurus(Game& g) { draft_scene(g, "scene_stegosaurus", false); }
void scene_drowned_in_swamp(Game& g) { draft_scene(g, "scene_drowned_in_swamp", false); }
void scene_year_1977(Game& g) { draft_scene(g, "scene_year_1977", true); }
void scene_trick_question(Game& g) { draft_scene(g, "scene_trick_question", false); }
void scene_lunch_riddle(Game& g) { draft_scene(g, "scene_lunch_riddle", true); }
void scene_birth_riddle(Game& g) { draft_scene(g, "scene_birth_riddle", true); }
void scene_birth_guessed(Game& g) { draft_scene(g, "scene_birth_guessed", false); }
void scene_birth_dont_know(Game& g) { draft_scene(g, "scene_birth_dont_know", false); }
void scene_lunch_lost(Game& g) { draft_scene(g, "scene_lunch_lost", false); }

// ---- the chapter's decision nodes ----

namespace nodes {

// Every entry clears the tried flags, so none of its own fatal answers counts.
const Node history_year{"scene_history_year", scene_history_year,
                        {
                            [](Game& g) {
                                scene_year_zero(g);
                                return fatal();
                            },
                            [](Game&) { return onward(swamp); },
                            [](Game&) { return onward(year_1977); },
                            [](Game& g) {
                                scene_trick_question(g);
                                return fatal();
                            },
                            [](Game& g) {
                                clear_tried_flags(g);
                                return onward(lunch_riddle);
                            },
                        },
                        {},
                        true};

const Node swamp{"scene_swamp", scene_swamp,
                 {
                     [](Game& g) {
                         scene_stegosaurus(g);
                         return fatal();
                     },
                     [](Game& g) {
                         scene_drowned_in_swamp(g);
                         return fatal();
                     },
                 },
                 {Tracking::Tracked, &history_year}};

const Node year_1977{"scene_year_1977", scene_year_1977,
                     {
                         [](Game& g) {
                             scene_claims_to_know(g);
                             return onward(question_1977);
                         },
                         [](Game& g) {
                             scene_admits_ignorance(g);
                             return onward(question_1977);
                         },
                     }};

// Answer 1 counts as tried at once: the whole road of the second riddle is a
// dead end.
const Node lunch_riddle{"scene_lunch_riddle", scene_lunch_riddle,
                        {
                            [](Game& g) { return enter_inner(g, birth_riddle); },
                            [](Game& g) {
                                scene_lunch_lost(g);
                                return fatal();
                            },
                        },
                        {Tracking::Tracked, &history_year}};

const Node birth_riddle{"scene_birth_riddle", scene_birth_riddle,
                        {
                            [](Game& g) {
                                scene_birth_guessed(g);
                                return fatal();
                            },
                            [](Game& g) {
                                scene_birth_dont_know(g);
                                return fatal();
                            },
                        },
                        {Tracking::Inner, &lunch_riddle}};

}  // namespace nodes

}  // namespace dormak
