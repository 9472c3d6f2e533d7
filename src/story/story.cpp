#include "story/story.hpp"

#include "story/scenes.hpp"

namespace dormak {

std::span<const Node* const> all_nodes() {
    using namespace nodes;
    static const Node* const list[] = {&street_choice,
                                       &cat_alliance,
                                       &hurt_leg,
                                       &cat_fed,
                                       &flamethrower,
                                       &creaking_door,
                                       &burning_house,
                                       &apple_tree,
                                       &old_man,
                                       &cigarette_errand,
                                       &shrapnel,
                                       &poison_tooth,
                                       &booth_notice,
                                       &time_machine,
                                       &coward,
                                       &destinations,
                                       &present_to_present,
                                       &deepest_past,
                                       &back_in_present,
                                       &future_street,
                                       &intelligence_test,
                                       &history_year,
                                       &swamp,
                                       &year_1977,
                                       &lunch_riddle,
                                       &birth_riddle,
                                       &question_1977,
                                       &ready_for_action,
                                       &villa_attack};
    return list;
}

std::span<const SceneEntry> all_scenes() {
#define DORMAK_SCENE_ENTRY(name) SceneEntry{#name, &name},
    static const SceneEntry list[] = {DORMAK_ALL_SCENES(DORMAK_SCENE_ENTRY)};
#undef DORMAK_SCENE_ENTRY
    return list;
}

void play_story(Game& g) {
    scene_rainy_street(g);
    run_story(g, nodes::street_choice);
}

}  // namespace dormak
