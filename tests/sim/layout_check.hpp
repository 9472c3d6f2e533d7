// A table-driven check of a scene's screens: which rows carry text on each
// screen, and the exact text of chosen rows.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "sim/game_helpers.hpp"

namespace dormak::sim {

struct ExactRow {
    int screen;  // 0-based, in the order the scene shows them
    int row;
    const char* text;  // the row with trailing spaces removed
};

struct Layout {
    SceneFn scene;
    const char* name;
    std::vector<std::vector<int>> rows;  // text rows of each screen, footer and prompt included
    std::vector<ExactRow> exact = {};
};

// Runs the scene alone and checks every screen it draws: one per page footer
// and, for a node's choice screen, the one left standing at the prompt.
inline void check_layout(const Layout& c) {
    SCOPED_TRACE(c.name);
    const Played p = play_scene(c.scene);
    ASSERT_FALSE(p.ran_out);
    auto screens = stop_screens(p);
    if (c.rows.back().back() == 22) screens.push_back(&p.screen());
    ASSERT_EQ(screens.size(), c.rows.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
        EXPECT_EQ(text_rows(*screens[i]), c.rows[i]) << "screen " << i + 1;
        EXPECT_EQ(screens[i]->scrolls(), 0) << "screen " << i + 1;
    }
    for (const auto& e : c.exact)
        EXPECT_EQ(screens[e.screen]->row_trimmed(e.row), e.text) << "row " << e.row;
    EXPECT_EQ(p.count_scene(c.name), 1);
}

}  // namespace dormak::sim
