// The keys of plain lines. The player types a line and ends it: each
// character of it is one key, in order, as the PC's keyboard would have given
// it (a Slovak letter as its code-page byte, read as UTF-8; a character the
// code page lacks as '?', as the terminal machine gives it); the line end is
// no key, and an empty line is the Enter key. A line's keys come only once
// its end has come, or the end of input.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

namespace dormak {

class LineReader {
  public:
    // The Enter key, as the PC gave it.
    static constexpr std::uint8_t enter = 13;

    // Bytes as they were read.
    void feed(std::string_view bytes);
    // Input has ended: a last line without its end still gives its keys.
    void end();

    bool has_key() const { return !keys_.empty(); }
    std::uint8_t pop();

  private:
    void take_line(std::string_view line);

    std::string partial_;
    std::deque<std::uint8_t> keys_;
};

}  // namespace dormak
