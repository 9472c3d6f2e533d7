// What the terminal sends, and the PC bytes the game reads for it: the
// decoder on whole inputs, the same inputs cut into reads at every place,
// and the waits of an Esc on the keys' way to the game.
#include "terminal/terminal_keys.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "terminal/curses.hpp"
#include "terminal/key_input.hpp"

namespace dormak {
namespace {

using namespace std::string_literals;

struct KeyCase {
    std::string in;   // bytes from the terminal
    std::string out;  // PC key bytes
    const char* what;
};

// Cases are named by what they are, not by their bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.what;
}

const KeyCase character_keys[] = {
    {"a", "a", "a letter"},
    {"Z", "Z", "a capital"},
    {"3", "3", "a digit"},
    {"\r", "\r", "Enter"},
    {"\x7f", "\x08", "Backspace sends DEL"},
    {"\x08", "\x08", "Backspace as Ctrl-H"},
    {"\t", "\t", "Tab"},
    {"\x01", "\x01", "Ctrl-A"},
    {"\x1a", "\x1a", "Ctrl-Z as a byte"},
    {"\0"s, "\0\x03"s, "Ctrl-Space gives NUL, then 3"},
    {"ab\r", "ab\r", "keys typed ahead keep their order"},
    {"ô", "\x93", "o with circumflex"},
    {"ä", "\x84", "a with diaeresis"},
    {"Ô", "\xa7", "capital O with circumflex"},
    {"ň", "\xa4", "n with caron"},
    {"ĺ", "\x8d", "l with acute"},
    {"Ď", "\x85", "capital D with caron"},
    {"ú1",
     "\xa3"
     "1",
     "a letter followed by a digit"},
    {"€", "?", "a character the code page lacks"},
    {"\xf0\x9f\x98\x80", "?", "a character beyond the first plane"},
    {"☺", "?", "a smiley, which the code page holds only as a control glyph"},
    {"¶", "?", "the pilcrow, a control glyph"},
    {"♪", "?", "the note, a control glyph, is not Enter"},
    {"←", "?", "the left arrow, a control glyph, is not Esc"},
    {"⌂", "?", "the house, a control glyph, is not Backspace"},
    {"§", "\xad", "the section sign, a letter of the code page too"},
    {"č", "4", "c with caron is the key 4 of the number row"},
    {"Č", "4", "capital C with caron, the key 4 under Caps Lock"},
    {"ě", "2", "e with caron, the Czech key 2 (its UTF-8 ends in 9B, not CSI)"},
    {"Ř", "5", "capital R with caron, the Czech key 5 (its UTF-8 ends in 98, not SOS)"},
    {"+", "+", "plus outside a Slovak or Czech locale"},
};

const KeyCase keys_without_a_character[] = {
    {"\x1b[A", "\0\x48"s, "Up"},
    {"\x1bOA", "\0\x48"s, "Up in application mode"},
    {"\x1b[B", "\0\x50"s, "Down"},
    {"\x1b[D", "\0\x4b"s, "Left"},
    {"\x1b[C", "\0\x4d"s, "Right"},
    {"\x1b[H", "\0\x47"s, "Home"},
    {"\x1b[1~", "\0\x47"s, "Home, Linux console"},
    {"\x1b[7~", "\0\x47"s, "Home, rxvt"},
    {"\x1b[F", "\0\x4f"s, "End"},
    {"\x1b[4~", "\0\x4f"s, "End, Linux console"},
    {"\x1b[5~", "\0\x49"s, "PgUp"},
    {"\x1b[6~", "\0\x51"s, "PgDn"},
    {"\x1b[2~", "\0\x52"s, "Ins"},
    {"\x1b[3~", "\0\x53"s, "Del"},
    {"\x1b[E", "\0\x4c"s, "the keypad's 5"},
    {"\x1bOP", "\0\x3b"s, "F1"},
    {"\x1bOS", "\0\x3e"s, "F4"},
    {"\x1b[11~", "\0\x3b"s, "F1, rxvt"},
    {"\x1b[[A", "\0\x3b"s, "F1, Linux console"},
    {"\x1b[[E", "\0\x3f"s, "F5, Linux console"},
    {"\x1b[15~", "\0\x3f"s, "F5"},
    {"\x1b[17~", "\0\x40"s, "F6"},
    {"\x1b[21~", "\0\x44"s, "F10"},
    {"\x1b[23~", "\0\x85"s, "F11"},
    {"\x1b[24~", "\0\x86"s, "F12"},
    {"\x1b[1;5A", "\0\x48"s, "Ctrl-Up reads as Up"},
    {"\x1b[5;2~", "\0\x49"s, "Shift-PgUp reads as PgUp"},
    {"\x1b[1;2P", "\0\x54"s, "Shift-F1"},
    {"\x1bO2P", "\0\x54"s, "Shift-F1 of an old xterm"},
    {"\x1b[1;5P", "\0\x5e"s, "Ctrl-F1"},
    {"\x1b[1;3P", "\0\x68"s, "Alt-F1"},
    {"\x1b[15;2~", "\0\x58"s, "Shift-F5"},
    {"\x1b[21;5~", "\0\x67"s, "Ctrl-F10"},
    {"\x1b[21;3~", "\0\x71"s, "Alt-F10"},
    {"\x1b[23;2~", "\0\x87"s, "Shift-F11"},
    {"\x1b[24;5~", "\0\x8a"s, "Ctrl-F12"},
    {"\x1b[24;3~", "\0\x8c"s, "Alt-F12"},
    {"\x1b[1;6Q", "\0\x5f"s, "Ctrl-Shift-F2 is Ctrl-F2"},
    {"\x1b[1;7R", "\0\x6a"s, "Ctrl-Alt-F3 is Alt-F3"},
    {"\x1b[1;9S", "\0\x3e"s, "Meta-F4 is F4"},
    {"\x9b"
     "A",
     "\0\x48"s, "Up with an 8-bit CSI byte"},
    {"\xc2\x9b"
     "A",
     "\0\x48"s, "Up with CSI as a UTF-8 character"},
    {"\x9b"
     "15~",
     "\0\x3f"s, "F5 with an 8-bit CSI byte"},
    {"\xc2\x9b"
     "15;5~",
     "\0\x62"s, "Ctrl-F5 with CSI as a UTF-8 character"},
    {"\x8fP", "\0\x3b"s, "F1 with an 8-bit SS3 byte"},
    {"\xc2\x8fS", "\0\x3e"s, "F4 with SS3 as a UTF-8 character"},
    {"\x8fq", "1", "keypad 1 with an 8-bit SS3"},
    {"\x1b\x9b"
     "A",
     "\x1b\0\x48"s, "Esc, then Up with an 8-bit CSI"},
    {"\x1b[Z", "\0\x0f"s, "Shift-Tab"},
    {"\x1bq", "\0\x10"s, "Alt-Q"},
    {"\x1bp", "\0\x19"s, "Alt-P"},
    {"\x1b"
     "a",
     "\0\x1e"s, "Alt-A"},
    {"\x1bL", "\0\x26"s, "Alt-L, shifted"},
    {"\x1bz", "\0\x2c"s, "Alt-Z"},
    {"\x1bm", "\0\x32"s, "Alt-M"},
    {"\x1b"
     "1",
     "\0\x78"s, "Alt-1"},
    {"\x1bOp", "0", "keypad 0 in application mode"},
    {"\x1bOy", "9", "keypad 9 in application mode"},
    {"\x1bOM", "\r", "keypad Enter in application mode"},
    {"x\x1b[Ay", "x\0\x48y"s, "a cursor key between two letters"},
    {"\x1b", "\x1b", "Esc alone"},
    {"\x1b\x1b", "\x1b\x1b", "Esc twice"},
    {"\x1b\x1b[A", "\x1b\0\x48"s, "Esc, then Up"},
    {"\x1b\r", "\x1b\r", "Esc, then Enter"},
    {"\x1b\xc3\xb4", "\x1b\x93", "Esc before a letter"},
    {"\x1bO", "\0\x18"s, "ESC O with nothing after is Alt-O"},
    {"\x1bP", "\0\x19"s, "ESC P with nothing after is Alt-P"},
    {"\x1bO\r", "\0\x18\r"s, "Alt-O, then Enter"},
};

// Whatever stands inside a sequence the game does not map, none of it is a
// key: each case is followed by a 7, which must come through alone.
const KeyCase sequences_that_give_nothing[] = {
    {"\x1b[M 14", "", "an X10 mouse click (its bytes are digits here)"},
    {"\x1b[M\x23\xe8\xa1", "", "an X10 mouse release far to the right and down"},
    {"\x1b[M \xc3\xa8"
     "1",
     "", "a click at column 200, row 17, in xterm's UTF-8 mouse mode"},
    {"\x1b[M\xc2\x80\xc3\xa8\xc3\xa8", "", "a UTF-8 mouse report, every byte of two"},
    {"\x1b[M \xc3"
     "1",
     "", "a UTF-8 column, a row of one byte"},
    {"\x1b[M !\xc3", "", "a row of one byte that could begin UTF-8"},
    {"\x9bM 14", "", "an X10 mouse click with an 8-bit CSI"},
    {"\x1b[<0;12;5M", "", "an SGR mouse press"},
    {"\x1b[<0;12;5m", "", "an SGR mouse release"},
    {"\x1b[0;12;5M", "", "an urxvt mouse report"},
    {"\x1b[I", "", "focus in"},
    {"\x1b[O", "", "focus out"},
    {"\x1b]11;rgb:0000/0000/aaaa\x1b\\", "", "an OSC colour reply ended by ST"},
    {"\x1b]10;rgb:ffff/ffff/5555\x07", "", "an OSC colour reply ended by BEL"},
    {"\x1b]2;" + std::string(300, '1') + "\x07", "", "an OSC longer than any buffer"},
    {"\x1bP1$r0;1m\x1b\\", "", "a DCS reply to a query"},
    {"\x1bP1+r636F6C6F7273=323536\x1b\\", "", "a DCS capability reply"},
    {"\x1bP1\x07"
     "2\x1b\\",
     "", "a DCS is not ended by BEL"},
    {"\x1b_Gi=31;OK\x1b\\", "", "an APC reply"},
    {"\x1b^12\x1b\\", "", "a PM"},
    {"\x1bX12\x1b\\", "", "an SOS"},
    {"\x1b[?62;22c", "", "a terminal's answer to a query"},
    {"\x1b[>41;354;0c", "", "a terminal's version"},
    {"\x1b[12;40R", "", "a cursor position report is not Shift-F3"},
    {"\x1b[?2004;2$y", "", "a mode report"},
    {"\x1b[8;25;80t", "", "a window size report"},
    {"\x1b[1 q", "", "intermediate bytes"},
    {"\x1b[2A", "", "a count before a letter"},
    {"\x1b[1;2;3A", "", "too many parameters for a key"},
    {"\x1b[97:1u", "", "a key report of another protocol"},
    {"\x1b[99~", "", "an unknown number"},
    {"\x1b[[Z", "", "an unknown Linux function key"},
    {"\x1bOz", "", "an unknown application key"},
    {"\x1b[201~", "", "the end of a paste without its start"},
    {"\x1b[" + std::string(40, '1') + "~", "", "an endless CSI"},
    {"\x1b[200~1\r2\x1b[A3\x1b[201~", "", "a bracketed paste"},
    {"\x1b[200~\x1b[201\x1b[201~", "", "a paste holding half its end marker"},
    {"\x1b[12\x18", "", "CAN breaks a CSI off"},
    {"\x1b]0;12\x1a", "", "SUB breaks a string off"},
    {"\x9b?62;22c", "", "a terminal's answer with an 8-bit CSI"},
    {"\xc2\x9b"
     "12;40R",
     "", "a cursor position report with CSI as a UTF-8 character"},
    {"\x9d"
     "11;rgb:0000/0000/aaaa\x9c",
     "", "an 8-bit OSC ended by an 8-bit ST"},
    {"\xc2\x9d"
     "11;rgb:0000/0000/aaaa\xc2\x9c",
     "", "an OSC and ST as UTF-8 characters"},
    {"\x9d"
     "10;1\x07",
     "", "an 8-bit OSC ended by BEL"},
    {"\x9d"
     "2;1\x1b\\",
     "", "an 8-bit OSC ended by ESC \\"},
    {"\x1b]2;1\x9c", "", "an OSC ended by an 8-bit ST"},
    {"\xc2\x9d"
     "2;\xc5\x9c"
     "1\xc2\x9c",
     "", "a title holding a letter whose UTF-8 ends in 9C"},
    {"\x90"
     "1$r0;1m\x9c",
     "", "an 8-bit DCS reply"},
    {"\xc2\x90"
     "1+r636F=32\xc2\x9c",
     "", "a DCS reply as UTF-8 characters"},
    {"\x98"
     "12\x9c",
     "", "an 8-bit SOS"},
    {"\x9e"
     "12\x9c",
     "", "an 8-bit PM"},
    {"\xc2\x9f"
     "Gi=31;1\xc2\x9c",
     "", "an APC as UTF-8 characters"},
    {"\x9b"
     "200~1\r2\x9b"
     "201~",
     "", "a bracketed paste with 8-bit CSIs"},
    {"\xc2\x9b"
     "200~1\xc2\x9b"
     "201~",
     "", "a bracketed paste with CSIs as UTF-8 characters"},
    {"\x1b[200~1\x9b"
     "201~",
     "", "a paste begun with ESC [ and ended with an 8-bit CSI"},
    {"\x9c", "", "an 8-bit ST alone"},
    {"\xc2\x9c", "", "ST alone as a UTF-8 character"},
    {"\xc2\x85", "", "NEL as a UTF-8 character is no key"},
    {"\xc2\x80", "", "a C1 control with no name is no key"},
};

class TerminalInput : public testing::TestWithParam<KeyCase> {};

TEST_P(TerminalInput, DecodesToThePcKeys) {
    EXPECT_EQ(decode_terminal_input(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Characters, TerminalInput, testing::ValuesIn(character_keys));
INSTANTIATE_TEST_SUITE_P(Extended, TerminalInput, testing::ValuesIn(keys_without_a_character));

class SequenceInput : public testing::TestWithParam<KeyCase> {};

TEST_P(SequenceInput, GivesNothingAndLeavesTheNextKeyAlone) {
    EXPECT_EQ(decode_terminal_input(GetParam().in + "7"), GetParam().out + "7");
}

INSTANTIATE_TEST_SUITE_P(Ignored, SequenceInput, testing::ValuesIn(sequences_that_give_nothing));

// Malformed input: what each gives. A byte that cannot start a character is
// one '?'; a character broken off is one '?' for all of it, and the byte
// that broke it is read afresh.
const KeyCase malformed[] = {
    {"\xff", "?", "a byte that is never UTF-8"},
    {"\x80", "?", "a stray continuation byte"},
    {"\xc3", "?", "a character cut short"},
    {"\xe2\x82", "?", "three bytes cut after two"},
    {"\xc3(", "?(", "a lead byte without its continuation"},
    {"\xe2\x82(", "?(", "two of three bytes, then a letter"},
    {"\xc3\x1b[A", "?\0\x48"s, "a character broken off by Up"},
    {"\xc0\xaf", "??", "an overlong slash"},
    {"\xe0\x80\xaf", "???", "an overlong slash in three bytes"},
    {"\xed\xa0\x80", "???", "a surrogate"},
    {"\xf4\xbf\xbf\xbf", "????", "beyond Unicode"},
    {"\x1b[", "", "a CSI cut after its introducer"},
    {"\x1b[12", "", "a cut CSI lets no digit through"},
    {"\x1b[1;5", "", "cut among its modifiers"},
    {"\x1b[[", "", "a cut Linux function key"},
    {"\x1b]12", "", "a cut OSC"},
    {"\x1b[M1", "", "a cut mouse report"},
    {"\x1b[200~12", "", "a paste without its end"},
    {"\x1b]0;1\x1b", "\x1b", "a string cut after an Esc: the Esc stands"},
    {"\x1b]0;1\x1b[A", "\0\x48"s, "a string broken off by a key"},
    {"\x1b[1\x01", "\x01", "a control byte breaks a CSI off"},
    {"\x1b[1\xc3\xb4", "\x93", "a letter breaks a CSI off"},
    {"\x9b"
     "1",
     "", "a cut 8-bit CSI lets no digit through"},
    {"\x9d"
     "12",
     "", "a cut 8-bit OSC"},
    {"\x1b[1\r", "\r", "Enter breaks a CSI off"},
};
INSTANTIATE_TEST_SUITE_P(Malformed, TerminalInput, testing::ValuesIn(malformed));

// Every input the tables know, however the terminal's bytes are cut into
// reads, gives the keys it gives at once: cut in two at every place, and
// byte by byte, with no time passing between the reads.
TEST(KeyInput, ReadBoundariesChangeNothing) {
    const auto keys_of = [](const std::vector<std::string>& reads) {
        KeyInput input(KeyLocale{});
        for (const std::string& r : reads) input.feed(r, 0);
        input.expire(KeyInput::escape_wait_ns);
        std::string out;
        while (input.has_key()) out += static_cast<char>(input.pop());
        return out;
    };
    std::vector<KeyCase> all;
    for (const auto& table :
         {std::vector<KeyCase>(std::begin(character_keys), std::end(character_keys)),
          std::vector<KeyCase>(std::begin(keys_without_a_character),
                               std::end(keys_without_a_character)),
          std::vector<KeyCase>(std::begin(sequences_that_give_nothing),
                               std::end(sequences_that_give_nothing)),
          std::vector<KeyCase>(std::begin(malformed), std::end(malformed))})
        all.insert(all.end(), table.begin(), table.end());
    for (const KeyCase& c : all) {
        const std::string whole = decode_terminal_input(c.in + "7");
        EXPECT_EQ(keys_of({c.in + "7"}), whole) << c.what;
        for (std::size_t at = 1; at < c.in.size() + 1; ++at)
            EXPECT_EQ(keys_of({c.in.substr(0, at), c.in.substr(at) + "7"}), whole)
                << c.what << ", cut after " << at << " bytes";
        std::vector<std::string> bytes;
        for (const char b : c.in + "7") bytes.emplace_back(1, b);
        EXPECT_EQ(keys_of(bytes), whole) << c.what << ", byte by byte";
    }
}

// However its parameters read, a sequence the game does not map gives
// nothing: every CSI of two parameter bytes and a final byte, every SS3 of
// one parameter byte and a final, and a string holding any two bytes.
TEST(KeyDecoder, NoByteInsideASequenceIsAKey) {
    const auto mapped = [](const std::string& out) {
        return out.empty() || (out.size() == 2 && out[0] == '\0');
    };
    for (int a = 0x30; a <= 0x3F; ++a)
        for (int b = 0x30; b <= 0x3F; ++b)
            for (int f = 0x40; f <= 0x7E; ++f) {
                const std::string params{static_cast<char>(a), static_cast<char>(b)};
                for (const char* intro : {"\x1b[", "\x9b", "\xc2\x9b"}) {
                    const std::string csi = intro + params + static_cast<char>(f);
                    const std::string out = decode_terminal_input(csi + "x");
                    ASSERT_FALSE(out.empty()) << testing::PrintToString(csi);
                    EXPECT_EQ(out.back(), 'x') << testing::PrintToString(csi);
                    EXPECT_TRUE(mapped(out.substr(0, out.size() - 1)))
                        << testing::PrintToString(csi) << " gives " << testing::PrintToString(out);
                }
                for (const char* intro : {"\x1bO", "\x8f", "\xc2\x8f"}) {
                    const std::string ss3 = intro + params.substr(1) + static_cast<char>(f);
                    const std::string out3 = decode_terminal_input(ss3 + "x");
                    EXPECT_TRUE(mapped(out3.substr(0, out3.size() - 1)))
                        << testing::PrintToString(ss3) << " gives " << testing::PrintToString(out3);
                }
            }
    // The strings end with ESC \, which no byte inside can swallow; an 8-bit
    // ST inside would end them early, as it should.
    for (const char* intro : {"\x1b]", "\x1bP", "\x1bX", "\x1b^", "\x1b_", "\x9d", "\x90", "\x98",
                              "\x9e", "\x9f", "\xc2\x9d", "\xc2\x90", "\xc2\x9f"})
        for (int a = 0x20; a < 0x100; ++a)
            for (int b = 0x20; b < 0x100; ++b) {
                if (a == 0x1B || b == 0x1B || a == 0x9C || b == 0x9C) continue;
                const std::string s =
                    std::string(intro) + static_cast<char>(a) + static_cast<char>(b) + "\x1b\\";
                ASSERT_EQ(decode_terminal_input(s + "x"), "x") << testing::PrintToString(s);
            }
}

// The Esc's wait: a lone Esc becomes Esc after it, a key's halves within it
// are one key, and a sequence or string that stops arriving is abandoned
// after it.
std::string take_all(KeyInput& in) {
    std::string out;
    while (in.has_key()) out += static_cast<char>(in.pop());
    return out;
}

TEST(KeyInput, EscWaitsForTheRestOfAKey) {
    constexpr std::int64_t ms = 1'000'000;
    constexpr std::int64_t wait = KeyInput::escape_wait_ns;
    static_assert(wait >= 400 * ms && wait <= 600 * ms, "about half a second");
    {
        KeyInput in(KeyLocale{});
        in.feed("\x1b", 0);
        EXPECT_EQ(in.wait_left_ns(40 * ms), wait - 40 * ms);
        in.expire(wait - 1);
        EXPECT_FALSE(in.has_key());
        in.expire(wait);
        EXPECT_EQ(take_all(in), "\x1b");
        EXPECT_EQ(in.wait_left_ns(wait), -1);
    }
    {
        // Alt-O is ESC O and nothing more.
        KeyInput in(KeyLocale{});
        in.feed("\x1bO", 0);
        EXPECT_EQ(in.wait_left_ns(0), wait);
        in.expire(wait);
        EXPECT_EQ(take_all(in), "\0\x18"s);
    }
    {
        // A game frozen meanwhile forgets the half of a key.
        KeyInput in(KeyLocale{});
        in.feed("\x1b[1", 0);
        in.drop_pending();
        in.feed("5", 0);
        EXPECT_EQ(take_all(in), "5");
    }
}

// Alt-P opens a device-control string, Alt-[ a control sequence, and so
// does a stray 8-bit C1 byte: a key typed within the Esc's wait becomes part
// of it and is gone, but once nothing has come for the wait the string or
// sequence is abandoned, and the next key counts again.
TEST(KeyInput, NoSequenceLeftOpenSwallowsTheKeysAfterIt) {
    constexpr std::int64_t ms = 1'000'000;
    constexpr std::int64_t wait = KeyInput::escape_wait_ns;
    struct Opened {
        const char* what;
        std::string opened;  // at 0 ms
        std::string typed;   // at 100 ms, within the wait
        bool utf8;
    };
    const Opened cases[] = {
        {"Alt-P, then 1: a DCS", "\x1bP", "1", true},
        {"Alt-[, then 1: a CSI", "\x1b[", "1", true},
        {"Alt-[, then 1 ; 2", "\x1b[", "1;2", true},
        {"Alt-], then 2: an OSC", "\x1b]", "2", true},
        {"Alt-_, then 3: an APC", "\x1b_", "3", true},
        {"Alt-[, then [: a Linux function key", "\x1b[", "[", true},
        {"Alt-[, then M and 1: a mouse report", "\x1b[", "M1", true},
        {"Alt-[, then M and an ô: a mouse report in UTF-8", "\x1b[", "M\xc3", true},
        {"an 8-bit CSI byte, then 1", "\x9b", "1", false},
        {"an 8-bit DCS byte, then 1", "\x90", "1", false},
        {"an 8-bit OSC as a UTF-8 character, then 2", "\xc2\x9d", "2", true},
        {"an 8-bit SS3 as a UTF-8 character, then 1", "\xc2\x8f", "1", true},
    };
    for (const Opened& c : cases) {
        SCOPED_TRACE(c.what);
        KeyInput in(KeyLocale{.utf8 = c.utf8});
        in.feed(c.opened, 0);
        in.expire(100 * ms);
        in.feed(c.typed, 100 * ms);
        EXPECT_EQ(in.wait_left_ns(100 * ms), wait);
        in.expire(100 * ms + wait - 1);
        EXPECT_FALSE(in.has_key()) << "nothing typed within the wait is a key";
        in.expire(100 * ms + wait);
        EXPECT_EQ(in.wait_left_ns(100 * ms + wait), -1) << "nothing is open any more";
        in.feed("7", 100 * ms + wait + 1);
        EXPECT_EQ(take_all(in), "7");
    }
    {
        // A paste is the player's text, however long it takes: only its end
        // marker ends it.
        KeyInput in(KeyLocale{});
        in.feed("\x1b[200~12", 0);
        EXPECT_EQ(in.wait_left_ns(0), -1);
        in.expire(5 * wait);
        in.feed("34\x1b[201~7", 5 * wait);
        EXPECT_EQ(take_all(in), "7");
    }
}

// A slow link brings a key a byte at a time; the machine lets each wait run
// out (expire) before the next byte comes, as when it sleeps in between.
// Each input comes whole however slowly, with the key of the 7 after it.
TEST(KeyInput, ASlowLinkKeepsAKeyWhole) {
    constexpr std::int64_t ms = 1'000'000;
    const KeyCase slow[] = {
        {"\x1b[15~", "\0\x3f"s, "F5"},
        {"\x1bOP", "\0\x3b"s, "F1"},
        {"\x1b[M 14", "", "an X10 mouse click"},
        {"\x1b[<0;12;5M", "", "an SGR mouse press"},
        {"\x1b]11;rgb:0000/0000/aaaa\x1b\\", "", "an OSC colour reply"},
        {"\xc3\xb4", "\x93", "a letter of two bytes"},
    };
    for (const std::int64_t gap : {110 * ms, 150 * ms, 400 * ms}) {
        for (const KeyCase& c : slow) {
            KeyInput in(KeyLocale{});
            std::int64_t t = 0;
            for (const char b : c.in + "7") {
                in.expire(t);
                in.feed(std::string(1, b), t);
                t += gap;
            }
            in.expire(t + KeyInput::escape_wait_ns);
            EXPECT_EQ(take_all(in), c.out + "7")
                << c.what << ", a byte every " << gap / ms << " ms";
        }
    }
}

// What terminfo says a terminal's keys send, for those the decoder's own
// tables do not know: urxvt's Shift, Ctrl and their cursor keys, the Linux
// console's and urxvt's F13-F20. Each is one PC key, two bytes, and the key
// after it is read as ever.
TEST(TerminalKeys, TheTerminfoEntrysKeysAreOneKeyEach) {
    // Parts of rxvt-unicode's entry, with a name that is no terminfo key.
    const std::map<std::string, std::string> rxvt = {
        {"kf13", "\x1b[25~"}, {"kf20", "\x1b[34~"}, {"kf25", "\x1b[11^"}, {"kf49", "\x1b[1;3P"},
        {"kLFT", "\x1b[d"},   {"kRIT5", "\x1bOc"},  {"kUP", "\x1b[a"},    {"kDN5", "\x1bOb"},
        {"kDC", "\x1b[3$"},   {"kNXT6", "\x1b[6@"}, {"kb2", "\x1bOu"},    {"kmous", "\x1b[M"},
        {"kf64", "\x1b[99~"}, {"kcbt", "\x1b[Z"},
    };
    const SequenceKeys keys = terminfo_keys([&](const char* name) -> const char* {
        const auto at = rxvt.find(name);
        return at == rxvt.end() ? nullptr : at->second.c_str();
    });
    struct Case {
        const char* what;
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"F13 is Shift-F1, by terminfo's count", "\x1b[25~", "\0\x54"s},
        {"F20 is Shift-F8", "\x1b[34~", "\0\x5b"s},
        {"F25 is Ctrl-F1 (rxvt's own ^ too)", "\x1b[11^", "\0\x5e"s},
        {"Shift-Left", "\x1b[d", "\0\x4b"s},
        {"Ctrl-Right", "\x1bOc", "\0\x4d"s},
        {"Shift-Up", "\x1b[a", "\0\x48"s},
        {"Ctrl-Down", "\x1bOb", "\0\x50"s},
        {"Shift-Delete, which ends in an intermediate byte", "\x1b[3$", "\0\x53"s},
        {"Shift-F11, rxvt's own", "\x1b[23$", "\0\x87"s},
        {"Ctrl-Shift-Page Down", "\x1b[6@", "\0\x51"s},
        {"the keypad's 5 in application mode is still 5", "\x1bOu", "5"},
        {"F1 with Alt the decoder knows itself: Alt-F1", "\x1b[1;3P", "\0\x68"s},
        {"a mouse report is no key", "\x1b[M !!", ""},
        {"a sequence no entry names", "\x1b[e", ""},
        {"a key only beyond kf63", "\x1b[99~", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decode_terminal_input(c.in + "7", {}, keys), c.out + "7") << c.what;
        EXPECT_EQ(decode_terminal_input("\x9b"s.substr(0, c.in[1] == '[' ? 1 : 0) +
                                            c.in.substr(c.in[1] == '[' ? 2 : 0) + "7",
                                        {.utf8 = false}, keys),
                  c.out + "7")
            << c.what << ", with an 8-bit CSI";
    }
    EXPECT_EQ(decode_terminal_input("\x1b[25~7"), "7") << "not without the entry";
}

// Every key sequence the entries of the common terminals describe (as
// ESC [ or ESC O) reads as one PC key, by the decoder's own tables or by the
// entry: a character (the keypad's 5 in application mode) or two bytes.
TEST(TerminalKeys, EveryKeyOfTheCommonEntriesIsOneKey) {
    for (const char* term : {"xterm", "xterm-256color", "rxvt-unicode-256color", "linux", "screen",
                             "screen-256color", "tmux-256color", "st-256color", "vte-256color"}) {
        SCOPED_TRACE(term);
        int error = 0;
        if (setupterm(term, -1, &error) != OK) {
            ADD_FAILURE() << "no terminfo entry";
            continue;
        }
        const SequenceKeys keys = terminfo_keys([](const char* name) -> const char* {
            const char* s = tigetstr(const_cast<char*>(name));
            return s == reinterpret_cast<char*>(-1) ? nullptr : s;
        });
        del_curterm(cur_term);
        ASSERT_FALSE(keys.empty());
        for (const SequenceKey& k : keys) {
            const std::string out = decode_terminal_input(k.sequence + "7", {}, keys);
            EXPECT_TRUE((out.size() == 3 && out[0] == '\0' && out[2] == '7') ||
                        (out.size() == 2 && out[0] != '\0' && out[1] == '7'))
                << testing::PrintToString(k.sequence) << " gives " << testing::PrintToString(out);
        }
    }
}

// The keys typed ahead are the PC's keyboard buffer: as many keys as it held
// (a key without a character one of them, though it reads as two bytes),
// and what comes beyond is dropped whole. A key whose 0 the game has read has
// left the buffer: its scan code still comes at the next read.
TEST(KeyInput, TypedAheadHoldsThePcKeyboardBuffer) {
    const std::size_t n = 15;  // the PC's fifteen, not the constant under test
    {
        KeyInput in(KeyLocale{});
        in.feed(std::string(n - 1, 'a'), 0);
        in.feed("\x1b[A", 0);
        in.feed("bc\x1b[B", 0);
        EXPECT_EQ(take_all(in), std::string(n - 1, 'a') + "\0\x48"s);
    }
    {
        KeyInput in(KeyLocale{});
        in.feed("\x1b[A" + std::string(n - 1, 'a'), 0);
        EXPECT_EQ(in.pop(), 0);
        in.feed("bc", 0);
        EXPECT_EQ(take_all(in), "\x48"s + std::string(n - 1, 'a') + "b");
    }
}

// The keys without a character and the function keys with their modifiers
// give the core's codes (which the page gives too): every key as xterm sends
// it, against the table.
TEST(TerminalKeys, GiveThePcCodesOfTheCore) {
    const std::pair<const char*, std::string> named[] = {
        {"Home", "\x1b[H"},      {"ArrowUp", "\x1b[A"},   {"PageUp", "\x1b[5~"},
        {"ArrowLeft", "\x1b[D"}, {"Clear", "\x1b[E"},     {"ArrowRight", "\x1b[C"},
        {"End", "\x1b[F"},       {"ArrowDown", "\x1b[B"}, {"PageDown", "\x1b[6~"},
        {"Insert", "\x1b[2~"},   {"Delete", "\x1b[3~"},
    };
    ASSERT_EQ(std::size(named), std::size(named_keys));
    for (std::size_t i = 0; i < std::size(named); ++i) {
        EXPECT_STREQ(named_keys[i].name, named[i].first);
        EXPECT_EQ(decode_terminal_input(named[i].second), "\0"s + char(named_keys[i].scan))
            << named[i].first;
    }
    const char* numbers[] = {"11", "12", "13", "14", "15", "17",
                             "18", "19", "20", "21", "23", "24"};
    const std::pair<Modifier, const char*> modifiers[] = {{Modifier::none, ""},
                                                          {Modifier::shift, ";2"},
                                                          {Modifier::alt, ";3"},
                                                          {Modifier::ctrl, ";5"}};
    for (int n = 1; n <= 12; ++n)
        for (const auto& [m, parameter] : modifiers) {
            const std::string seq = "\x1b["s + numbers[n - 1] + parameter + "~";
            EXPECT_EQ(decode_terminal_input(seq), "\0"s + char(function_key_scan(n, m)))
                << "F" << n << parameter;
        }
    for (const char c :
         std::string("QWERTYUIOPASDFGHJKLZXCVBNMqwertyuiopasdfghjklzxcvbnm1234567890"))
        EXPECT_EQ(decode_terminal_input("\x1b"s + c),
                  "\0"s + char(alt_scan_code(static_cast<std::uint8_t>(c))))
            << "Alt-" << c;
    // The PC's own codes, so that the core's table cannot drift either.
    EXPECT_EQ(function_key_scan(1, Modifier::none), 0x3B);
    EXPECT_EQ(function_key_scan(10, Modifier::none), 0x44);
    EXPECT_EQ(function_key_scan(1, Modifier::shift), 0x54);
    EXPECT_EQ(function_key_scan(10, Modifier::shift), 0x5D);
    EXPECT_EQ(function_key_scan(1, Modifier::ctrl), 0x5E);
    EXPECT_EQ(function_key_scan(10, Modifier::ctrl), 0x67);
    EXPECT_EQ(function_key_scan(1, Modifier::alt), 0x68);
    EXPECT_EQ(function_key_scan(10, Modifier::alt), 0x71);
    EXPECT_EQ(function_key_scan(11, Modifier::none), 0x85);
    EXPECT_EQ(function_key_scan(12, Modifier::none), 0x86);
    EXPECT_EQ(function_key_scan(11, Modifier::shift), 0x87);
    EXPECT_EQ(function_key_scan(12, Modifier::alt), 0x8C);
}

// The number row of a Slovak (or Czech) keyboard types letters where the
// digits are printed; they answer as the digits. '+' (the key 1) only
// where the locale is Slovak or Czech, since a US keyboard types it too;
// the keypad's plus stays plus everywhere.
TEST(TerminalKeys, SlovakNumberRowGivesItsDigits) {
    const KeyLocale slovak = KeyLocale::from(nullptr, nullptr, "sk_SK.UTF-8", true);
    const KeyLocale plain = KeyLocale::from(nullptr, nullptr, "C.UTF-8", true);
    struct RowCase {
        std::string in, slovak_out, plain_out;
    };
    const RowCase cases[] = {
        {"+ľščťžýáíé", "1234567890", "+234567890"},
        {"+ěščřžýáíé", "1234567890", "+234567890"},
        {"ĽŠČŤŽÝÁÍÉĚŘ", "23456789025", "23456789025"},
        {"\x1bOk", "+", "+"},
        {"ôäúň", "\x93\x84\xa3\xa4", "\x93\x84\xa3\xa4"},
        {"1234567890", "1234567890", "1234567890"},
    };
    for (const RowCase& c : cases) {
        EXPECT_EQ(decode_terminal_input(c.in, slovak), c.slovak_out) << c.in;
        EXPECT_EQ(decode_terminal_input(c.in, plain), c.plain_out) << c.in;
    }
}

// In a UTF-8 locale a string's text is UTF-8, and a byte 9C inside one of
// its characters (Ŝ is C5 9C) does not end it; in an 8-bit locale the byte
// 9C is always ST.
TEST(TerminalKeys, TheStringTerminatorFollowsTheLocalesCharacters) {
    const KeyLocale utf8{.utf8 = true};
    const KeyLocale eight_bit{.utf8 = false};
    struct StringCase {
        std::string in, utf8_out, eight_bit_out;
    };
    const StringCase cases[] = {
        {"\x9d"
         "2;\xc5\x9c"
         "7",
         "", "7"},
        {"\x9d"
         "2;\xc5\x9c\x9c"
         "7",
         "7", "7"},
        {"\x9d"
         "2;\xc2\x9c"
         "7",
         "7", "7"},
        {"\x1bP1\xe2\x82\x9c"
         "7\x1b\\7",
         "7", "7\x1b\\7"},
    };
    for (const StringCase& c : cases) {
        EXPECT_EQ(decode_terminal_input(c.in, utf8), c.utf8_out) << testing::PrintToString(c.in);
        EXPECT_EQ(decode_terminal_input(c.in, eight_bit), c.eight_bit_out)
            << testing::PrintToString(c.in);
    }
}

TEST(TerminalKeys, TheLocaleIsTheFirstOfItsVariablesThatIsSet) {
    struct LocaleCase {
        const char *lc_all, *lc_ctype, *lang;
        bool number_row_plus;
    };
    const LocaleCase cases[] = {
        {nullptr, nullptr, "sk_SK.UTF-8", true},
        {nullptr, nullptr, "cs_CZ.UTF-8", true},
        {"sk_SK.UTF-8", nullptr, "en_US.UTF-8", true},
        {nullptr, "cs_CZ", nullptr, true},
        {"C.UTF-8", nullptr, "sk_SK.UTF-8", false},
        {nullptr, "en_GB.UTF-8", "sk_SK.UTF-8", false},
        {"", "", "sk_SK.UTF-8", true},
        {nullptr, nullptr, "C", false},
        {nullptr, nullptr, nullptr, false},
        {nullptr, nullptr, "sl_SI.UTF-8", false},
    };
    for (const LocaleCase& c : cases)
        EXPECT_EQ(KeyLocale::from(c.lc_all, c.lc_ctype, c.lang, true).number_row_plus,
                  c.number_row_plus)
            << (c.lc_all ? c.lc_all : "-") << " " << (c.lc_ctype ? c.lc_ctype : "-") << " "
            << (c.lang ? c.lang : "-");
}

TEST(TerminalKeys, AltScanCodesFollowThePcKeyboardRows) {
    const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    const int first[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const auto upper = static_cast<std::uint8_t>(rows[r][i]);
            EXPECT_EQ(alt_scan_code(upper), first[r] + static_cast<int>(i)) << rows[r][i];
            EXPECT_EQ(alt_scan_code(static_cast<std::uint8_t>(upper - 'A' + 'a')),
                      alt_scan_code(upper));
        }
    // The number row's, Alt-1 to Alt-=, as the PC's BIOS gave them.
    const std::pair<char, int> number_row[] = {
        {'1', 0x78}, {'2', 0x79}, {'3', 0x7A}, {'4', 0x7B}, {'5', 0x7C}, {'6', 0x7D},
        {'7', 0x7E}, {'8', 0x7F}, {'9', 0x80}, {'0', 0x81}, {'-', 0x82}, {'=', 0x83},
    };
    for (const auto& [key, code] : number_row)
        EXPECT_EQ(alt_scan_code(static_cast<std::uint8_t>(key)), code) << "Alt-" << key;
    EXPECT_EQ(alt_scan_code('['), 0);
}

}  // namespace
}  // namespace dormak
