// The screen told in plain lines, for a terminal that cannot draw, a screen
// reader or braille display reading a terminal, an Emacs buffer, a script.
// Each time it is asked, it gives the text that is new on the screen since it
// last gave any: the whole screen after a clear, otherwise the rows that
// changed. A row is a line (see console/screen_text.hpp for what is left out
// of it; the page footer is its words, without the angle brackets around
// them), a run of empty rows is one empty line, and the row the cursor is
// writing (the option prompt, a count not finished yet) is given without its
// line end, so that what follows on that row continues the line.
#pragma once

#include <array>
#include <string>

#include "console/screen.hpp"
#include "console/screen_text.hpp"

namespace dormak {

class PlainWriter {
  public:
    explicit PlainWriter(Charset charset) : charset_(charset) {}

    // What is new since the last call (empty when nothing is).
    std::string update(const Screen& s);
    // What the player typed was echoed by the terminal (its line editing,
    // echo on): what the game echoes of it on the row being written is on
    // the player's screen already. With `line_end`, so is the end of the
    // line, and the output stands at the start of a line; without it (a part
    // of a line handed over by Ctrl-D) the row goes on after the typing.
    void typing_echoed(bool line_end) {
        echoed_ = true;
        echoed_line_end_ = line_end;
    }
    // The end of the game: a line left open is ended.
    std::string finish();

  private:
    // A row as it is written: the cursor's row up to the cursor when
    // nothing stands after it (`open` then), any other row in full.
    std::string row_now(const Screen& s, int row, bool& open) const;

    Charset charset_;
    // What has been written of each row since the last clear.
    std::array<std::string, Screen::rows + 1> written_{};
    unsigned long clears_ = 0;
    int open_row_ = 0;  // the row whose line has no end yet, 0 for none
    int last_row_ = 0;  // the row written last since the clear
    // The prompt's row whose answer the terminal echoed, until the game's
    // echo of it has come.
    int echoed_row_ = 0;
    // The terminal echoed a line of the player's after the last text: it
    // parts that text from the next as an empty line would.
    bool line_typed_ = false;
    bool echoed_ = false;
    bool echoed_line_end_ = false;
};

}  // namespace dormak
