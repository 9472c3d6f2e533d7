// One whole game on the simulated machine, from the title screen to the
// final scene: the road a player who does everything right walks.
#include <gtest/gtest.h>

#include <algorithm>

#include "sim/game_helpers.hpp"
#include "sim/invariants.hpp"
#include "sim/screen_checks.hpp"
#include "sim/walks.hpp"

namespace dormak {
namespace {

// Is `part` found in `whole` in this order (other names may stand between)?
bool in_order(const std::vector<std::string>& whole, const std::vector<std::string>& part) {
    auto it = whole.begin();
    for (const auto& name : part) {
        it = std::find(it, whole.end(), name);
        if (it == whole.end()) return false;
        ++it;
    }
    return true;
}

TEST(WholeGame, FromTheTitleScreenToThePresidency) {
    // C: a game with help. The street: shoot the stranger, accept the cat.
    // The courtyard: through the creaking door. Storm the burning house and
    // into the booth. Read the notice, start the time machine. The past, the
    // year 1977, "I know". Help the computer, ready, storm the villa, "yes".
    const sim::Played p = sim::play(std::string(sim::game_walks().front().keys));
    ASSERT_FALSE(p.ran_out) << "stopped at " << p.last_node();
    EXPECT_EQ(p.exit_code, 0);

    EXPECT_EQ(p.nodes(),
              (std::vector<std::string>{
                  "scene_street_choice", "scene_cat_alliance", "scene_creaking_door",
                  "scene_burning_house", "scene_booth_notice", "scene_time_machine",
                  "scene_destinations", "scene_history_year", "scene_year_1977",
                  "scene_1977_question", "scene_ready_for_action", "scene_villa_attack"}));

    const auto scenes = p.scenes();
    ASSERT_FALSE(scenes.empty());
    EXPECT_EQ(scenes.front(), "scene_rainy_street");
    EXPECT_TRUE(in_order(scenes, {"scene_rainy_street", "scene_street_choice", "scene_cat_alliance",
                                  "scene_creaking_door", "scene_burning_house",
                                  "scene_booth_notice", "scene_time_machine", "scene_destinations",
                                  "scene_history_year", "scene_year_1977"}));
    // From 1977 on, exactly these scenes and no other.
    EXPECT_EQ(
        sim::from_first(scenes, "scene_year_1977"),
        (std::vector<std::string>{"scene_year_1977", "scene_claims_to_know", "scene_1977_question",
                                  "scene_ready_for_action", "scene_all_right", "scene_villa_attack",
                                  "scene_attack_outcome", "scene_final"}));

    EXPECT_EQ(p.g->cat_status, 1);
    EXPECT_EQ(p.g->help_mode, 1);
    for (const auto& st : p.m->stops()) EXPECT_NE(st.why, Read::Help) << st.scene;

    // The last key is the final scene's footer, on red; then white on black.
    const sim::KeyStop& last = p.m->stops().back();
    EXPECT_EQ(last.scene, "scene_final");
    EXPECT_EQ(last.why, Read::Footer);
    EXPECT_EQ(last.screen.at(1, 1).bg, 4);
    EXPECT_EQ(last.screen.at(80, 25).bg, 4);
    EXPECT_TRUE(sim::ended(p));
    EXPECT_EQ(p.screen().scrolls(), 0);
}

// Every whole-game walk keeps the rules of every screen and ends where it
// says; the fuzzer starts from these walks, so they must stay whole games.
TEST(WholeGame, EveryWalkPlaysToItsEnd) {
    for (const auto& w : sim::game_walks()) {
        SCOPED_TRACE(w.name);
        sim::SimMachine m{std::string(w.keys)};
        m.auto_footers = true;
        sim::Invariants inv;
        inv.attach(m);
        Game g(m);
        int code = -1;
        try {
            code = run_game(g, play_story);
            inv.check_end(m, code);
        } catch (const sim::OutOfKeys&) {
            ADD_FAILURE() << "the keys ran out at " << m.current_scene();
        }
        EXPECT_EQ(code, 0);
        EXPECT_EQ(m.keys_left(), 0u);
        EXPECT_EQ(m.current_scene(), w.last_scene);
        EXPECT_EQ(inv.faults(), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace dormak
