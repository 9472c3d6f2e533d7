// The terminal's keyboard turned into the PC's: what a terminal sends for a
// key (a byte, a UTF-8 character, an escape sequence) becomes the byte or
// bytes the PC's keyboard would have given for it.
//
// The game reads the terminal's bytes itself rather than through curses'
// keypad mode, because everything a terminal may send has to be accounted
// for: a terminal's reply, a mouse report or a paste is read whole and gives
// nothing, so no digit inside a sequence can ever answer a question.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/pc_keys.hpp"

namespace dormak {

// What the decoder needs to know of the player's locale.
struct KeyLocale {
    // The terminal's characters are UTF-8 (the locale's codeset): a string's
    // payload is then read as UTF-8, so that a byte inside a character is
    // never taken for the 8-bit string terminator.
    bool utf8 = true;
    // A Slovak or Czech locale: its keyboard's key 1 types '+', which then
    // answers 1. (A US keyboard types '+' too, so elsewhere it stays '+'.)
    bool number_row_plus = false;

    // From the locale's variables as the C library reads them: the first of
    // LC_ALL, LC_CTYPE and LANG that is set and not empty names the locale
    // (nullptr for one that is not set).
    static KeyLocale from(const char* lc_all, const char* lc_ctype, const char* lang, bool utf8);
    // The running program's (setlocale(LC_ALL, "") must have run before).
    static KeyLocale of_environment();
};

// A key as the terminal's terminfo entry describes it: the sequence it
// sends (ESC [ ... or ESC O ...) and the PC's key for it.
struct SequenceKey {
    std::string sequence;
    PcKey key;
};
using SequenceKeys = std::vector<SequenceKey>;

// The keys of a terminfo entry, read through `capability` (a string
// capability by its name, nullptr when the entry has none): kf1-kf63 by
// terminfo's rule (F13-F24 are Shift-F1-F12, then Ctrl, Ctrl-Shift, Alt,
// Alt-Shift), and the cursor and editing keys with and without their
// modifiers (kLFT, kLFT5, ...), which a modifier leaves as they are.
SequenceKeys terminfo_keys(const std::function<const char*(const char*)>& capability);

// Turns the terminal's bytes, one at a time, into PC keys. It follows the
// grammar of ECMA-48 (the standard behind every terminal's escape
// sequences), so every sequence is read to its end, however long and
// however it is cut into reads:
// - ESC [ ... final (CSI) and ESC O ... final (SS3): a cursor, function or
//   keypad key when the game knows it, by its own tables or else by the
//   terminal's terminfo entry (terminfo_keys), nothing otherwise (focus
//   reports, SGR mouse reports, replies to queries); ESC [ number $ is
//   rxvt's Shift with a key (ESC [ 3 $ is Shift-Delete), which ECMA-48
//   would read as unfinished;
// - ESC [ M and three bytes: a mouse report (X10), nothing; in xterm's
//   UTF-8 mode (1005) each of the three may be a character of two bytes;
// - ESC ] ... (OSC) to BEL or ESC \, and ESC P, ESC X, ESC ^, ESC _ (DCS,
//   SOS, PM, APC) to ESC \: nothing;
// - ESC [ 200 ~ ... ESC [ 201 ~: a paste, which is not typing: nothing;
// - ESC and a letter or digit: that key with Alt;
// - a lone ESC: Esc, once nothing has followed for a while;
// - a character: its byte in the code page, as the core's keyboard gives it
//   (console/pc_keys.hpp: a letter of the Slovak or Czech number row is the
//   digit of its key, a character without a byte or with only a control
//   glyph is '?').
// The 8-bit forms of the introducers (CSI 0x9B, SS3 0x8F, OSC 0x9D, DCS
// 0x90, SOS 0x98, PM 0x9E, APC 0x9F, as bytes or as UTF-8 characters) begin
// the same sequences, and ST (0x9C) ends a string as ESC \ does. Another C1
// control sent as a UTF-8 character is no key.
// A sequence broken off by a byte that cannot belong to it gives nothing,
// and the byte is read afresh; CAN and SUB break it off and are gone too.
// One that stops arriving is abandoned once nothing has come for a while.
class KeyDecoder {
  public:
    // What one byte completed: none, one key, or the key of a sequence
    // broken off followed by the key of the byte that broke it.
    struct Keys {
        PcKey key[2];
        int count = 0;
        void add(PcKey k) {
            if (count < 2) key[count++] = k;
        }
    };

