#include "shell/engine.hpp"

namespace dormak {

namespace {

bool all_tried(Game& g, const Node& n, bool inner) {
    // Tested in option order; the first flag found 0 ends the test.
    for (int i = 0; i < static_cast<int>(n.options.size()); ++i) {
        if ((inner ? g.inner_tried(i) : g.tried(i)) == 0) return false;
    }
    return true;
}

// After a fatal option's reaction scenes: where the story goes on, if at all.
const Node& after_fatal(Game& g, const Node& here) {
    const Tracking& t = here.tracking;
    if (t.kind == Tracking::Tracked) g.tried(g.option) = 1;
    if (t.kind == Tracking::Inner) g.inner_tried(g.option) = 1;
    if (g.help_mode == 0) end_game(g);
    help_screen(g);
    // The all-tried test comes before the answer: once every option has been
    // tried, even B sends the player back instead of ending the game.
    if (t.kind == Tracking::Tracked && all_tried(g, here, false)) return *t.return_target;
    if (t.kind == Tracking::Inner && all_tried(g, here, true)) {
        const Node& outer = *t.outer;
        return all_tried(g, outer, false) ? *outer.tracking.return_target : outer;
    }
    if (g.continue_chosen == 1) return here;
    end_game(g);
}

}  // namespace

Outcome enter_inner(Game& g, const Node& inner) {
    g.tried(g.option) = 1;
    for (int i = 0; i < static_cast<int>(inner.options.size()); ++i) g.inner_tried(i) = 0;
    return onward(inner);
}

void run_story(Game& g, const Node& start) {
    const Node* n = &start;
    for (;;) {
        // The re-entry point.
        g.node = n;
        g.option = -1;
        g.con.note(Note::Node, n->name);
        if (n->clears_on_reentry) clear_tried_flags(g);
        n->scene(g);
        g.con.read_choice();
        const int key = g.con.last_key();
        const int count = static_cast<int>(n->options.size());
        if (key < '1' || key >= '1' + count) {
            wrong_key(g);
            continue;
        }
        g.option = key - '1';
        const Outcome out = n->options[static_cast<std::size_t>(g.option)](g);
        switch (out.kind) {
            case Outcome::Onward:
                n = out.target;
                break;
            case Outcome::Fatal:
                n = &after_fatal(g, *n);
                break;
            case Outcome::FatalWithoutHelp:
            case Outcome::Ending:
                end_game(g);
        }
    }
}

}  // namespace dormak
