// What the terminal sends for a key, and the PC bytes the game reads for it.
#include "terminal/terminal_keys.hpp"

#include <gtest/gtest.h>

#include <string>

namespace dormak {
namespace {

using namespace std::string_literals;

// Checks the decoding of a terminal's bytes into PC keys, where a plain key is one byte and an
// extended key is a zero followed by a scan code. Tables of cases drive one parameterised test
// that decodes a whole input at once. The later tests call the single-key decoder directly, with a
// flag telling whether more bytes may still come; a used count of zero then means that it waits
// for them. Sweeps over byte pairs and over the letter rows cover what the tables do not list.
struct KeyCase {
    std::string in;   // bytes from the terminal
    // An extended key starts with a zero byte, so such a literal needs the s suffix; without it
    // the string would end at that zero and be empty.
    std::string out;  // PC key bytes
    const char* what;
};

// Cases are named by what they are, not by their bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.what;
}

class TerminalInput : public testing::TestWithParam<KeyCase> {};

TEST_P(TerminalInput, DecodesToThePcKeys) {
    const KeyCase& c = GetParam();
    EXPECT_EQ(decode_terminal_input(c.in), c.out) << c.what;
}

// A NUL typed as a character comes out as zero and 3, so it keeps the two-byte shape of an
// extended key instead of being a lone zero.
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
};
INSTANTIATE_TEST_SUITE_P(Characters, TerminalInput, testing::ValuesIn(character_keys));

// One character gives one byte however long its UTF-8 form: the three bytes of the euro sign
// become a single question mark. The literal for á1 is split because a hex escape swallows every
// hex digit after it, and \xa01 would be one escape too large for a char.
const KeyCase slovak_letters[] = {
    {"č", "\x87", "c with caron"},
    {"Č", "\x80", "capital C with caron"},
    {"ľ", "\x8c", "l with caron"},
    {"ô", "\x93", "o with circumflex"},
    {"ä", "\x84", "a with diaeresis"},
    {"Ž", "\x92", "capital Z with caron"},
    {"á1",
     "\xa0"
     "1",
     "a letter followed by a digit"},
    {"€", "?", "a character the code page lacks"},
};
INSTANTIATE_TEST_SUITE_P(Utf8, TerminalInput, testing::ValuesIn(slovak_letters));

// Terminals send different sequences for the same key, so several rows share a scan code.
// Modifiers after the semicolon are dropped: ESC [ 1 ; 5 A gives 0x48 just as ESC [ A does.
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
    {"\x1b[1;2P", "\0\x3b"s, "Shift-F1 reads as F1"},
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
};
INSTANTIATE_TEST_SUITE_P(Extended, TerminalInput, testing::ValuesIn(keys_without_a_character));

// A cut or unknown sequence collapses into one Esc, so its digits never reach the game as answers.
// A byte that cannot belong to the sequence is kept and read as the next key: ESC [ 1 then 0x01
// gives Esc and Ctrl-A. Malformed UTF-8 costs one question mark per rejected byte, so a
// surrogate's three bytes give three, while the parenthesis after a lone lead byte survives.
const KeyCase escape_and_garbage[] = {
    {"\x1b", "\x1b", "Esc alone"},
    {"\x1b\x1b", "\x1b\x1b", "Esc twice"},
    {"\x1b\x1b[A", "\x1b\0\x48"s, "Esc, then Up"},
    {"\x1b\r", "\x1b\r", "Esc, then Enter"},
    {"\x1bO", "\0\x18"s, "Esc O with nothing after is Alt-O"},
    {"\x1b[", "\x1b", "a sequence cut after its introducer"},
    {"\x1b[12", "\x1b", "a cut sequence lets no digit through"},
    {"\x1b[1;5", "\x1b", "cut among its modifiers"},
    {"\x1b[[", "\x1b", "a cut Linux function key"},
    {"\x1b[[Z", "\x1b", "an unknown Linux function key"},
    {"\x1b[99~", "\x1b", "an unknown number"},
    {"\x1b[200~", "\x1b", "the start of a paste"},
    {"\x1b[?1;2c", "\x1b", "a terminal's answer to a query"},
    {"\x1b[1 q", "\x1b", "intermediate bytes"},
    {"\x1b[M", "\x1b", "an unknown final byte"},
    {"\x1bOz", "\x1b", "an unknown application key"},
    {"\x1b[1\x01", "\x1b\x01", "a control byte breaks a sequence"},
    {"\x1b[1\xc3\xa1", "\x1b\xa0", "a letter breaks a sequence"},
    {"\x1b[" + std::string(40, '1') + "~", "\x1b", "an endless sequence lets no digit through"},
    {"\x1b\xc3\xa1", "\x1b\xa0", "Esc before a letter"},
    {"\xff", "?", "a byte that is never UTF-8"},
    {"\x80", "?", "a stray continuation byte"},
    {"\xc3", "?", "a character cut short"},
    {"\xc3(", "?(", "a lead byte without its continuation"},
    {"\xc0\xaf", "??", "an overlong slash"},
    {"\xe0\x80\xaf", "???", "an overlong slash in three bytes"},
    {"\xed\xa0\x80", "???", "a surrogate"},
    {"\xf4\x90\x80\x80", "????", "beyond Unicode"},
};
INSTANTIATE_TEST_SUITE_P(Malformed, TerminalInput, testing::ValuesIn(escape_and_garbage));

