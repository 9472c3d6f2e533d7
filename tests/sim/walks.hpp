// Whole games from the title screen to an end of the program, as a player
// would type them with every page footer passed by itself. The whole-game
// test plays them; the fuzzer starts its search from their full key streams.
#pragma once

#include <span>
#include <string_view>

namespace dormak::sim {

struct GameWalk {
    const char* name;        // also the seed file's name: letters, digits, '-'
    std::string_view keys;   // the menu letter, the answers, help screens, forgiveness
    const char* last_scene;  // the scene on the screen when the program ends
};

std::span<const GameWalk> game_walks();

}  // namespace dormak::sim
