// The keys of plain lines: what each piece of input gives the game.
#include "plain/line_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dormak::LineReader;

// Empties the reader, asking has_key() before each pop(). The cast narrows a key to one byte, so
// the result holds code-page bytes, not UTF-8: "ň" comes back as "\xA4".
std::string keys_of(LineReader& r) {
    std::string keys;
    while (r.has_key()) keys += static_cast<char>(r.pop());
    return keys;
}

TEST(LineReader, EachCharacterOfALineIsAKey) {
    const std::string x15(15, 'x');
    // The leading 7 shows which end of the line survives: the case feeds this twice before any
    // line end, and expects the first 7 and 14 x's, with no second 7.
    const std::string long_line = std::string("7").append(100000, 'x');
    std::string shades;  // the code page's light shade, three bytes of UTF-8
    // 15 shades are 45 bytes, so a limit of 15 counted in bytes rather than characters would keep
    // only 5 of them.
    for (int i = 0; i < 15; ++i) shades += "░";
    struct Case {
        const char* what;
        std::vector<std::string> reads;  // as they came, one read() each
        bool ended;                      // input ended after them
        std::string keys;
        bool slovak = false;  // a Slovak or Czech keyboard, whose key 1 types '+'
    };
    // The limit of fifteen keys holds for each line, not for all keys waiting: x15 + "yz" gives
    // 15, and the next line's "1" still comes through as the sixteenth.
    const Case cases[] = {
        {"one key", {"C\n"}, false, "C"},
        {"several keys on a line, in order", {"12x\n"}, false, "12x"},
        {"several lines in one read", {"B\n3\n"}, false, "B3"},
        {"an empty line is the Enter key", {"\n"}, false, "\r"},
        {"two empty lines, two Enters", {"\n\n"}, false, "\r\r"},
        {"a Slovak letter as its code-page byte", {"ň\n"}, false, "\xA4"},
        {"a capital, in a line with CR LF", {"Ô\r\n"}, false, "\xA7"},
        {"a letter the code page lacks", {"€\n"}, false, "?"},
        {"a control glyph of the code page, as a key typing it gives it", {"☺♪\n"}, false, "??"},
        {"a letter split between two reads", {"\xC5", "\x88\n"}, false, "\xA4"},
        {"control characters are keys too", {"\t\x1b\n"}, false, "\t\x1b"},
        {"no key before the line's end", {"ab"}, false, ""},
        {"the line's end brings them all", {"ab", "c\n"}, false, "abc"},
        {"a last line without its end, at the end of input", {"1\n", "xy"}, true, "1xy"},
        {"the end of input alone is no key", {}, true, ""},
        {"the number row's letters are the digits on their keys",
         {"ľščťžýáíé\n"},
         false,
         "234567890"},
        {"and so are Czech ones, and capitals", {"ěřŠÉ\n"}, false, "2530"},
        {"'+' is the key 1 of a Slovak keyboard", {"+\n"}, false, "1", true},
        {"and '+' elsewhere", {"+\n"}, false, "+"},
        {"a long line keeps the keys the PC's buffer held",
         {x15 + "yz\n", "1\n"},
         false,
         x15 + "1"},
        {"fifteen characters of three bytes each are fifteen keys",
         {shades + "\r\n"},
         false,
         std::string(15, '\xB0')},
        {"the rest of a long line is dropped to its end, over many reads",
         {long_line, long_line, "x\n", "2\n"},
         false,
         std::string("7").append(14, 'x').append("2")},
        {"a line of NUL bytes", {std::string(10000, '\0') + "\n"}, false, std::string(15, '?')},
    };
    for (const Case& c : cases) {
        // A new reader for each case, since a case such as "ab" leaves an unfinished line behind.
        LineReader r(c.slovak);
        // All reads go in before a key is taken, so keys of earlier lines must wait while later
        // ones arrive.
        for (const std::string& bytes : c.reads) r.feed(bytes);
        if (c.ended) r.end();
        EXPECT_EQ(keys_of(r), c.keys) << c.what;
    }
}

}  // namespace
