#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak {

// ---- scenes (draft screens until the text is written) ----

void scene_destinations(Game& g) { draft_scene(g, "scene_destinations", true); }
void scene_present_to_present(Game& g) { draft_scene(g, "scene_present_to_present", true); }
void scene_deepest_past(Game& g) { draft_scene(g, "scene_deepest_past", true); }
void scene_lucky_again(Game& g) { draft_scene(g, "scene_lucky_again", false); }
void scene_luck_flew_off(Game& g) { draft_scene(g, "scene_luck_flew_off", false); }
void scene_no_need_to_guess(Game& g) { draft_scene(g, "scene_no_need_to_guess", false); }
void scene_big_bang(Game& g) { draft_scene(g, "scene_big_bang", false); }
void scene_back_in_present(Game& g) { draft_scene(g, "scene_back_in_present", true); }
void scene_wrong_guess(Game& g) { draft_scene(g, "scene_wrong_guess", false); }
void scene_wrong_guess_ha(Game& g) { draft_scene(g, "scene_wrong_guess_ha", false); }
void scene_wrong_guess_hahaha(Game& g) { draft_scene(g, "scene_wrong_guess_hahaha", false); }
void scene_starved_in_booth(Game& g) { draft_scene(g, "scene_starved_in_booth", false); }
void scene_sent_nowhere(Game& g) { draft_scene(g, "scene_sent_nowhere", false); }

// ---- the chapter's decision nodes ----

namespace nodes {

// The hub: its re-entry point clears the tried flags, and so does each option.
const Node destinations{"scene_destinations", scene_destinations,
                        {
                            [](Game& g) {
                                clear_tried_flags(g);
                                return onward(history_year);
                            },
                            [](Game& g) {
                                clear_tried_flags(g);
                                return onward(present_to_present);
                            },
                            [](Game& g) {
                                clear_tried_flags(g);
                                return onward(future_street);
                            },
                        },
                        {},
                        true};

const Node present_to_present{"scene_present_to_present", scene_present_to_present,
                              {
                                  [](Game& g) { return enter_inner(g, deepest_past); },
                                  [](Game& g) { return enter_inner(g, back_in_present); },
                                  [](Game& g) {
                                      scene_sent_nowhere(g);
                                      return fatal();
                                  },
                              },
                              {Tracking::Tracked, &destinations}};

const Node deepest_past{"scene_deepest_past", scene_deepest_past,
                        {
                            [](Game& g) {
                                scene_lucky_again(g);
                                scene_big_bang(g);
                                return fatal();
                            },
                            [](Game& g) {
                                scene_luck_flew_off(g);
                                scene_big_bang(g);
                                return fatal();
                            },
                            [](Game& g) {
                                scene_no_need_to_guess(g);
                                scene_big_bang(g);
                                return fatal();
                            },
                        },
                        {Tracking::Inner, &present_to_present}};

const Node back_in_present{"scene_back_in_present", scene_back_in_present,
                           {
                               [](Game& g) {
                                   scene_wrong_guess(g);
                                   scene_starved_in_booth(g);
                                   return fatal();
                               },
                               [](Game& g) {
                                   scene_wrong_guess_ha(g);
                                   scene_starved_in_booth(g);
                                   return fatal();
                               },
                               [](Game& g) {
                                   scene_wrong_guess_hahaha(g);
                                   scene_starved_in_booth(g);
                                   return fatal();
                               },
                           },
                           {Tracking::Inner, &present_to_present}};

}  // namespace nodes

}  // namespace dormak
