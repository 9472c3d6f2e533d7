// The text machine: the code page, the screen's output rules, the pauses
// measured on the clock, and the VGA's colours.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "console/vga_palette.hpp"
#include "sim/sim_machine.hpp"

namespace dormak {
namespace {

TEST(CodePage, EveryByteHasOneCharacterAndComesBack) {
    for (int b = 1; b < 256; ++b) {
        const char32_t c = kamenicky_to_unicode[static_cast<std::size_t>(b)];
        if (b == 0x20) continue;
        EXPECT_EQ(unicode_to_kamenicky(c), b == 0x15 ? 0xAD : b) << "byte " << b;
    }
    EXPECT_EQ(unicode_to_kamenicky(U' '), 0x20);
    EXPECT_EQ(unicode_to_kamenicky(U'ř'), 0xA9);
    EXPECT_EQ(unicode_to_kamenicky(U'Ř'), 0x9E);
    EXPECT_EQ(unicode_to_kamenicky(U'ß'), 0xE1);
    EXPECT_EQ(unicode_to_kamenicky(U'€'), -1);
}

TEST(CodePage, SlovakLettersRoundTrip) {
    const std::string slovak = "áäčďéíĺľňóôŕšťúýž ÁÄČĎÉÍĹĽŇÓÔŔŠŤÚÝŽ";
    const std::string bytes = to_kamenicky(slovak);
    EXPECT_EQ(bytes.size(), 35u);  // one byte a letter
    EXPECT_EQ(kamenicky_to_utf8(bytes), slovak);
    EXPECT_EQ(to_kamenicky("€"), "?");
}

TEST(CodePage, MalformedUtf8BecomesOneQuestionMarkAByte) {
    // A sequence cut short or a stray byte stands as "?" for each byte, and
    // the good bytes after it are kept, never swallowed into the sequence.
    const std::pair<std::string, std::string> cases[] =
        {
            {"\xC3", "?"},
            {"\xE2\x82", "??"},
            {"\xFF\xFE", "??"},
            {"a\x80z", "a?z"},
            {"\xF0\x9F\x98", "???"},
            {"\xC3z", "?z"},
            {"\xC3\xA1\xC3", "\xA0?"},  // "á", then a sequence cut short
        };
    for (const auto& [in, out] : cases) EXPECT_EQ(to_kamenicky(in), out) << in.size();
}

TEST(CodePage, AsciiStandInsAreReadable) {
    EXPECT_EQ(kamenicky_to_ascii(0x87), 'c');  // č
    EXPECT_EQ(kamenicky_to_ascii(0xA0), 'a');  // á
    EXPECT_EQ(kamenicky_to_ascii(0xC4), '-');  // ─
    EXPECT_EQ(kamenicky_to_ascii('*'), '*');
    for (int b = 0; b < 256; ++b) {
        const char c = kamenicky_to_ascii(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
    }
}

TEST(TextLiteral, IsConvertedAndPaddedWhileCompiling) {
    constexpr Text t("   Čo urobíš ?");
    static_assert(t.size == 14);
    constexpr Text w = Wide("abc");
    static_assert(w.size == 80 && w.bytes[79] == ' ');
    constexpr Text w81 = Wide81("abc");
    static_assert(w81.size == 81 && w81.bytes[80] == ' ');
    EXPECT_EQ(kamenicky_to_utf8(t.view()), "   Čo urobíš ?");
}

// What one line followed by an end of line leaves on the screen.
struct LineCase {
    int length;
    char last;
    int rows_taken;  // rows the cursor moved down
};

TEST(Screen, LineLengthsAndTheWrapAtColumn80) {
    const LineCase cases[] = {
        {79, 'x', 1}, {80, 'x', 2},  // column 80 moves the cursor on at once
        {81, ' ', 2},                // the 81st, a space, sits unseen in column 1
        {1, 'x', 1},  {0, 'x', 1},
    };
    for (const auto& c : cases) {
        Screen s;
        s.move_to(1, 3);
        std::string line(static_cast<std::size_t>(c.length), 'a');
        if (c.length > 0) line.back() = c.last;
        s.write(line);
        s.end_of_line();
        EXPECT_EQ(s.cursor_row(), 3 + c.rows_taken) << c.length;
        EXPECT_EQ(s.cursor_col(), 1);
        EXPECT_TRUE(row_blank(s, 3 + c.rows_taken - 1) || c.rows_taken == 1) << c.length;
        EXPECT_EQ(s.scrolls(), 0);
    }
}

TEST(Screen, ScrollsAtTheBottomInTheCurrentColours) {
    Screen s;
    s.set_background(1);
    s.set_text_colour(14);
    s.clear();
    s.write("top");
    s.move_to(1, 25);
    s.set_background(4);
    s.write(std::string(80, 'z'));  // column 80 of row 25: scroll
    EXPECT_EQ(s.scrolls(), 1);
    EXPECT_EQ(s.cursor_row(), 25);
    EXPECT_EQ(s.cursor_col(), 1);
    EXPECT_EQ(row_trimmed(s, 24), std::string(80, 'z'));
    EXPECT_TRUE(row_blank(s, 25));
    EXPECT_EQ(s.at(1, 25).bg, 4);
    EXPECT_EQ(s.at(1, 1).ch, ' ');  // "top" scrolled away
    s.end_of_line();
    EXPECT_EQ(s.scrolls(), 2);
}

TEST(Screen, ClearColoursAndCursor) {
    Screen s;
    s.set_text_colour(14);
    s.set_background(15);  // backgrounds are taken modulo 8
    EXPECT_EQ(s.background(), 7);
    s.write("abc");
    s.clear();
    EXPECT_EQ(s.cursor_col(), 1);
    EXPECT_EQ(s.cursor_row(), 1);
    for (int r = 1; r <= 25; ++r)
        for (int c = 1; c <= 80; ++c) ASSERT_EQ(s.at(c, r), (Cell{' ', 14, 7}));
    s.set_cursor_start(0x20);
    EXPECT_FALSE(s.cursor_visible());
    EXPECT_EQ(s.cursor_end(), 7);  // hiding asks only for the start line
    s.set_cursor_shape(6, 7);
    EXPECT_TRUE(s.cursor_visible());
}

// wait_ms on the virtual clock: how long each pause lasts from a given start.
struct WaitCase {
    const char* what;
    int n;
    int start_h, start_m, start_s, start_cs;
    long lasts_ms;
    int start_ms = 0;  // how far into its hundredth the clock stands at the start
};

TEST(WaitMs, BothRegimesOnTheClock) {
    const WaitCase cases[] = {
        {"zero returns at once", 0, 12, 0, 0, 0, 0},
        {"negative returns at once", -5, 12, 0, 0, 0, 0},
        {"3 ms waits a hundredth", 3, 12, 0, 0, 0, 10},
        {"10 ms waits a hundredth", 10, 12, 0, 0, 0, 10},
        {"95 ms is ten hundredths", 95, 12, 0, 0, 0, 100},
        {"300 ms", 300, 12, 0, 0, 50, 300},
        {"999 ms stays in the short regime", 999, 12, 0, 0, 0, 1000},
        {"1000 ms is ten steps", 1000, 12, 0, 0, 0, 1000},
        {"1050 ms drops its remainder", 1050, 12, 0, 0, 0, 1000},
        {"1999 ms is nineteen steps", 1999, 12, 0, 0, 0, 1900},
        {"3500 ms", 3500, 12, 0, 0, 0, 3500},
        {"hundredths 99 to 0 counts ten ms", 10, 12, 0, 0, 99, 10},
        {"across a change of minute", 300, 12, 0, 59, 90, 300},
        {"across midnight", 2000, 23, 59, 59, 50, 2000},
        {"short wait across midnight", 500, 23, 59, 59, 80, 500},
        // Begun 3 ms into a hundredth: the clock's next change comes 7 ms
        // later, and a short wait counts from the hundredth it started in.
        {"10 ms begun between two ticks ends at the next one", 10, 12, 0, 0, 0, 7, 3},
        {"3 ms begun between two ticks", 3, 12, 0, 0, 40, 7, 3},
        {"95 ms begun between two ticks is ten hundredths less 3 ms", 95, 12, 0, 0, 0, 97, 3},
        {"0 ms begun between two ticks returns at once", 0, 12, 0, 0, 0, 0, 3},
        {"1000 ms: only the first step is short", 1000, 12, 0, 0, 0, 997, 3},
        {"9 ms into the hundredth", 10, 12, 0, 59, 99, 1, 9},
    };
    for (const auto& c : cases) {
        sim::SimMachine m;
        m.set_clock(c.start_h, c.start_m, c.start_s, c.start_cs, c.start_ms);
        std::uint8_t last = 0;
        Console con(m, last);
        con.wait_ms(static_cast<std::int16_t>(c.n));
        EXPECT_EQ(m.time_ms(), c.lasts_ms) << c.what;
    }
}

TEST(WaitMs, ElapsedComparesOnlySecondsAndIsSigned) {
    EXPECT_EQ(elapsed_ms({0, 0, 5, 20}, {0, 0, 5, 35}), 150);
    EXPECT_EQ(elapsed_ms({0, 0, 5, 99}, {0, 0, 6, 0}), 10);
    EXPECT_EQ(elapsed_ms({0, 59, 59, 90}, {1, 0, 0, 10}), 200);  // minute and hour ignored
    EXPECT_EQ(elapsed_ms({0, 0, 5, 50}, {0, 0, 5, 40}), -100);   // signed
}

TEST(Primitives, FooterPromptAndEcho) {
    sim::SimMachine m("x7");
    std::uint8_t last = 0;
    Console con(m, last);
    con.page_pause();
    EXPECT_EQ(last, 'x');
    EXPECT_EQ(row_trimmed(m.screen(), 24),
              std::string(20, ' ') + "< Ak si si prečítal stlač klávesu. >");
    EXPECT_TRUE(m.screen().cursor_visible());
    // The footer waits 100 ms before the key, then beeps for 10 ms.
    ASSERT_EQ(m.stops().size(), 1u);
    EXPECT_EQ(m.stops()[0].at_ms, 100);
    EXPECT_FALSE(m.stops()[0].screen.cursor_visible());
    EXPECT_EQ(m.speaker(), (std::vector<sim::ToneEvent>{{100, 1000}, {110, 0}}));

    con.clear();
    con.choice_prompt();
    EXPECT_EQ(m.screen().cursor_col(), 15);
    EXPECT_EQ(m.screen().cursor_row(), 22);
    con.read_choice();
    EXPECT_EQ(last, '7');
    EXPECT_EQ(row_trimmed(m.screen(), 22), "        ??? - 7");
    EXPECT_EQ(m.time_ms(), 110 + 10 + 300);
}

TEST(Primitives, AKeyWithoutACharacterReadsAsZeroThenItsScanCode) {
    using namespace std::string_literals;
    sim::SimMachine m("\0H"s);
    std::uint8_t last = 0;
    Console con(m, last);
    con.page_pause();
    EXPECT_EQ(last, 0);
    con.choice_prompt();
    const long before = m.time_ms();
    con.read_choice();
    EXPECT_EQ(last, 'H');
    EXPECT_EQ(m.time_ms() - before, 300);  // no wait for the key itself
}

}  // namespace
}  // namespace dormak

// ---- the speaker's lowest tone ----

namespace dormak {
namespace {

TEST(Console, EighteenHertzOrLessNeverReachesTheMachine) {
    for (const bool sounding : {true, false}) {
        sim::SimMachine m;
        std::uint8_t last = 0;
        Console con(m, last);
        std::vector<sim::ToneEvent> heard;
        if (sounding) {
            con.tone(1000);
            heard.push_back({0, 1000});
        }
        for (const int hz : {18, 17, 1, 0, -5}) {
            con.tone(hz);
            EXPECT_EQ(m.speaker(), heard) << hz << " Hz, sounding: " << sounding;
        }
        con.tone(19);
        heard.push_back({0, 19});
        EXPECT_EQ(m.speaker(), heard) << "sounding: " << sounding;
    }
}

}  // namespace
}  // namespace dormak

// ---- the VGA's colours ----

namespace dormak {
namespace {

// The palette is the card's, colour by colour, as tests/golden/vga_colours.txt
// writes it down (the page's test reads the same lines): a colour moved or
// changed in the table fails here by its number and name.
TEST(VgaPalette, IsTheCardsOwn) {
    std::ifstream in(DORMAK_SOURCE_DIR "/tests/golden/vga_colours.txt");
    ASSERT_TRUE(in) << "tests/golden/vga_colours.txt";
    int listed = 0;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int number = -1;
        std::string hex, name;
        fields >> number >> hex;
        std::getline(fields >> std::ws, name);
        ASSERT_EQ(number, listed) << line;
        ASSERT_LT(number, 16) << line;
        const Rgb c = vga_palette[static_cast<std::size_t>(number)];
        char game[7];
        std::snprintf(game, sizeof game, "%02X%02X%02X", c.r, c.g, c.b);
        EXPECT_EQ(std::string(game), hex) << "colour " << number << " (" << name << ")";
        ++listed;
    }
    EXPECT_EQ(listed, 16);
}

}  // namespace
}  // namespace dormak
