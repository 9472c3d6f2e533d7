// The screen as words, for a player who reads it rather than looks at it: a
// screen reader in the browser, or the plain lines of a terminal that cannot
// draw. The frames' asterisks and the runs of spaces that lay a screen out
// are left out; what is left of a row is its text, words apart by one space.
#pragma once

#include <functional>
#include <string>

#include "console/screen.hpp"

namespace dormak {

// How the code page's letters are written out.
enum class Charset {
    Utf8,   // as the screen shows them
    Ascii,  // the look-alikes of kamenicky_to_ascii, for a locale without UTF-8
};

// The text of one row (1-25), from column 1 to `last_col`. With
// `keep_trailing_gap`, a gap after the last word is kept as one space (for a
// row still being written, whose next word comes after it).
std::string row_reading(const Screen& s, int row, Charset charset, int last_col = Screen::cols,
                        bool keep_trailing_gap = false);

// The whole screen in UTF-8, one line per row that holds any text, empty rows
// skipped: what the page shows and its live region reads out. With `keep`,
// only the rows it keeps (it is given the row's number and its text).
std::string screen_reading(const Screen& s,
                           const std::function<bool(int, const std::string&)>& keep = {});

}  // namespace dormak
