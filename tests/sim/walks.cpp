#include "sim/walks.hpp"

namespace dormak::sim {

using namespace std::string_view_literals;

std::span<const GameWalk> game_walks() {
    static const GameWalk list[] = {
        // With help: shoot the stranger, accept the cat, the creaking door,
        // the burning house, into the booth, read the notice, start the
        // machine, the past, 1977, "I know", ready, storm the villa, "yes".
        {"presidency", "C112211131111", "scene_final"},
        // The same road with the cat offended, then with the cat shot.
        {"offended-cat", "B122211131111", "scene_attack_outcome"},
        {"ghost-of-the-cat", "C132211131111", "scene_attack_outcome"},
        // Storm the villa and think it failed.
        {"won-anyway", "B112211131112", "scene_final"},
        // Four wrong keys on the street: warned, pardoned twice, thrown out.
        {"narrator-offended", "Bxy1z1w", "scene_street_choice"},
        // A cursor key after the warning: its scan code answers the
        // forgiveness screen, and that is no pardon.
        {"cursor-key-refused", "Bx\0H"sv, "scene_street_choice"},
        // Every poisoned tooth tried, back at the old man, a shard in the
        // finger, then the booth and the machine refused for good.
        {"every-tooth",
         "C11351A2A3A4A43A1"
         "2B",
         "scene_notice_refused"},
        // The present: both guessing games exhausted, sent nowhere and so
        // back at the menu; then sent nowhere again, for good.
        {"present-exhausted",
         "C1122112"
         "11A2A3B"
         "21A2A3B"
         "3A"
         "23B",
         "scene_sent_nowhere"},
        // The future: the test of intelligence, then the street's two ends.
        {"future-exhausted",
         "C1122113"
         "21A2A"
         "1A3A"
         "31B",
         "scene_crushed_underfoot"},
        // History: the swamp's two ends, the lunch and its riddle, year zero.
        {"history-exhausted",
         "C1122111"
         "21A2A"
         "51"
         "1A2A2A"
         "1B",
         "scene_year_zero"},
    };
    return list;
}

}  // namespace dormak::sim
