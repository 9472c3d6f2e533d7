// The keys of plain lines. The player types a line and ends it: each
// character of it is one key, in order, as the PC's keyboard would have given
// it (a Slovak letter as its code-page byte, read as UTF-8; a character the
// code page lacks as '?', as the terminal machine gives it; a letter of the
// Slovak or Czech number row as the digit on its key, see number_row_digit);
// the line end is no key, and an empty line is the Enter key. A line's keys
// come only once its end has come, or the end of input.
//
// A line is keys typed ahead, and the PC's keyboard buffer held fifteen of
// them (typed_ahead_keys): of a longer line the reader keeps the first
// fifteen keys and drops the rest up to the line's end, as the PC dropped
// what was typed beyond its buffer. So the reader holds at most the bytes of
// one line's fifteen keys, beside the keys of the lines it was fed and has
// not yet given (the plain machine reads on only once it has taken them
// all), however long a line is, or whether it ends at all.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "console/pc_keys.hpp"

namespace dormak {

class LineReader {
  public:
    // The Enter key, as the PC gave it.
    static constexpr std::uint8_t enter = 13;
    // The keys kept of one line.
    static constexpr std::size_t line_keys = typed_ahead_keys;

    // `number_row_plus`: '+' is the key 1 of a Slovak or Czech keyboard
    // (see number_row_types_plus).
    explicit LineReader(bool number_row_plus = false) : number_row_plus_(number_row_plus) {}

    // Bytes as they were read.
    void feed(std::string_view bytes);
    // Input has ended: a last line without its end still gives its keys.
    void end();

    bool has_key() const { return !keys_.empty(); }
    std::uint8_t pop();

  private:
    void take_line();

    // The bytes of a line's first fifteen characters: a character is at
    // most four bytes of UTF-8, and a CR may end the line (CR LF).
    static constexpr std::size_t kept_bytes = 4 * line_keys + 1;

    bool number_row_plus_;
    // The line so far, at most kept_bytes of it.
    std::string partial_;
    // The line went on beyond what is kept of it.
    bool cut_ = false;
    std::deque<std::uint8_t> keys_;
};

}  // namespace dormak
