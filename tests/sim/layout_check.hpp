// The layout of a scene's screens as a table, and the one check of it: which
// rows carry text on each screen, the text of chosen rows, the lengths the
// double spacing depends on, and the indentation every screen keeps:
// narration three columns in, options at the node's own indentation with their
// numbers in order (all options of a node equally far in, six columns as a
// rule), an option's second row under the start of its text.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "sim/game_helpers.hpp"
#include "sim/invariants.hpp"

namespace dormak::sim {

struct RowText {
    int screen;  // 0-based, in the order the scene shows them
    int row;
    const char* text;     // the row with trailing spaces removed...
    bool prefix = false;  // ...or only its beginning
};

// Columns of a row up to its last character that is not a space.
struct RowLength {
    int screen;
    int row;
    int length;
};

// A row set in otherwise than narration or an option (a question set in
// further, a count).
struct Indent {
    int screen;
    int row;
    int spaces;
};

struct SceneLayout {
    SceneFn scene;
    // The text rows of each screen, the footer's row 24 and the prompt's row
    // 22 included (scene_screens: one per footer, then the one left standing).
    std::vector<std::vector<int>> screens;
    std::vector<int> options = {};  // rows where options 1, 2, ... begin, on the last screen
    std::vector<RowText> texts = {};
    std::vector<RowLength> lengths = {};
    std::vector<Indent> indents = {};
    int cat_status = 1;  // the cat as the scene finds it
};

// The narrator's farewell on a screen that ends the story.
inline RowText farewell(int screen, int row) {
    return {screen, row, "   Ahoj !!!"};
}

inline void check_layout(const SceneLayout& l) {
    const std::string name = scene_name(l.scene);
    SCOPED_TRACE(name + ", cat " + std::to_string(l.cat_status));
    const Played p = play_scene(l.scene, {.cat_status = l.cat_status});
    ASSERT_FALSE(p.ran_out);
    EXPECT_EQ(p.scenes(), std::vector<std::string>{name});
    const auto screens = scene_screens(p);
    ASSERT_EQ(screens.size(), l.screens.size());
    for (std::size_t i = 0; i < screens.size(); ++i) {
        SCOPED_TRACE("screen " + std::to_string(i + 1));
        const Screen& s = *screens[i];
        const bool last = i + 1 == screens.size();
        EXPECT_EQ(text_rows(s), l.screens[i]);
        EXPECT_EQ(s.scrolls(), 0);
        // Every screen but the last waited at its footer; a node's last
        // screen waits at the prompt.
        if (!last) {
            EXPECT_EQ(row_trimmed(s, 24), footer_row);
        }
        if (last && !l.options.empty()) {
            EXPECT_EQ(row_trimmed(s, 22), prompt_row);
        }
        int option = 0;
        bool in_options = false;  // below the first option: rows continue an option
        // The options' indentation is the first one's; the others keep it.
        std::size_t option_indent = 6;
        if (last && !l.options.empty())
            option_indent = row_text(s, l.options.front()).find_first_not_of(' ');
        EXPECT_GE(option_indent, 6u);
        for (int r = 1; r <= Screen::rows; ++r) {
            const std::string row = row_text(s, r);
            if (row_blank(s, r)) continue;
            if ((r == 24 && row_trimmed(s, r) == footer_row) ||
                (r == 22 && row_trimmed(s, r) == prompt_row))
                continue;
            const auto spaces = static_cast<int>(row.find_first_not_of(' '));
            const auto special = std::find_if(l.indents.begin(), l.indents.end(), [&](auto& x) {
                return x.screen == static_cast<int>(i) && x.row == r;
            });
            const bool is_option =
                last && std::find(l.options.begin(), l.options.end(), r) != l.options.end();
            if (special != l.indents.end()) {
                EXPECT_EQ(spaces, special->spaces) << "row " << r;
            } else if (is_option) {
                EXPECT_EQ(row.substr(0, option_indent + 3),
                          std::string(option_indent, ' ') + std::to_string(++option) + ". ")
                    << "row " << r;
            } else {
                EXPECT_EQ(spaces, in_options ? static_cast<int>(option_indent) + 3 : 3)
                    << "row " << r << ": " << row;
            }
            in_options = is_option || in_options;
        }
        if (last) {
            EXPECT_EQ(option, static_cast<int>(l.options.size()));
        }
    }
    for (const RowText& t : l.texts) {
        ASSERT_LT(t.screen, static_cast<int>(screens.size()));
        const std::string row = row_trimmed(*screens[static_cast<std::size_t>(t.screen)], t.row);
        if (t.prefix)
            EXPECT_TRUE(row.starts_with(t.text)) << "row " << t.row << ": " << row;
        else
            EXPECT_EQ(row, t.text) << "row " << t.row;
    }
    for (const RowLength& len : l.lengths) {
        ASSERT_LT(len.screen, static_cast<int>(screens.size()));
        EXPECT_EQ(row_length(*screens[static_cast<std::size_t>(len.screen)], len.row), len.length)
            << "row " << len.row;
    }
}

}  // namespace dormak::sim
