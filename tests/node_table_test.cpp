// Every decision node of the story in one table: what each option leads to,
// how help mode keeps count there, and where trying every option sends the
// player. The table is checked against the node definitions and, option by
// option, against the engine running the story from that node.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "sim/game_helpers.hpp"
#include "sim/screen_checks.hpp"

namespace dormak {
namespace {

using namespace nodes;
using K = Tracking::Kind;

struct NodeRow {
    const Node* node;
    // One letter an option, from "1" on: F a fatal option (the help screen,
    // then back at the node on A), O onward to another node, E the game ends
    // at once, with help or without.
    const char* options;
    K tracking = K::Untracked;
    const Node* link = nullptr;  // the return target, or an inner node's outer node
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
    {&street_choice, "OOFOO"},
    {&cat_alliance, "OOO"},
    {&hurt_leg, "OFO"},
    {&cat_fed, "FF", K::Tracked, &street_choice, false, &cat_fed, {"1A", "2A"}, &street_choice},
    {&flamethrower,
     "FFF",
     K::Tracked,
     &street_choice,
     false,
     &flamethrower,
     {"1A", "2A", "3A"},
     &street_choice},
    // The yard and the burning house
    {&creaking_door, "FOO"},
    {&burning_house, "FOOF"},
    {&apple_tree,
     "FF",
     K::Tracked,
     &burning_house,
     false,
     &apple_tree,
     {"1A", "2A"},
     &burning_house},
    // The old man and his tooth
    {&old_man, "FOFOO"},
    {&cigarette_errand, "FO"},
    {&shrapnel, "OFF"},
    {&poison_tooth,
     "FFFF",
     K::Tracked,
     &old_man,
     false,
     &poison_tooth,
     {"1A", "2A", "3A", "4A"},
     &old_man},
    // The time machine
    {&booth_notice, "OFO"},
    {&time_machine, "OO"},
    {&coward, "OFF"},
    // The destination menu and the present
    {&destinations, "OOO", K::Untracked, nullptr, true},
    {&present_to_present,
     "OOF",
     K::Tracked,
     &destinations,
     false,
     &present_to_present,
     {"11A2A3A", "21A2A3A", "3A"},
     &destinations},
    {&deepest_past,
     "FFF",
     K::Inner,
     &present_to_present,
     false,
     &present_to_present,
     {"11A", "2A", "3A"},
     &present_to_present},
    {&back_in_present,
     "FFF",
     K::Inner,
     &present_to_present,
     false,
     &present_to_present,
     {"21A", "2A", "3A"},
     &present_to_present},
    // The future
    {&future_street,
     "FOF",
     K::Tracked,
     &destinations,
     false,
     &future_street,
     {"1A", "21A2A", "3A"},
     &destinations},
    {&intelligence_test,
     "FF",
     K::Inner,
     &future_street,
     false,
     &future_street,
     {"21A", "2A"},
     &future_street},
    // History
    {&history_year, "FOOFO", K::Untracked, nullptr, true},
    {&swamp, "FF", K::Tracked, &history_year, false, &swamp, {"1A", "2A"}, &history_year},
    {&year_1977, "OO"},
    {&lunch_riddle,
     "OF",
     K::Tracked,
     &history_year,
     false,
     &lunch_riddle,
     {"11A2A", "2A"},
     &history_year},
    {&birth_riddle,
     "FF",
     K::Inner,
     &lunch_riddle,
     false,
     &lunch_riddle,
     {"11A", "2A"},
     &lunch_riddle},
    // The road to the ending
    {&question_1977, "OEF"},
    {&ready_for_action, "OO"},
    {&villa_attack, "EE"},
};

TEST(NodeTable, ListsEveryNodeAsItIsDefined) {
    std::map<const Node*, const NodeRow*> rows;
    for (const auto& r : table) EXPECT_TRUE(rows.emplace(r.node, &r).second) << r.node->name;
    for (const Node* n : all_nodes()) {
        SCOPED_TRACE(n->name);
        ASSERT_EQ(rows.count(n), 1u) << "not in the table";
        const NodeRow& r = *rows[n];
        EXPECT_EQ(std::strlen(r.options), n->options.size());
        EXPECT_EQ(n->tracking.kind, r.tracking);
        EXPECT_EQ(n->tracking.link, r.link);
        EXPECT_EQ(n->clears_on_reentry, r.clears_on_reentry);
    }
    EXPECT_EQ(rows.size(), all_nodes().size());
}

TEST(NodeTable, EveryOptionLeadsWhereTheTableSays) {
    for (const auto& r : table) {
        for (std::size_t i = 0; r.options[i]; ++i) {
            const char kind = r.options[i];
            SCOPED_TRACE(std::string(r.node->name) + " option " + std::to_string(i + 1));
            const sim::Played p = sim::play_from(*r.node, std::string(1, char('1' + i)) + "A");
            const int helps = p.count_reads(Read::Help);
            switch (kind) {
                case 'F':
                    EXPECT_EQ(helps, 1);
                    EXPECT_TRUE(sim::waits_at(p, r.node->name));
                    EXPECT_EQ(p.nodes().size(), 2u);  // no other node on the way back
                    break;
                case 'O':
                    EXPECT_EQ(helps, 0);
                    EXPECT_TRUE(p.ran_out);
                    ASSERT_GE(p.nodes().size(), 2u);
                    EXPECT_NE(p.nodes()[1], r.node->name);
                    break;
                case 'E':
                    EXPECT_EQ(helps, 0);
                    EXPECT_TRUE(sim::ended(p));
                    break;
                default:
                    ADD_FAILURE() << "unknown outcome " << kind;
            }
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
