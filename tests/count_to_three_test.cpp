// The narrator's count to three, on the clock and the speaker, in each scene
// that counts: a second before each digit, the digit written on the count
// line and its 10 ms of 1000 Hz at that moment, and what follows the count.
// The scenes differ only in what the table says.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/game_helpers.hpp"
#include "sim/screen_rows.hpp"

namespace dormak {
namespace {

struct CountCase {
    const char* name;
    SceneFn scene;
    int row;            // the count line
    const char* words;  // what it says before the digits, trimmed
    int digits_col;     // where the "1" stands
    long words_at;      // when the words appear (virtual ms from the scene's start)
    bool beeps;         // the digits' sound is the game's beep, not a bare tick of the speaker
    long then_ms;       // from the third sound's end to what comes next
    int then_row;       // the row that then fills; 0: none, the count ends the scene
};

const CountCase count_cases[] = {
    // After the first screen's footer (its beep over at 110 ms) and 3 s.
    {"scene_guillotine", scene_guillotine, 6, "      Počítam do TRI :", 26, 110 + 3000, true, 3000,
     9},
    // Five seconds to think, then one more.
    {"scene_notice_refused", scene_notice_refused, 13, "   Počítam do TRI :", 23, 5000 + 1000,
     false, 1000, 17},
    {"scene_unplugged", scene_unplugged, 11, "      Počítam do TRI :", 26, 110 + 3000, true, 1000,
     0},
};

TEST(CountToThree, ADigitASecondWithItsSoundThenWhatTheSceneSays) {
    const char* const counted[] = {"   1 ...", "   1 ... 2 ...", "   1 ... 2 ... 3 ..."};
    for (const CountCase& c : count_cases) {
        SCOPED_TRACE(c.name);
        const sim::Played p = sim::play_scene(c.scene, {.keep_presents = true});
        const std::string words = c.words;

        EXPECT_TRUE(row_blank(p.seen_at(c.words_at - 1), c.row));
        EXPECT_EQ(row_trimmed(p.seen_at(c.words_at), c.row), words);

        std::vector<sim::ToneEvent> sounds;
        long digit_at = c.words_at;
        for (int d = 0; d < 3; ++d) {
            SCOPED_TRACE(d + 1);
            digit_at += 1000;
            // The digit is on the screen when its sound starts, and not before.
            const Screen& shown = p.seen_at(digit_at);
            EXPECT_EQ(row_trimmed(shown, c.row), words + counted[d]);
            EXPECT_EQ(shown.cursor_row(), c.row);
            EXPECT_EQ(shown.cursor_col(), c.digits_col + 6 * (d + 1));  // " ... " ends in a space
            EXPECT_EQ(row_trimmed(p.seen_at(digit_at - 1), c.row),
                      d == 0 ? words : words + counted[d - 1]);
            int beeps = 0;
            for (const sim::NoteEvent& n : p.m->notes())
                beeps += n.note == Note::Beep && n.at_ms == digit_at;
            EXPECT_EQ(beeps, c.beeps ? 1 : 0);
            sounds.push_back({digit_at, 1000});
            digit_at += 10;
            sounds.push_back({digit_at, 0});
        }
        const long then = digit_at + c.then_ms;

        // Nothing else sounds from the words to what comes next.
        std::vector<sim::ToneEvent> heard;
        for (const sim::ToneEvent& e : p.m->speaker())
            if (e.at_ms >= c.words_at && e.at_ms < then) heard.push_back(e);
        EXPECT_EQ(heard, sounds);

        // The count stands alone until then.
        const Screen& waiting = p.seen_at(then - 1);
        EXPECT_EQ(row_trimmed(waiting, c.row), words + counted[2]);
        for (int r = c.row + 1; r <= Screen::rows; ++r) EXPECT_TRUE(row_blank(waiting, r)) << r;
        std::vector<long> stops_after;
        for (const sim::KeyStop& s : p.m->stops())
            if (s.at_ms > c.words_at) stops_after.push_back(s.at_ms);
        if (c.then_row != 0) {
            EXPECT_FALSE(row_blank(p.seen_at(then), c.then_row));
            // The screen's footer, after its own 100 ms.
            ASSERT_FALSE(stops_after.empty());
            EXPECT_EQ(stops_after.front(), then + 100);
        } else {
            // The scene is over, the count line left open, no key waited for.
            EXPECT_EQ(p.m->time_ms(), then);
            EXPECT_TRUE(stops_after.empty());
            EXPECT_EQ(p.screen().cursor_row(), c.row);
            EXPECT_EQ(p.screen().cursor_col(), c.digits_col + 18);
        }
    }
}

}  // namespace
}  // namespace dormak
