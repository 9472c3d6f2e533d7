// Every decision node of the story in one table: the reaction scenes each
// option shows and what it leads to, how help mode keeps count there, and
// where trying every option sends the player. The table is checked against
// the node definitions and, option by option, in a game with help and in an
// ordinary one, against the engine running the story from that node; a wrong
// key at every node too.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "sim/game_helpers.hpp"
#include "sim/screen_checks.hpp"

namespace dormak {
namespace {

using namespace nodes;
using K = Tracking::Kind;

// What one option leads to, and the reaction scenes it shows on the way, in
// order: F a fatal option (in a game with help the help screen, then back at
// the node on A; in an ordinary game the end), O onward to another node, E
// the game ends at once, with help or without.
struct Opt {
    char outcome;
    std::vector<SceneFn> reactions = {};
};
template <typename... Scenes>
Opt F(Scenes... s) {
    return {'F', {s...}};
}
template <typename... Scenes>
Opt O(Scenes... s) {
    return {'O', {s...}};
}
template <typename... Scenes>
Opt E(Scenes... s) {
    return {'E', {s...}};
}

struct NodeRow {
    const Node* node;
    std::vector<Opt> options;  // from "1" on
    K tracking = K::Untracked;
    const Node* to = nullptr;  // a tracked node's return target, an inner node's outer node
    bool clears_on_reentry = false;
    // Tracked and inner nodes: the keys that try every option once, one
    // string a try, from `start` (the node itself, or an inner node's outer
    // node), each help screen answered A.
    const Node* start = nullptr;
    std::vector<std::string> tries = {};
    const Node* lands = nullptr;  // where the last try sends the player
};

const NodeRow table[] = {
    // The street
    {&street_choice, {O(), O(), F(scene_flee), O(), O()}},
    {&cat_alliance,
     {O(scene_new_friend, scene_enter_yard), O(scene_cat_offended, scene_enter_yard),
      O(scene_cat_shot, scene_enter_yard)}},
    {&hurt_leg,
     {O(scene_leg_bandaged, scene_yard_listen), F(scene_lorry),
      O(scene_leg_ignored, scene_yard_listen)}},
    {&cat_fed,
     {F(scene_frozen), F(scene_eaten)},
     K::Tracked,
     &street_choice,
     false,
     &cat_fed,
     {"1A", "2A"},
     &street_choice},
    {&flamethrower,
     {F(scene_polite_gangster), F(scene_laser_duel), F(scene_spat_on)},
     K::Tracked,
     &street_choice,
     false,
     &flamethrower,
     {"1A", "2A", "3A"},
     &street_choice},
    // The yard and the burning house
    {&creaking_door, {F(scene_grandma_gunner), O(), O()}},
    {&burning_house, {F(scene_microwave_booth), O(scene_into_booth), O(), F(scene_going_home)}},
    {&apple_tree,
     {F(scene_poisoned_apples), F(scene_apple_grenade)},
     K::Tracked,
     &burning_house,
     false,
     &apple_tree,
     {"1A", "2A"},
     &burning_house},
    // The old man and his tooth
    {&old_man, {F(scene_neck_bite), O(), F(scene_closed_shop), O(), O()}},
    {&cigarette_errand, {F(scene_sticker_razor), O(scene_flushed_bomb)}},
    {&shrapnel, {O(scene_shrapnel_graze), F(scene_infected_shrapnel), F(scene_finger_shrapnel)}},
    {&poison_tooth,
     {F(scene_old_man_fires), F(scene_shared_snack), F(scene_swallowed_tooth), F(scene_waking_up)},
     K::Tracked,
     &old_man,
     false,
     &poison_tooth,
     {"1A", "2A", "3A", "4A"},
     &old_man},
    // The time machine
    {&booth_notice, {O(scene_notice_read), F(scene_notice_refused), O(scene_notice_read_aloud)}},
    {&time_machine, {O(scene_proper_guy), O()}},
    {&coward, {O(scene_forgiven), F(scene_unplugged), F(scene_execution)}},
    // The destination menu and the present
    {&destinations, {O(), O(), O()}, K::Untracked, nullptr, true},
    {&present_to_present,
     {O(), O(), F(scene_sent_nowhere)},
     K::Tracked,
     &destinations,
     false,
     &present_to_present,
     {"11A2A3A", "21A2A3A", "3A"},
     &destinations},
    {&deepest_past,
     {F(scene_lucky_again, scene_big_bang), F(scene_luck_flew_off, scene_big_bang),
      F(scene_no_need_to_guess, scene_big_bang)},
     K::Inner,
     &present_to_present,
     false,
     &present_to_present,
     {"11A", "2A", "3A"},
     &present_to_present},
    {&back_in_present,
     {F(scene_wrong_guess, scene_starved_in_booth), F(scene_wrong_guess_ha, scene_starved_in_booth),
      F(scene_wrong_guess_hahaha, scene_starved_in_booth)},
     K::Inner,
     &present_to_present,
     false,
     &present_to_present,
     {"21A", "2A", "3A"},
     &present_to_present},
    // The future
    {&future_street,
     {F(scene_crushed_underfoot), O(), F(scene_became_mouse)},
     K::Tracked,
     &destinations,
     false,
     &future_street,
     {"1A", "21A2A", "3A"},
     &destinations},
    {&intelligence_test,
     {F(scene_chased_away), F(scene_guillotine)},
     K::Inner,
     &future_street,
     false,
     &future_street,
     {"21A", "2A"},
     &future_street},
    // History
    {&history_year,
     {F(scene_year_zero), O(), O(), F(scene_trick_question), O()},
     K::Untracked,
     nullptr,
     true},
    {&swamp,
     {F(scene_stegosaurus), F(scene_drowned_in_swamp)},
     K::Tracked,
     &history_year,
     false,
     &swamp,
     {"1A", "2A"},
     &history_year},
    {&year_1977, {O(scene_claims_to_know), O(scene_admits_ignorance)}},
    {&lunch_riddle,
     {O(), F(scene_lunch_lost)},
     K::Tracked,
     &history_year,
     false,
     &lunch_riddle,
     {"11A2A", "2A"},
     &history_year},
    {&birth_riddle,
     {F(scene_birth_guessed), F(scene_birth_dont_know)},
     K::Inner,
     &lunch_riddle,
     false,
     &lunch_riddle,
     {"11A", "2A"},
     &lunch_riddle},
    // The road to the ending
    {&question_1977, {O(), E(scene_last_word), F(scene_asks_why)}},
    {&ready_for_action, {O(scene_all_right), O(scene_never_mind)}},
    {&villa_attack, {E(scene_attack_outcome, scene_final), E(scene_won_anyway, scene_final)}},
};

TEST(NodeTable, ListsEveryNodeAsItIsDefined) {
    std::map<const Node*, const NodeRow*> rows;
    for (const auto& r : table) EXPECT_TRUE(rows.emplace(r.node, &r).second) << r.node->name;
    for (const Node* n : all_nodes()) {
        SCOPED_TRACE(n->name);
        ASSERT_EQ(rows.count(n), 1u) << "not in the table";
        const NodeRow& r = *rows[n];
        EXPECT_EQ(r.options.size(), n->options.size());
        EXPECT_EQ(n->tracking.kind, r.tracking);
        EXPECT_EQ(n->tracking.return_target, r.tracking == K::Tracked ? r.to : nullptr);
        EXPECT_EQ(n->tracking.outer, r.tracking == K::Inner ? r.to : nullptr);
        EXPECT_EQ(n->clears_on_reentry, r.clears_on_reentry);
    }
    EXPECT_EQ(rows.size(), all_nodes().size());
}

std::vector<std::string> names(const std::vector<SceneFn>& scenes) {
    std::vector<std::string> out;
    for (const SceneFn s : scenes) out.push_back(scene_name(s));
    return out;
}

// Every option in a game with help and in an ordinary one: the node's scene,
// the option's reaction scenes in order, then where the table says. In an
// ordinary game a fatal option ends the game after the reaction's last
// footer; with help it shows the help screen, and A brings the player back.
TEST(NodeTable, EveryOptionShowsItsReactionsAndLeadsWhereTheTableSays) {
    for (const auto& r : table) {
        for (std::size_t i = 0; i < r.options.size(); ++i) {
            const Opt& o = r.options[i];
            for (const int help : {1, 0}) {
                SCOPED_TRACE(std::string(r.node->name) + " option " + std::to_string(i + 1) +
                             (help ? ", with help" : ", ordinary game"));
                const std::string key(1, char('1' + i));
                // A help screen is answered A; any other key would be a wrong
                // key at the next node.
                const bool asks = o.outcome == 'F' && help;
                const sim::Played p = sim::play_from(*r.node, asks ? key + "A" : key, help);
                std::vector<std::string> want = names(o.reactions);
                want.insert(want.begin(), r.node->name);
                const int helps = p.count_reads(Read::Help);
                switch (o.outcome) {
                    case 'F':
                        if (help) {
                            EXPECT_EQ(helps, 1);
                            EXPECT_TRUE(sim::waits_at(p, r.node->name));
                            EXPECT_EQ(p.nodes().size(), 2u);  // no other node on the way back
                            want.push_back(r.node->name);
                        } else {
                            EXPECT_EQ(helps, 0);
                            EXPECT_TRUE(sim::ended(p));
                            // After the answer only the reactions' footers.
                            const auto& stops = p.m->stops();
                            auto answer = std::find_if(stops.begin(), stops.end(), [](auto& s) {
                                return s.why == Read::Choice;
                            });
                            ASSERT_NE(answer, stops.end());
                            for (auto s = answer + 1; s != stops.end(); ++s)
                                EXPECT_EQ(s->why, Read::Footer) << "in " << s->scene;
                        }
                        break;
                    case 'O':
                        EXPECT_EQ(helps, 0);
                        EXPECT_TRUE(p.ran_out);
                        ASSERT_GE(p.nodes().size(), 2u);
                        EXPECT_NE(p.nodes()[1], r.node->name);
                        want.push_back(p.nodes()[1]);  // the next node's scene
                        break;
                    case 'E':
                        EXPECT_EQ(helps, 0);
                        EXPECT_TRUE(sim::ended(p));
                        break;
                    default:
                        ADD_FAILURE() << "unknown outcome " << o.outcome;
                }
                EXPECT_EQ(p.scenes(), want);
            }
        }
    }
}

// A wrong key, in a game with help and in an ordinary one: the warning, then
// the node's whole scene again and nothing else, its footers and question as
// before, and the flags as they stood (a node that clears them on every
// entry clears them again). The key is the digit past the last option.
TEST(NodeTable, AWrongKeyKeepsTheFlagsAndShowsTheSceneAgain) {
    const std::vector<int> flags_set = {1, 0, 1, 0, 0, 1, 0};
    for (const auto& r : table) {
        for (const int help : {1, 0}) {
            SCOPED_TRACE(std::string(r.node->name) + (help ? ", with help" : ", ordinary game"));
            int questions = 0;
            std::vector<int> flags_after;
            const std::string key(1, char('1' + r.options.size()));
            const sim::Played p = sim::play_from(*r.node, key, help, [&](Game& g, Read why) {
                if (why != Read::Choice) return;
                // Flags standing while the question is asked the first time.
                if (++questions == 1) {
                    g.tried_a = g.tried_c = g.inner_tried_b = 1;
                    return;
                }
                flags_after = {g.tried_a,       g.tried_b,       g.tried_c,      g.tried_d,
                               g.inner_tried_a, g.inner_tried_b, g.inner_tried_c};
            });
            EXPECT_TRUE(sim::waits_at(p, r.node->name));
            EXPECT_EQ(p.g->wrong_key_count, 1);
            EXPECT_EQ(p.nodes(), (std::vector<std::string>{r.node->name, r.node->name}));
            EXPECT_EQ(p.scenes(), (std::vector<std::string>{r.node->name, r.node->name}));
            std::vector<int> want = flags_set;
            if (r.clears_on_reentry) want = {0, 0, 0, 0, 0, 1, 0};
            EXPECT_EQ(flags_after, want);
            // The scene's reads, the warning's footer, the scene's reads again.
            const auto reads = p.reads_in(r.node->name);
            const auto once = static_cast<std::ptrdiff_t>(reads.size() - 1) / 2;
            std::vector<Read> again(reads.begin(), reads.begin() + once);
            again.push_back(Read::Footer);
            again.insert(again.end(), reads.begin(), reads.begin() + once);
            EXPECT_EQ(reads, again);
            const auto& stops = p.m->stops();
            ASSERT_GE(stops.size(), 3u);
            const auto first = std::find_if(stops.begin(), stops.end(),
                                            [](auto& s) { return s.why == Read::Choice; });
            EXPECT_EQ(screen_text(stops.back().screen), screen_text(first->screen));
        }
    }
}

// Every option of a tracked node tried, or of an inner node: the player stays
// at the node until the last one, which sends him to the return target (or
// out to the outer node) whatever he answers at its help screen. A return
// target that clears the flags on its re-entry does so; any other finds them
// set, and the outer node finds its own flag and the inner node's set.
TEST(NodeTable, TryingEveryOptionSendsThePlayerOnEvenOnB) {
    for (const auto& r : table) {
        if (r.tries.empty()) continue;
        SCOPED_TRACE(r.node->name);
        std::string keys;
        for (std::size_t t = 0; t + 1 < r.tries.size(); ++t) {
            keys += r.tries[t];
            EXPECT_TRUE(sim::waits_at(sim::play_from(*r.start, keys), r.node->name))
                << "after " << keys;
        }
        for (const char last : {'A', 'B'}) {
            std::string all = keys + r.tries.back();
            all.back() = last;
            const sim::Played p = sim::play_from(*r.start, all);
            EXPECT_TRUE(sim::waits_at(p, r.lands->name)) << all;
            const int flags = p.g->tried_a + p.g->tried_b + p.g->tried_c + p.g->tried_d;
            const int inner = p.g->inner_tried_a + p.g->inner_tried_b + p.g->inner_tried_c;
            const int options = static_cast<int>(r.node->options.size());
            if (r.tracking == K::Inner) {
                // Back out: the outer node's one flag, every inner flag set.
                EXPECT_EQ(flags, 1) << all;
                EXPECT_EQ(inner, options) << all;
            } else {
                EXPECT_EQ(flags, r.lands->clears_on_reentry ? 0 : options) << all;
            }
        }
    }
}

}  // namespace
}  // namespace dormak
