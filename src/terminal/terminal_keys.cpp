#include "terminal/terminal_keys.hpp"

#include <cstddef>
#include <utility>

#include "posix/locale_utf8.hpp"
#include "terminal/terminal_key_tables.hpp"

namespace dormak {

using namespace key_tables;

KeyLocale KeyLocale::from(const char* lc_all, const char* lc_ctype, const char* lang, bool utf8) {
    return KeyLocale{.utf8 = utf8,
                     .number_row_plus = number_row_types_plus(lc_all, lc_ctype, lang)};
}

KeyLocale KeyLocale::of_environment() {
    return KeyLocale{.utf8 = locale_is_utf8(), .number_row_plus = locale_number_row_plus()};
}

namespace {

// Whether the last bytes of a paste (the newest in the lowest byte) are one
// of its end markers.
bool ends_paste(std::uint64_t tail) {
    static_assert(paste_end_longest <= sizeof tail);
    for (const std::string_view end : paste_ends) {
        std::uint64_t t = tail;
        bool match = true;
        for (std::size_t i = end.size(); i-- > 0; t >>= 8)
            if ((t & 0xFF) != static_cast<std::uint8_t>(end[i])) {
                match = false;
                break;
            }
        if (match) return true;
    }
    return false;
}

}  // namespace

KeyDecoder::Keys KeyDecoder::put(std::uint8_t b) {
    Keys out;
    switch (state_) {
        case State::ground:
            ground(b, out);
            break;
        case State::escape:
            escape(b, out);
            break;
        case State::introducer:
            introducer(b, out);
            break;
        case State::control:
            control(b, out);
            break;
        case State::linux_function: {
            PcKey k;
            if (find_key(linux_function_keys, b, k)) {
                out.add(k);
                state_ = State::ground;
            } else if (is_final(b)) {
                state_ = State::ground;
            } else {
                state_ = State::ground;
                ground(b, out);
            }
            break;
        }
        case State::mouse:
            mouse(b, out);
            break;
        case State::string:
            string(b);
            break;
        case State::string_escape:
            if (b == '\\') {
                state_ = State::ground;  // ESC \ is the string terminator
            } else {
                // The string was broken off; the Esc begins something new.
                state_ = State::escape;
                escape(b, out);
            }
            break;
        case State::paste:
            // Everything up to the end marker is dropped.
            tail_ = (tail_ << 8) | b;
            if (ends_paste(tail_)) state_ = State::ground;
            break;
        case State::utf8:
            utf8(b, out);
            break;
    }
    return out;
}

void KeyDecoder::ground(std::uint8_t b, Keys& out) {
    if (b == esc) {
        state_ = State::escape;
    } else if (b == 0) {
        out.add(ext(scan::ctrl_at));
    } else if (b == 0x7F) {
        out.add(chr(8));  // Backspace sends DEL
    } else if (b < 0x80) {
        // '+' is the key labelled 1 of a Slovak or Czech keyboard.
        const char digit = number_row_digit(b, locale_.number_row_plus);
        out.add(chr(digit != 0 ? static_cast<std::uint8_t>(digit) : b));
    } else if (is_c1_introducer(b)) {
        eight_bit_control(b);
    } else if (b == c1_string_terminator) {
        // A terminator with no string: no key.
    } else if (b >= 0xC2 && b <= 0xF4) {
        // The first byte of a UTF-8 character, and the range of the second
        // that keeps it the shortest form of a character of Unicode.
        state_ = State::utf8;
        next_low_ = 0x80;
        next_high_ = 0xBF;
        if (b <= 0xDF) {
            left_ = 1;
            code_ = b & 0x1Fu;
        } else if (b <= 0xEF) {
            left_ = 2;
            code_ = b & 0x0Fu;
            if (b == 0xE0) next_low_ = 0xA0;   // no overlong forms
            if (b == 0xED) next_high_ = 0x9F;  // no surrogates
        } else {
            left_ = 3;
            code_ = b & 0x07u;
            if (b == 0xF0) next_low_ = 0x90;   // no overlong forms
            if (b == 0xF4) next_high_ = 0x8F;  // nothing beyond U+10FFFF
        }
    } else {
        out.add(bad_character);  // never part of UTF-8
    }
}

void KeyDecoder::utf8(std::uint8_t b, Keys& out) {
    if (b < next_low_ || b > next_high_) {
        // A character broken off: one '?' for it, and the byte afresh.
        out.add(bad_character);
        state_ = State::ground;
        ground(b, out);
        return;
    }
    code_ = (code_ << 6) | (b & 0x3Fu);
    next_low_ = 0x80;
    next_high_ = 0xBF;
    if (--left_ > 0) return;
    state_ = State::ground;
    character(code_, out);
}

void KeyDecoder::character(char32_t c, Keys& out) {
    if (c >= 0x80 && c <= 0x9F) {
        // A C1 control as a UTF-8 character: the introducers begin their
        // sequences; no terminal types the others as a key.
        if (is_c1_introducer(c)) eight_bit_control(c);
        return;
    }
    // The letters of the Slovak and Czech number rows are the digits
    // printed on their keys: the game never asks for such a letter, and a
    // Slovak player's key 1 must answer 1. A wrong key is echoed as the
    // digit, which is what its key shows.
    if (const char digit = number_row_digit(c, locale_.number_row_plus)) {
        out.add(chr(static_cast<std::uint8_t>(digit)));
        return;
    }
    out.add(chr(static_cast<std::uint8_t>(typed_character_byte(c))));
}

void KeyDecoder::eight_bit_control(char32_t c) {
    introducer_ = seven_bit_form(c);
    if (is_string_introducer(introducer_)) {
        state_ = State::string;
        left_ = 0;
        lead_ = false;
    } else {
        // CSI or SS3: no Alt key looks like it, so nothing waits to tell
        // them apart, and the sequence has begun in earnest.
        begin_control();
    }
}

void KeyDecoder::escape(std::uint8_t b, Keys& out) {
    if (b == '[' || b == 'O' || is_string_introducer(b)) {
        state_ = State::introducer;
        introducer_ = b;
    } else if (b == esc) {
        out.add(esc_key);  // Esc, and another Esc begins
    } else if (const std::uint8_t alt = alt_scan_code(b)) {
        out.add(ext(alt));  // Alt with a letter or a digit arrives as Esc and the key
        state_ = State::ground;
    } else {
        // Esc itself, followed by some other key.
        out.add(esc_key);
        state_ = State::ground;
        ground(b, out);
    }
}

void KeyDecoder::introducer(std::uint8_t b, Keys& out) {
    if (is_string_introducer(introducer_)) {
        state_ = State::string;
        left_ = 0;
        lead_ = false;
        string(b);
        return;
    }
    if (introducer_ == '[' && b == '[') {
        state_ = State::linux_function;
        return;
    }
    if (is_parameter(b) || is_intermediate(b) || is_final(b)) {
        begin_control();
        control(b, out);
        return;
    }
    // Not a sequence after all: ESC and the introducer as they stand.
    const Keys before = time_out();
    for (int i = 0; i < before.count; ++i) out.add(before.key[i]);
    ground(b, out);
}

void KeyDecoder::begin_control() {
    state_ = State::control;
    first_number_ = -1;
    second_number_ = 0;
    numbers_ = 0;
    plain_ = true;
    sequence_[0] = static_cast<char>(esc);
    sequence_[1] = static_cast<char>(introducer_);
    sequence_length_ = 2;
}

void KeyDecoder::control(std::uint8_t b, Keys& out) {
    if (sequence_length_ < sizeof sequence_) sequence_[sequence_length_] = static_cast<char>(b);
    if (sequence_length_ <= sizeof sequence_) ++sequence_length_;
    if (b == rxvt_shift && introducer_ == '[' && plain_ && numbers_ == 1 && first_number_ >= 0) {
        end_control(b, out);
    } else if (is_parameter(b)) {
        if (b >= '0' && b <= '9' && plain_) {
            if (numbers_ == 0) numbers_ = 1;
            if (numbers_ == 1) {
                if (first_number_ < 0) first_number_ = 0;
                if (first_number_ < 10000) first_number_ = first_number_ * 10 + (b - '0');
            } else if (numbers_ == 2 && second_number_ < 10000) {
                second_number_ = second_number_ * 10 + (b - '0');
            }
        } else if (b == ';' && plain_) {
            if (numbers_ == 0) numbers_ = 1;
            ++numbers_;
        } else {
            plain_ = false;  // a private marker, a colon, a parameter after an intermediate
        }
    } else if (is_intermediate(b)) {
        plain_ = false;
    } else if (is_final(b)) {
        end_control(b, out);
    } else {
        // Broken off: nothing of it passes.
        state_ = State::ground;
        if (b != can && b != sub) ground(b, out);
    }
}

void KeyDecoder::end_control(std::uint8_t final, Keys& out) {
    const int before = out.count;
    known_control(final, out);
    if (out.count != before || state_ != State::ground || sequence_length_ > sizeof sequence_)
        return;
    const std::string_view sequence(sequence_, sequence_length_);
    for (const SequenceKey& k : *terminal_keys_)
        if (k.sequence == sequence) {
            out.add(k.key);
            return;
        }
}

void KeyDecoder::known_control(std::uint8_t final, Keys& out) {
    state_ = State::ground;
    // A key has at most its number and a modifier, and a number other than
    // 1 before a letter is no key: a cursor position report (ESC [ 12 ; 40 R)
    // is not Shift-F3.
    if (!plain_ || numbers_ > 2) return;
    const bool key_letter = first_number_ <= 1;
    // With one number it is the modifier after an SS3 (old xterms: ESC O 2 P
    // is Shift-F1), the key's number after a CSI.
    const int modifier_parameter =
        numbers_ == 2 ? second_number_ : (introducer_ == 'O' && numbers_ == 1 ? first_number_ : 1);
    const Modifier modifier = xterm_modifier(modifier_parameter);
    PcKey k;
    if (introducer_ == 'O') {
        if (numbers_ == 0 && find_key(keypad_keys, final, k))
            out.add(k);
        else if (const int n = function_key(function_finals, final))
            out.add(ext(function_key_scan(n, modifier)));
        else if (find_key(cursor_keys, final, k))
            out.add(k);
        return;
    }
    if (final == 'M' && numbers_ == 0) {
        state_ = State::mouse;  // X10 mouse report: three bytes follow
        left_ = 3;
        lead_ = false;
        return;
    }
    // rxvt's keys with Shift, Ctrl or both: ESC [ number and $, ^ or @ in
    // place of the ~ (ESC [ 3 ^ is Ctrl-Delete, ESC [ 23 $ Shift-F11).
    if (const Modifier m = rxvt_modifier(final);
        m != Modifier::none && numbers_ == 1 && first_number_ >= 0) {
        if (const int f = function_key(function_numbers, first_number_))
            out.add(ext(function_key_scan(f, m)));
        for (const NumberKey& t : tilde_keys)
            if (t.number == first_number_) out.add(ext(t.scan));
        return;
    }
    if (final == '~') {
        const int n = first_number_ < 0 ? 1 : first_number_;
        if (n == paste_start_number && numbers_ == 1) {
            state_ = State::paste;
            tail_ = 0;
            return;
        }
        if (const int f = function_key(function_numbers, n))
            out.add(ext(function_key_scan(f, modifier)));
        for (const NumberKey& t : tilde_keys)
            if (t.number == n) out.add(ext(t.scan));
        return;
    }
    if (!key_letter) return;
    if (const int f = function_key(function_finals, final))
        out.add(ext(function_key_scan(f, modifier)));
    else if (find_key(cursor_keys, final, k))
        out.add(k);
}

void KeyDecoder::string(std::uint8_t b) {
    // ST as a byte ends the string, unless in a UTF-8 locale it is the last
    // byte of a character the string holds (Ŝ is C5 9C); as a UTF-8
    // character (C2 9C) it ends it too.
    const bool in_character = locale_.utf8 && left_ > 0;
    const bool after_c2 = lead_;
    lead_ = false;
    if (locale_.utf8) {
        if (b >= 0x80 && b <= 0xBF && left_ > 0)
            --left_;
        else
            left_ = b >= 0xC2 && b <= 0xDF   ? 1
                    : b >= 0xE0 && b <= 0xEF ? 2
                    : b >= 0xF0 && b <= 0xF4 ? 3
                                             : 0;
        lead_ = b == 0xC2;
    }
    if (b == esc)
        state_ = State::string_escape;
    else if (b == bel && introducer_ == ']')
        state_ = State::ground;  // xterm's end of OSC
    else if (b == can || b == sub)
        state_ = State::ground;
    else if (b == c1_string_terminator && (!in_character || after_c2))
        state_ = State::ground;
}

void KeyDecoder::mouse(std::uint8_t b, Keys& out) {
    // Three bytes: button, column, row, each 32 more than its value. In
    // xterm's UTF-8 mode (1005) a value above 95 is a character of two
    // bytes, so a lead byte followed by a continuation byte is one
    // coordinate (a click at column 200 is C3 A8; without the mode it
    // would be the single byte E8).
    if (lead_) {
        lead_ = false;
        const bool continuation = b >= 0x80 && b <= 0xBF;
        if (--left_ == 0) {
            state_ = State::ground;
            if (!continuation) ground(b, out);  // the lead byte was the whole coordinate
            return;
        }
        if (continuation) return;
        // The lead byte was a coordinate of its own; this byte is the next.
    }
    if (b >= 0xC2 && b <= 0xDF) {
        lead_ = true;
        return;
    }
    if (--left_ == 0) state_ = State::ground;
}

bool KeyDecoder::waiting() const {
    // Everything but a paste: what a terminal sends by itself (a reply, a
    // report) arrives whole, so a sequence that stops arriving was typed
    // (Alt-[ begins a CSI, Alt-P a DCS) and must not swallow the keys after
    // it. A paste is the player's own text, as long as it is, and keeps
    // waiting for its end marker.
    return state_ != State::ground && state_ != State::paste;
}

KeyDecoder::Keys KeyDecoder::time_out() {
    Keys out;
    switch (state_) {
        case State::escape:
        case State::string_escape:
            out.add(esc_key);
            state_ = State::ground;
            break;
        case State::introducer:
            if (const std::uint8_t alt = alt_scan_code(introducer_)) out.add(ext(alt));
            state_ = State::ground;
            break;
        case State::utf8:
            out.add(bad_character);
            state_ = State::ground;
            break;
        case State::control:
        case State::linux_function:
        case State::mouse:
        case State::string:
            // Abandoned: none of it is a key, and what comes next counts
            // again. (A mouse report waiting for the second byte of its last
            // coordinate had its row in the lead byte.)
            state_ = State::ground;
            break;
        case State::ground:
        case State::paste:
            break;
    }
    return out;
}

SequenceKeys terminfo_keys(const std::function<const char*(const char*)>& capability) {
    SequenceKeys keys;
    const auto add = [&](const std::string& name, PcKey key) {
        const char* s = capability(name.c_str());
        if (s == nullptr || s[0] != static_cast<char>(esc) || (s[1] != '[' && s[1] != 'O')) return;
        const std::string_view sequence(s);
        // Longer than any key; the decoder would not keep it.
        if (sequence.size() > 16) return;
        keys.push_back({std::string(sequence), key});
    };
    // terminfo counts the function keys with modifiers on: F13 is Shift-F1,
    // F25 Ctrl-F1, F37 Ctrl-Shift-F1, F49 Alt-F1, F61 Alt-Shift-F1.
    constexpr struct {
        bool shift, ctrl, alt;
    } groups[] = {{false, false, false}, {true, false, false}, {false, true, false},
                  {true, true, false},   {false, false, true}, {true, false, true}};
    for (int n = 1; n <= 63; ++n) {
        const auto& g = groups[(n - 1) / 12];
        add("kf" + std::to_string(n),
            ext(function_key_scan((n - 1) % 12 + 1, held_modifier(g.shift, g.ctrl, g.alt))));
    }
    for (const TerminfoKey& k : terminfo_cursor_keys) {
        add(k.plain, ext(k.scan));
        if (*k.shifted == '\0') continue;
        add(k.shifted, ext(k.scan));
        // xterm's extended names for the other modifiers: 3 Alt, 4 Alt-Shift,
        // 5 Ctrl, 6 Ctrl-Shift, 7 Ctrl-Alt.
        for (char m = '3'; m <= '7'; ++m) add(std::string(k.shifted) + m, ext(k.scan));
    }
    return keys;
}

std::string decode_terminal_input(std::string_view in, KeyLocale locale,
                                  SequenceKeys terminal_keys) {
    KeyDecoder d(locale, std::move(terminal_keys));
    std::string out;
    const auto append = [&out](const KeyDecoder::Keys& keys) {
        for (int k = 0; k < keys.count; ++k)
            for (int i = 0; i < keys.key[k].count; ++i)
                out += static_cast<char>(keys.key[k].bytes[i]);
    };
    for (const char c : in) append(d.put(static_cast<std::uint8_t>(c)));
    append(d.time_out());
    return out;
}

}  // namespace dormak
