// The story graph: every decision node, chapter by chapter, and where the
// story starts.
#pragma once

#include <span>

#include "shell/engine.hpp"

namespace dormak {

namespace nodes {
// The street
extern const Node street_choice, cat_alliance, hurt_leg, cat_fed, flamethrower;
// The yard and the burning house
extern const Node creaking_door, burning_house, apple_tree;
// The old man
extern const Node old_man, cigarette_errand, shrapnel;
// The poisoned tooth
extern const Node poison_tooth;
// The time machine
extern const Node booth_notice, time_machine, coward;
// The destination menu and the present
extern const Node destinations, present_to_present, deepest_past, back_in_present;
// The future
extern const Node future_street, intelligence_test;
// History
extern const Node history_year, swamp, year_1977, lunch_riddle, birth_riddle;
// The road to the ending
extern const Node question_1977, ready_for_action, villa_attack;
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
