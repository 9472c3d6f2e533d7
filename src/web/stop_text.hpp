// What the page is told each time the game stops to wait for a key: the
// screen's text, which the page shows beside a screen too small for its
// letters to be read, and what the screen reader says. The reader hears a
// page footer or the option prompt the first time in a game only (the game's
// description says how to go on); each screen's own text it hears every time.
#pragma once

#include <set>
#include <string>

#include "console/screen.hpp"

namespace dormak {

class StopText {
  public:
    // The game is about to write what it stops at (a page footer, the option
    // prompt, a framed menu's "???") on row `row` of the screen.
    void stopping_at(int row) { row_ = row; }
    // Whether a stop has been announced since the last one was read.
    bool stopping() const { return row_ != 0; }

    struct Reading {
        std::string screen;  // every row that holds text, one line each
        std::string reader;  // the same, the stop's row only the first time
    };
    // The screen's text at the stop announced, which is then done with.
    Reading read(const Screen& s);

  private:
    int row_ = 0;
    // The stops' rows the reader has heard in this game, as they read.
    std::set<std::string> said_;
};

}  // namespace dormak
