// Checks of a whole screen for the tests: its colours, whether it is cleared,
// and the end of the program as the player sees it. Each says, when it fails,
// the first cell or the reason that fails it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "sim/game_helpers.hpp"

namespace dormak::sim {

// Every cell of the screen in text colour fg on background bg.
inline ::testing::AssertionResult filled(const Screen& s, int fg, int bg) {
    for (int r = 1; r <= Screen::rows; ++r)
        for (int c = 1; c <= Screen::cols; ++c)
            if (s.at(c, r).fg != fg || s.at(c, r).bg != bg)
                return ::testing::AssertionFailure()
                       << "cell (" << c << ", " << r << ") is " << int(s.at(c, r).fg) << " on "
                       << int(s.at(c, r).bg) << ", not " << fg << " on " << bg;
    return ::testing::AssertionSuccess();
}

// A screen just cleared in these colours: every cell a space in them.
inline ::testing::AssertionResult cleared(const Screen& s, int fg, int bg) {
    const auto rows = text_rows(s);
    if (!rows.empty()) return ::testing::AssertionFailure() << "text on row " << rows.front();
    return filled(s, fg, bg);
}

// The program has ended as every end of the game does: exit code 0 and a
// cleared white-on-black screen with the cursor at the top left.
inline ::testing::AssertionResult ended(const Played& p) {
    if (p.ran_out) return ::testing::AssertionFailure() << "still waiting at " << p.last_node();
    if (p.exit_code != 0) return ::testing::AssertionFailure() << "exit code " << p.exit_code;
    if (p.screen().cursor_col() != 1 || p.screen().cursor_row() != 1)
        return ::testing::AssertionFailure() << "the cursor is not at the top left";
    return cleared(p.screen(), 15, 0);
}

// The game is waiting for an answer at this node.
inline ::testing::AssertionResult waits_at(const Played& p, const std::string& node) {
    if (!p.ran_out) return ::testing::AssertionFailure() << "the game ended, code " << p.exit_code;
    if (p.last_node() != node) return ::testing::AssertionFailure() << "at " << p.last_node();
    return ::testing::AssertionSuccess();
}

// A row written as runs: "*|15 |48*|14 |*" is an asterisk, 15 spaces, 48
// asterisks, 14 spaces, an asterisk. A run without a count is literal text.
inline std::string runs(const std::string& pattern) {
    std::string out;
    std::size_t i = 0;
    while (i <= pattern.size()) {
        const std::size_t bar = std::min(pattern.find('|', i), pattern.size());
        const std::string part = pattern.substr(i, bar - i);
        std::size_t digits = 0;
        while (digits < part.size() && part[digits] >= '0' && part[digits] <= '9') ++digits;
        if (digits > 0 && part.size() == digits + 1)
            out += std::string(std::stoul(part.substr(0, digits)), part.back());
        else
            out += part;
        i = bar + 1;
    }
    return out;
}

}  // namespace dormak::sim
