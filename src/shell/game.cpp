#include "shell/game.hpp"

namespace dormak {

// A node's options never outnumber its flags: a table with more does not
// compile (Node), so i stands for a flag of its own.
std::uint8_t& State::tried(int i) {
    switch (i) {
        case 0:
            return tried_a;
        case 1:
            return tried_b;
        case 2:
            return tried_c;
        default:
            return tried_d;
    }
}

std::uint8_t& State::inner_tried(int i) {
    switch (i) {
        case 0:
            return inner_tried_a;
        case 1:
            return inner_tried_b;
        default:
            return inner_tried_c;
    }
}

void clear_tried_flags(Game& g) {
    g.tried_a = 0;
    g.tried_b = 0;
    g.tried_c = 0;
    g.tried_d = 0;
}

void end_game(Game& g) {
    g.con.text_colour(15);
    g.con.background(0);
    g.con.clear();
    g.con.machine().present();
    throw ProgramExit{0};
}

int run_game(Machine& m, Story story) {
    Game g(m);
    return run_game(g, story);
}

int run_game(Game& g, Story story) {
    try {
        // The console is ready as the machine hands it over; the title menu
        // clears the screen itself.
        g.cat_status = 1;
        g.wrong_key_count = 0;
        g.pardon_count = 0;
        g.con.text_colour(14);
        g.con.background(1);
        title_menu(g);
        story(g);
        end_game(g);
    } catch (const ProgramExit& e) {
        return e.code;
    }
}

}  // namespace dormak
