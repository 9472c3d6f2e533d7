// The terminal's keyboard turned into the PC's: what a terminal sends for a
// key (a byte, a UTF-8 character, an escape sequence) becomes the byte or
// bytes the PC's keyboard would have given for it.
//
// The game reads the terminal's bytes itself rather than through curses'
// keypad mode, because everything a terminal may send has to be accounted
// for: a terminal's reply, a mouse report or a paste is read whole and gives
// nothing, so no digit inside a sequence can ever answer a question.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dormak {

// PC scan codes of the keys that have no character.
namespace scan {
inline constexpr std::uint8_t ctrl_at = 0x03;  // Ctrl-@ (Ctrl-Space): NUL, then 3
inline constexpr std::uint8_t shift_tab = 0x0F;
inline constexpr std::uint8_t f1 = 0x3B;
inline constexpr std::uint8_t f2 = 0x3C;
inline constexpr std::uint8_t f3 = 0x3D;
inline constexpr std::uint8_t f4 = 0x3E;
inline constexpr std::uint8_t f5 = 0x3F;
inline constexpr std::uint8_t f6 = 0x40;
inline constexpr std::uint8_t f7 = 0x41;
inline constexpr std::uint8_t f8 = 0x42;
inline constexpr std::uint8_t f9 = 0x43;
inline constexpr std::uint8_t f10 = 0x44;
inline constexpr std::uint8_t f11 = 0x85;
inline constexpr std::uint8_t f12 = 0x86;
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t page_up = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t centre = 0x4C;  // the keypad's 5 without Num Lock
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t page_down = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
}  // namespace scan

// One key as the PC's keyboard gave it: a character key is one byte; a key
// without a character is 0 followed by its scan code.
struct PcKey {
    std::uint8_t bytes[2]{};
    std::uint8_t count = 0;

    static constexpr PcKey character(std::uint8_t b) { return PcKey{{b, 0}, 1}; }
    static constexpr PcKey extended(std::uint8_t scan_code) { return PcKey{{0, scan_code}, 2}; }
    bool operator==(const PcKey&) const = default;
};

// Turns the terminal's bytes, one at a time, into PC keys. It follows the
// grammar of ECMA-48 (the standard behind every terminal's escape
// sequences), so every sequence is read to its end, however long and
// however it is cut into reads:
// - ESC [ ... final (CSI) and ESC O ... final (SS3): a cursor, function or
//   keypad key when the game knows it, nothing otherwise (focus reports,
//   SGR mouse reports, replies to queries);
// - ESC [ M and three bytes: a mouse report (X10), nothing;
// - ESC ] ... (OSC) to BEL or ESC \, and ESC P, ESC X, ESC ^, ESC _ (DCS,
//   SOS, PM, APC) to ESC \: nothing;
// - ESC [ 200 ~ ... ESC [ 201 ~: a paste, which is not typing: nothing;
// - ESC and a letter or digit: that key with Alt;
// - a lone ESC: Esc, once nothing has followed for a moment.
// A sequence broken off by a byte that cannot belong to it gives nothing,
// and the byte is read afresh; CAN and SUB break it off and are gone too.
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

    Keys put(std::uint8_t b);
    // Whether what came last reads differently when more follows at once:
    // a lone Esc, an Esc followed by an introducer, the Esc that may begin a
    // string's terminator, the start of a UTF-8 character. Such an input is
    // taken as it stands (time_out) when nothing follows for a moment.
    bool waiting() const;
    // Nothing followed in time: a lone Esc is Esc, ESC and an introducer
    // that is a letter is Alt with it (ESC O is Alt-O), the Esc inside a
    // string ends the string and is Esc, half a UTF-8 character is '?'.
    // A sequence begun in earnest (ESC [ 1 ...) is not taken at all: the rest
    // of it is on its way, and none of it must pass for a key.
    Keys time_out();
    // Forgets whatever is open.
    void reset() { *this = KeyDecoder{}; }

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
    void begin_control();
    void end_control(std::uint8_t final, Keys& out);

    State state_ = State::ground;
    std::uint8_t introducer_ = 0;  // [ O P ] X ^ _
    // The sequence's parameters so far.
    int first_number_ = -1;  // -1: none yet
    int numbers_ = 0;
    bool plain_ = true;  // only digits and ';', no intermediate bytes
    // Bytes still to come: of a mouse report, of a UTF-8 character.
    int left_ = 0;
    // How much of the paste's end marker has come.
    std::size_t marker_ = 0;
    // A UTF-8 character so far, and the range its next byte must be in.
    char32_t code_ = 0;
    std::uint8_t next_low_ = 0x80;
    std::uint8_t next_high_ = 0xBF;
};

// A whole input, all of it there, as the PC bytes it gives (what is still
// open at its end is taken as it stands, then forgotten).
std::string decode_terminal_input(std::string_view in);

// The Alt scan code of a letter or digit, or 0 for any other byte.
std::uint8_t alt_scan_code(std::uint8_t ch);

}  // namespace dormak
