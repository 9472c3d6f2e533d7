#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak {

// ---- scenes (draft screens until the text is written) ----

void scene_rainy_street(Game& g) { draft_scene(g, "scene_rainy_street", false); }
void scene_street_choice(Game& g) { draft_scene(g, "scene_street_choice", true); }
void scene_cat_alliance(Game& g) { draft_scene(g, "scene_cat_alliance", true); }
void scene_new_friend(Game& g) { draft_scene(g, "scene_new_friend", false); }
void scene_cat_offended(Game& g) { draft_scene(g, "scene_cat_offended", false); }
void scene_cat_shot(Game& g) { draft_scene(g, "scene_cat_shot", false); }
void scene_enter_yard(Game& g) { draft_scene(g, "scene_enter_yard", false); }
void scene_hurt_leg(Game& g) { draft_scene(g, "scene_hurt_leg", true); }
void scene_leg_bandaged(Game& g) { draft_scene(g, "scene_leg_bandaged", false); }
void scene_lorry(Game& g) { draft_scene(g, "scene_lorry", false); }
void scene_leg_ignored(Game& g) { draft_scene(g, "scene_leg_ignored", false); }
void scene_yard_listen(Game& g) { draft_scene(g, "scene_yard_listen", false); }
void scene_flee(Game& g) { draft_scene(g, "scene_flee", false); }
void scene_cat_fed(Game& g) { draft_scene(g, "scene_cat_fed", true); }
void scene_frozen(Game& g) { draft_scene(g, "scene_frozen", false); }
void scene_eaten(Game& g) { draft_scene(g, "scene_eaten", false); }
void scene_flamethrower(Game& g) { draft_scene(g, "scene_flamethrower", true); }
void scene_polite_gangster(Game& g) { draft_scene(g, "scene_polite_gangster", false); }
void scene_laser_duel(Game& g) { draft_scene(g, "scene_laser_duel", false); }
void scene_spat_on(Game& g) { draft_scene(g, "scene_spat_on", false); }

// ---- the chapter's decision nodes ----

namespace nodes {

const Node street_choice{"scene_street_choice", scene_street_choice,
                         {
                             [](Game&) { return onward(cat_alliance); },
                             [](Game&) { return onward(hurt_leg); },
                             [](Game& g) {
                                 scene_flee(g);
                                 return fatal();
                             },
                             [](Game& g) {
                                 clear_tried_flags(g);
                                 return onward(cat_fed);
                             },
                             [](Game& g) {
                                 clear_tried_flags(g);
                                 return onward(flamethrower);
                             },
                         }};

// The shot stranger's screen begins this node, so a wrong key shows it again.
const Node cat_alliance{"scene_cat_alliance", scene_cat_alliance,
                        {
                            [](Game& g) {
                                scene_new_friend(g);
                                scene_enter_yard(g);
                                return onward(creaking_door);
                            },
                            [](Game& g) {
                                scene_cat_offended(g);
                                g.cat_status = 2;
                                scene_enter_yard(g);
                                return onward(creaking_door);
                            },
                            [](Game& g) {
                                scene_cat_shot(g);
                                g.cat_status = 3;
                                scene_enter_yard(g);
                                return onward(creaking_door);
                            },
                        }};

const Node hurt_leg{"scene_hurt_leg", scene_hurt_leg,
                    {
                        [](Game& g) {
                            scene_leg_bandaged(g);
                            scene_yard_listen(g);
                            return onward(creaking_door);
                        },
                        [](Game& g) {
                            scene_lorry(g);
                            return fatal();
                        },
                        [](Game& g) {
                            scene_leg_ignored(g);
                            scene_yard_listen(g);
                            return onward(creaking_door);
                        },
                    }};

const Node cat_fed{"scene_cat_fed", scene_cat_fed,
                   {
                       [](Game& g) {
                           scene_frozen(g);
                           return fatal();
                       },
                       [](Game& g) {
                           scene_eaten(g);
                           return fatal();
                       },
                   },
                   {Tracking::Tracked, &street_choice}};

const Node flamethrower{"scene_flamethrower", scene_flamethrower,
                        {
                            [](Game& g) {
                                scene_polite_gangster(g);
                                return fatal();
                            },
                            [](Game& g) {
                                scene_laser_duel(g);
                                return fatal();
                            },
                            [](Game& g) {
                                scene_spat_on(g);
                                return fatal();
                            },
                        },
                        {Tracking::Tracked, &street_choice}};

}  // namespace nodes

}  // namespace dormak
