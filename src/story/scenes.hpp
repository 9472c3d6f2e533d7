// Every scene routine of the story, chapter by chapter. A scene routine only
// draws: it clears the screen, writes its text, plays its effect and ends with
// the page footer or, on a decision node's last screen, the option prompt.
#pragma once

#include "shell/game.hpp"
#include "story/story.hpp"

// X-macro lists, one per chapter, so that the tests can reach every routine:
// one scene a line, each line ending in a backslash, down to the list's
// closing comment, so a scene added or removed is a change of one line.
// clang-format off
#define DORMAK_STREET_SCENES(X) \
    X(scene_rainy_street) \
    X(scene_street_choice) \
    X(scene_cat_alliance) \
    X(scene_new_friend) \
    X(scene_cat_offended) \
    X(scene_cat_shot) \
    X(scene_enter_yard) \
    X(scene_hurt_leg) \
    X(scene_leg_bandaged) \
    X(scene_lorry) \
    X(scene_leg_ignored) \
    X(scene_yard_listen) \
    X(scene_flee) \
    X(scene_cat_fed) \
    X(scene_frozen) \
    X(scene_eaten) \
    X(scene_flamethrower) \
    X(scene_polite_gangster) \
    X(scene_laser_duel) \
    X(scene_spat_on) \
    /* end of the street */

#define DORMAK_YARD_SCENES(X) \
    X(scene_creaking_door) \
    X(scene_grandma_gunner) \
    X(scene_burning_house) \
    X(scene_microwave_booth) \
    X(scene_into_booth) \
    X(scene_apple_tree) \
    X(scene_going_home) \
    X(scene_poisoned_apples) \
    X(scene_apple_grenade) \
    /* end of the yard */

#define DORMAK_OLD_MAN_SCENES(X) \
    X(scene_old_man) \
    X(scene_neck_bite) \
    X(scene_cigarette_errand) \
    X(scene_closed_shop) \
    X(scene_shrapnel) \
    X(scene_sticker_razor) \
    X(scene_flushed_bomb) \
    X(scene_shrapnel_graze) \
    X(scene_infected_shrapnel) \
    X(scene_finger_shrapnel) \
    /* end of the old man */

#define DORMAK_TOOTH_SCENES(X) \
    X(scene_poison_tooth) \
    X(scene_old_man_fires) \
    X(scene_shared_snack) \
    X(scene_swallowed_tooth) \
    X(scene_waking_up) \
    /* end of the poisoned tooth */

#define DORMAK_TIME_MACHINE_SCENES(X) \
    X(scene_booth_notice) \
    X(scene_notice_read) \
    X(scene_notice_refused) \
    X(scene_notice_read_aloud) \
    X(scene_time_machine) \
    X(scene_proper_guy) \
    X(scene_coward) \
    X(scene_forgiven) \
    X(scene_unplugged) \
    X(scene_execution) \
    /* end of the time machine */

#define DORMAK_PRESENT_SCENES(X) \
    X(scene_destinations) \
    X(scene_present_to_present) \
    X(scene_deepest_past) \
    X(scene_lucky_again) \
    X(scene_luck_flew_off) \
    X(scene_no_need_to_guess) \
    X(scene_big_bang) \
    X(scene_back_in_present) \
    X(scene_wrong_guess) \
    X(scene_wrong_guess_ha) \
    X(scene_wrong_guess_hahaha) \
    X(scene_starved_in_booth) \
    X(scene_sent_nowhere) \
    /* end of the present */

#define DORMAK_FUTURE_SCENES(X) \
    X(scene_future_street) \
    X(scene_crushed_underfoot) \
    X(scene_intelligence_test) \
    X(scene_chased_away) \
    X(scene_guillotine) \
    X(scene_became_mouse) \
    /* end of the future */

#define DORMAK_HISTORY_SCENES(X) \
    X(scene_history_year) \
    X(scene_year_zero) \
    X(scene_swamp) \
    X(scene_stegosaurus) \
    X(scene_drowned_in_swamp) \
    X(scene_year_1977) \
    X(scene_trick_question) \
    X(scene_lunch_riddle) \
    X(scene_birth_riddle) \
    X(scene_birth_guessed) \
    X(scene_birth_dont_know) \
    X(scene_lunch_lost) \
    /* end of history */

#define DORMAK_ENDING_SCENES(X) \
    X(scene_claims_to_know) \
    X(scene_admits_ignorance) \
    X(scene_1977_question) \
    X(scene_ready_for_action) \
    X(scene_last_word) \
    X(scene_asks_why) \
    X(scene_all_right) \
    X(scene_never_mind) \
    X(scene_villa_attack) \
    X(scene_attack_outcome) \
    X(scene_won_anyway) \
    X(scene_final) \
    /* end of the ending */

#define DORMAK_ALL_SCENES(X) \
    DORMAK_STREET_SCENES(X) \
    DORMAK_YARD_SCENES(X) \
    DORMAK_OLD_MAN_SCENES(X) \
    DORMAK_TOOTH_SCENES(X) \
    DORMAK_TIME_MACHINE_SCENES(X) \
    DORMAK_PRESENT_SCENES(X) \
    DORMAK_FUTURE_SCENES(X) \
    DORMAK_HISTORY_SCENES(X) \
    DORMAK_ENDING_SCENES(X) \
    /* end of every chapter */
// clang-format on

namespace dormak {

#define DORMAK_DECLARE_SCENE(name) void name(Game& g);
DORMAK_ALL_SCENES(DORMAK_DECLARE_SCENE)
#undef DORMAK_DECLARE_SCENE

// The scene registry: every routine with its name.
#define DORMAK_SCENE_ENTRY(name) SceneEntry{#name, &name},
inline constexpr SceneEntry scene_registry[] = {DORMAK_ALL_SCENES(DORMAK_SCENE_ENTRY)};
#undef DORMAK_SCENE_ENTRY

// The registry's name of a scene routine ("scene_..."), or nullptr for a
// routine that is not in it. The node tables name their nodes with it while
// the game is compiled; the tests name the scenes they run.
constexpr const char* scene_name(void (*routine)(Game&)) {
    for (const SceneEntry& e : scene_registry)
        if (e.routine == routine) return e.name;
    return nullptr;
}

// Every scene routine begins with this, so the machine knows which scene is
// on the screen (the tests check that each one can be reached).
inline void begin_scene(Game& g, const char* name) {
    g.con.note(Note::Scene, name);
}

}  // namespace dormak
