// The story graph: every decision node, chapter by chapter, and where the
// story starts.
#pragma once

#include <span>

#include "shell/engine.hpp"

// Every decision node of the story, chapter by chapter in story order: the
// node and its scene routine. The node tables are built from this list, and a
// table whose scene routine is not in it does not compile.
#define DORMAK_ALL_NODES(X)                         \
    /* The street */                                \
    X(street_choice, scene_street_choice)           \
    X(cat_alliance, scene_cat_alliance)             \
    X(hurt_leg, scene_hurt_leg)                     \
    X(cat_fed, scene_cat_fed)                       \
    X(flamethrower, scene_flamethrower)             \
    /* The yard and the burning house */            \
    X(creaking_door, scene_creaking_door)           \
    X(burning_house, scene_burning_house)           \
    X(apple_tree, scene_apple_tree)                 \
    /* The old man */                               \
    X(old_man, scene_old_man)                       \
    X(cigarette_errand, scene_cigarette_errand)     \
    X(shrapnel, scene_shrapnel)                     \
    /* The poisoned tooth */                        \
    X(poison_tooth, scene_poison_tooth)             \
    /* The time machine */                          \
    X(booth_notice, scene_booth_notice)             \
    X(time_machine, scene_time_machine)             \
    X(coward, scene_coward)                         \
    /* The destination menu and the present */      \
    X(destinations, scene_destinations)             \
    X(present_to_present, scene_present_to_present) \
    X(deepest_past, scene_deepest_past)             \
    X(back_in_present, scene_back_in_present)       \
    /* The future */                                \
    X(future_street, scene_future_street)           \
    X(intelligence_test, scene_intelligence_test)   \
    /* History */                                   \
    X(history_year, scene_history_year)             \
    X(swamp, scene_swamp)                           \
    X(year_1977, scene_year_1977)                   \
    X(lunch_riddle, scene_lunch_riddle)             \
    X(birth_riddle, scene_birth_riddle)             \
    /* The road to the ending */                    \
    X(question_1977, scene_1977_question)           \
    X(ready_for_action, scene_ready_for_action)     \
    X(villa_attack, scene_villa_attack)

namespace dormak {

namespace nodes {
#define DORMAK_DECLARE_NODE(node, scene) extern const Node node;
DORMAK_ALL_NODES(DORMAK_DECLARE_NODE)
#undef DORMAK_DECLARE_NODE
}  // namespace nodes

// Every node of the story, in story order.
std::span<const Node* const> all_nodes();

struct SceneEntry {
    const char* name;
    void (*routine)(Game&);
};
// Every scene routine of the story.
std::span<const SceneEntry> all_scenes();

// The story from its opening narration to an end of the program.
[[noreturn]] void play_story(Game& g);

}  // namespace dormak