    explicit KeyDecoder(KeyLocale locale = {}, SequenceKeys terminal_keys = {})
        : locale_(locale),
          terminal_keys_(std::make_shared<const SequenceKeys>(std::move(terminal_keys))) {}

    Keys put(std::uint8_t b);
    // Whether something is open that reads differently when more follows:
    // a lone Esc, an Esc followed by an introducer, a control sequence or a
    // string not yet ended, the start of a UTF-8 character, a mouse report.
    // Such an input is taken as it stands (time_out) when nothing follows
    // for a while. Only a paste waits for its end however long it takes.
    bool waiting() const;
    // Nothing followed in time: a lone Esc is Esc, ESC and an introducer
    // that is a letter is Alt with it (ESC O is Alt-O), the Esc inside a
    // string ends the string and is Esc, half a UTF-8 character is '?'. A
    // sequence or string left open (Alt-[ and Alt-P begin one, and so does
    // a stray 8-bit C1 byte) is abandoned without a key, so the keys after
    // it count again; none of its bytes passes for a key.
    Keys time_out();
    // Forgets whatever is open.
    void reset() {
        KeyDecoder fresh{locale_};
        fresh.terminal_keys_ = terminal_keys_;
        *this = fresh;
    }

  private:
    enum class State : std::uint8_t {
        ground,
        escape,          // ESC
        introducer,      // ESC and [ O P ] X ^ or _
        control,         // inside ESC [ ... or ESC O ...
        linux_function,  // ESC [ [
        mouse,           // the three bytes of ESC [ M
        string,          // inside OSC, DCS, SOS, PM or APC
        string_escape,   // ESC inside a string
        paste,           // between ESC [ 200 ~ and ESC [ 201 ~
        utf8,            // inside a UTF-8 character
    };
    void ground(std::uint8_t b, Keys& out);
    void escape(std::uint8_t b, Keys& out);
    void introducer(std::uint8_t b, Keys& out);
    void control(std::uint8_t b, Keys& out);
    void string(std::uint8_t b);
    void utf8(std::uint8_t b, Keys& out);
    void mouse(std::uint8_t b, Keys& out);
    void begin_control();
    void end_control(std::uint8_t final, Keys& out);
    void known_control(std::uint8_t final, Keys& out);
    void eight_bit_control(char32_t c);
    void character(char32_t c, Keys& out);

    KeyLocale locale_;
    std::shared_ptr<const SequenceKeys> terminal_keys_;
    State state_ = State::ground;
    std::uint8_t introducer_ = 0;  // [ O P ] X ^ _
    // The sequence's parameters so far.
    int first_number_ = -1;  // -1: none yet
    int second_number_ = 0;
    int numbers_ = 0;
    bool plain_ = true;  // only digits and ';', no intermediate bytes
    // The sequence so far in its 7-bit form, to look it up among the
    // terminal's keys (a longer one is no key of theirs).
    char sequence_[16] = {};
    std::uint8_t sequence_length_ = 0;
    // Bytes still to come: of a mouse report, of a UTF-8 character; in a
    // string, the continuation bytes of the character it holds.
    int left_ = 0;
    // A mouse report's byte that may begin a coordinate in UTF-8 (xterm's
    // mode 1005); in a string, a C2 that may begin ST as UTF-8.
    bool lead_ = false;
    // The last bytes of a paste, the newest lowest, to find its end marker.
    std::uint64_t tail_ = 0;
    // A UTF-8 character so far, and the range its next byte must be in.
    char32_t code_ = 0;
    std::uint8_t next_low_ = 0x80;
    std::uint8_t next_high_ = 0xBF;
};

// A whole input, all of it there, as the PC bytes it gives (what is still
// open at its end is taken as it stands, then forgotten).
std::string decode_terminal_input(std::string_view in, KeyLocale locale = {},
                                  SequenceKeys terminal_keys = {});

}  // namespace dormak
