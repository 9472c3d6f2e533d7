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
    const auto screens = scene_screens(p);
    ASSERT_EQ(screens.size(), c.rows.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
        EXPECT_EQ(text_rows(*screens[i]), c.rows[i]) << "screen " << i + 1;
        EXPECT_EQ(screens[i]->scrolls(), 0) << "screen " << i + 1;
    }
    for (const auto& e : c.exact)
        EXPECT_EQ(screens[e.screen]->row_trimmed(e.row), e.text) << "row " << e.row;
    EXPECT_EQ(p.count_scene(c.name), 1);
}

// The same for a chapter whose screens are checked by their option rows and
// the farewell line of a fatal scene.
struct ChapterLayout {
    const char* name;
    SceneFn scene;
    std::vector<std::vector<int>> screens;  // text rows of each screen, footer/prompt included
    std::vector<int> option_rows;           // where options 1, 2, ... of a choice screen begin
    int farewell_row;                       // 0: the screen does not end the story
};

inline void check_chapter_layout(const ChapterLayout& c) {
    SCOPED_TRACE(c.name);
    const Played p = play_scene(c.scene);
    EXPECT_EQ(p.scenes(), std::vector<std::string>{c.name});
    const auto screens = scene_screens(p);
    ASSERT_EQ(screens.size(), c.screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i)
        EXPECT_EQ(text_rows(*screens[i]), c.screens[i]) << "screen " << i + 1;
    const Screen& last = *screens.back();
    for (std::size_t i = 0; i < c.option_rows.size(); ++i)
        EXPECT_EQ(last.row_text(c.option_rows[i]).substr(0, 9),
                  "      " + std::to_string(i + 1) + ". ");
    if (c.farewell_row) {
        EXPECT_EQ(last.row_trimmed(c.farewell_row), "   Ahoj !!!");
    }
    EXPECT_EQ(p.screen().scrolls(), 0);
}

}  // namespace dormak::sim
