// The game's whole state, the console it draws on, and the routines that act
// on the state directly. One Game lives for one run of the program.
#pragma once

#include <cstdint>

#include "console/console.hpp"

namespace dormak {

struct Node;

// The variables in the order the game has always declared them.
struct State {
    std::uint8_t help_mode = 0;        // 1 in a game with help (title menu C)
    std::uint8_t continue_chosen = 0;  // the answer at the help screen: 1 for A
    std::uint8_t tried_a = 0;          // options 1-4 of the current tracked node taken
    std::uint8_t tried_b = 0;
    std::uint8_t tried_c = 0;
    std::uint8_t tried_d = 0;
    std::uint8_t inner_tried_a = 0;  // options 1-3 of the current inner node taken
    std::uint8_t inner_tried_b = 0;
    std::uint8_t inner_tried_c = 0;
    std::int16_t sound_step = 0;       // counter of the execution's falling tone
    std::int16_t cat_status = 1;       // 1 ally or never met, 2 offended, 3 shot
    std::int16_t wrong_key_count = 0;  // wrong keys since the start or the last pardon
    std::int16_t pardon_count = 0;     // pardons granted so far
    std::uint8_t last_key = 0;         // the last key read

    // How many options a tracked node, or an inner node, can keep count of:
    // a node with more does not compile (see Node).
    static constexpr int tried_flags = 4;
    static constexpr int inner_tried_flags = 3;

    // Flag of option i (0-based) of a tracked node, or of an inner node.
    std::uint8_t& tried(int i);
    std::uint8_t& inner_tried(int i);
};

struct Game : State {
    explicit Game(Machine& m) : con(m, last_key) {}
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    Console con;

    // Where the story engine stands: the node whose answer is being acted on,
    // and the option taken there (0-based). Read by the engine's helpers.
    const Node* node = nullptr;
    int option = -1;
};

// tried_a to tried_d back to 0, in that order; the inner flags stay.
void clear_tried_flags(Game& g);
// White on black, a cleared screen, and the program ends with exit code 0.
[[noreturn]] void end_game(Game& g);

// The story, from its opening narration on: told by whoever wires the game
// together, so that the shell needs to know nothing of it. It ends the program
// itself (end_game); should it ever return, the game ends there.
using Story = void (*)(Game& g);

// The whole program on a machine: start, title menu, story, end. Returns the
// exit code (0 on every ending of the game).
int run_game(Machine& m, Story story);
// The same with a game the caller owns, so its state can be looked at after.
int run_game(Game& g, Story story);

// The shell's screens.
void title_menu(Game& g);
void show_foreword(Game& g);
void help_screen(Game& g);
void wrong_key(Game& g);

}  // namespace dormak
