// The keys of plain lines: what each piece of input gives the game.
#include "plain/line_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using dormak::LineReader;

// Empties the reader, popping only while has_key() holds, so a reader with nothing ready gives an
// empty string. Each key is narrowed to one char, which lets code-page bytes such as "\x87" be
// compared as they are.
std::string keys_of(LineReader& r) {
    std::string keys;
    while (r.has_key()) keys += static_cast<char>(r.pop());
    return keys;
}

TEST(LineReader, EachCharacterOfALineIsAKey) {
    struct Case {
        const char* what;
        std::vector<std::string> reads;  // as they came, one read() each
        bool ended;                      // input ended after them
        std::string keys;
    };
    // Lines go in as UTF-8 and keys come out as single bytes: "č" is C4 8D, so the split case
    // feeds half a letter per read and still expects one key.
    const Case cases[] = {
        {"one key", {"C\n"}, false, "C"},
        {"several keys on a line, in order", {"12x\n"}, false, "12x"},
        {"several lines in one read", {"B\n3\n"}, false, "B3"},
        {"an empty line is the Enter key", {"\n"}, false, "\r"},
        {"two empty lines, two Enters", {"\n\n"}, false, "\r\r"},
        {"a Slovak letter as its code-page byte", {"č\n"}, false, "\x87"},
        {"a capital, in a line with CR LF", {"Ž\r\n"}, false, "\x92"},
        {"a letter the code page lacks", {"€\n"}, false, "?"},
        {"a control glyph of the code page, as a key typing it gives it", {"☺♪\n"}, false, "??"},
        {"a letter split between two reads", {"\xC4", "\x8D\n"}, false, "\x87"},
        {"control characters are keys too", {"\t\x1b\n"}, false, "\t\x1b"},
        {"no key before the line's end", {"ab"}, false, ""},
        {"the line's end brings them all", {"ab", "c\n"}, false, "abc"},
        {"a last line without its end, at the end of input", {"1\n", "xy"}, true, "1xy"},
        {"the end of input alone is no key", {}, true, ""},
    };
    for (const Case& c : cases) {
        // A new reader for each case, since "ab" without its line end leaves input pending that
        // would run into the next case.
        LineReader r;
        for (const std::string& bytes : c.reads) r.feed(bytes);
        // Only after the last feed: this is what releases "xy", which has no line end.
        if (c.ended) r.end();
        EXPECT_EQ(keys_of(r), c.keys) << c.what;
    }
}

}  // namespace
