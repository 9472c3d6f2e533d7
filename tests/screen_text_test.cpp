// The screen's text as a player who reads it gets it (the browser's live
// region and the plain lines): what is left of a row, and of a screen.
#include "console/screen_text.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/code_page.hpp"

namespace {

using namespace dormak;

TEST(ScreenText, WhatIsLeftOfARow) {
    struct Case {
        const char* what;
        // A std::string and not a char pointer, so that a case can hold the byte 0 without being
        // cut off there.
        std::string bytes;  // written from column 1
        Charset charset;
        int last_col;
        bool keep_trailing_gap;
        std::string reads;
    };
    // Kept apart from the text after it: in "\xFFc" the c would be read as one more hex digit of
    // the escape.
    const std::string nbsp = "\xFF";
    const Case cases[] = {
        {"indentation and the spaces between words", to_kamenicky("   Čo   urobíš ?"),
         Charset::Utf8, 80, false, "Čo urobíš ?"},
        {"a frame's asterisks", to_kamenicky("*   ( A )  -  PRÍHOVOR.     *"), Charset::Utf8, 80,
         false, "( A ) - PRÍHOVOR."},
        {"a row of asterisks alone", "* * * * * * * *", Charset::Utf8, 80, false, ""},
        {"the byte 0 and the no-break space are blank cells", std::string("a\0b", 3) + nbsp + "c",
         Charset::Utf8, 80, false, "a b c"},
        {"the ASCII look-alikes", to_kamenicky("Ďakujem, pán počítač."), Charset::Ascii, 80, false,
         "Dakujem, pan pocitac."},
        {"up to a column, the gap after it dropped", "??? - 7", Charset::Utf8, 6, false, "??? -"},
        {"up to a column, the gap after it kept as one space", "??? -   ", Charset::Utf8, 8, true,
         "??? - "},
        {"nothing to keep a gap after", "     ", Charset::Utf8, 5, true, ""},
    };
    for (const Case& c : cases) {
        // A new screen for each case, so row 1 holds this case's bytes and nothing of a longer one
        // before it.
        Screen s;
        s.clear();
        s.write(c.bytes);
        EXPECT_EQ(row_reading(s, 1, c.charset, c.last_col, c.keep_trailing_gap), c.reads) << c.what;
    }
}

TEST(ScreenText, TheLiveRegionReadsRowsWithText) {
    Screen s;
    s.clear();
    // Column first, then row: the text starts in column 4 of row 3.
    s.move_to(4, 3);
    s.write(to_kamenicky("Priprav sa."));
    s.move_to(1, 5);
    // A frame's row has nothing left once its asterisks go, so the reading gets no line for it,
    // not even an empty one.
    s.write("*                *");
    s.move_to(9, 22);
    s.write("??? - ");
    EXPECT_EQ(screen_reading(s), "Priprav sa.\n??? -");
    s.clear();
    EXPECT_EQ(screen_reading(s), "");
}

}  // namespace