// A key arrives in pieces: every beginning of it waits for the rest, and the
// whole gives the same key as at once.
TEST(TerminalKeys, AKeyInPiecesWaitsForItsEnd) {
    const std::string whole_keys[] = {"\x1b[A",
                                      "\x1bOP",
                                      "\x1b[24~",
                                      "\x1b[1;5A",
                                      "\x1b[[B",
                                      "\x1b"
                                      "a",
                                      "č",
                                      "\xe2\x82\xac",
                                      "\xf0\x9f\x98\x80"};
    for (const std::string& k : whole_keys) {
        // Stops one byte short of the whole key. Using nothing lets the caller keep the bytes and
        // try again when more arrive; ESC [ 2 4 ~ is tried with 1 to 4 bytes.
        for (std::size_t n = 1; n < k.size(); ++n)
            EXPECT_EQ(decode_terminal_key(k.substr(0, n), true).used, 0u)
                << "prefix of " << n << " bytes of " << testing::PrintToString(k);
        // The extra x must stay unread, which shows that the decoder takes exactly the key's own
        // bytes.
        const DecodedKey later = decode_terminal_key(k + "x", true);
        EXPECT_EQ(later.used, k.size()) << testing::PrintToString(k);
        EXPECT_EQ(later.key, decode_terminal_key(k, false).key) << testing::PrintToString(k);
    }
    // Esc waits, then reads as Esc; followed at once by a letter it is Alt.
    EXPECT_EQ(decode_terminal_key("\x1b", true).used, 0u);
    // With no more to come, the wait is over and Esc stands for itself.
    EXPECT_EQ(decode_terminal_key("\x1b", false).key, PcKey::character(0x1b));
    EXPECT_EQ(decode_terminal_key("\x1bx", true).key, PcKey::extended(0x2D));  // Alt-X
    // Enter forms no Alt pair with Esc, so Esc is settled at once even though more may come, and
    // Enter is left for the next call.
    const DecodedKey esc_enter = decode_terminal_key("\x1b\r", true);
    EXPECT_EQ(esc_enter.used, 1u);
    EXPECT_EQ(esc_enter.key, PcKey::character(0x1b));
}

// Whatever the terminal sends, every read makes progress and gives a key:
// all two-byte inputs, and every escape sequence of up to two bytes after
// its introducer.
TEST(TerminalKeys, EveryInputGivesAKey) {
    // A failed ASSERT returns from this lambda only, so the loops below go on with the next input.
    const auto check = [](const std::string& in) {
        for (const bool more : {false, true}) {
            const DecodedKey d = decode_terminal_key(in, more);
            ASSERT_LE(d.used, in.size()) << testing::PrintToString(in);
            // Waiting is allowed only while more may come. Otherwise at least one byte must be
            // used, or a caller that drops the used bytes would loop for ever.
            if (more && d.used == 0) continue;
            ASSERT_GE(d.used, 1u) << testing::PrintToString(in);
            ASSERT_TRUE(d.key.count == 1 || d.key.count == 2) << testing::PrintToString(in);
            if (d.key.count == 2) {
                ASSERT_EQ(d.key.bytes[0], 0) << testing::PrintToString(in);
            }
        }
    };
    for (int a = 0; a < 256; ++a)
        for (int b = 0; b < 256; ++b) {
            // The braces make a string of these two bytes, zeros included; parentheses would mean
            // a count and a fill character.
            const std::string two{static_cast<char>(a), static_cast<char>(b)};
            check(two);
            // When the first byte already ends the sequence, as A does, the second belongs to the
            // next key; hence the check asks for at most the input's size, not all of it.
            check("\x1b[" + two);
            check("\x1bO" + two);
        }
}

TEST(TerminalKeys, AltScanCodesFollowThePcKeyboardRows) {
    const std::string rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    // Codes rise by one along a row, so its first code is enough: P is at index 9 of the top row,
    // 0x10 + 9 = 0x19.
    const int first[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
        for (std::size_t i = 0; i < rows[r].size(); ++i) {
            const auto upper = static_cast<std::uint8_t>(rows[r][i]);
            EXPECT_EQ(alt_scan_code(upper), first[r] + static_cast<int>(i)) << rows[r][i];
            EXPECT_EQ(alt_scan_code(static_cast<std::uint8_t>(upper - 'A' + 'a')),
                      alt_scan_code(upper));
        }
    // Zero comes after 9 on the digit row: 0x78 for 1, plus 9, is 0x81.
    EXPECT_EQ(alt_scan_code('0'), 0x81);
    // Zero stands for a character without an Alt code.
    EXPECT_EQ(alt_scan_code('['), 0);
}

}  // namespace
}  // namespace dormak
