// When the game is told in plain lines rather than drawn on the full screen.
#pragma once

#include "console/screen_text.hpp"

namespace dormak {

// The full screen cannot work: the terminal cannot move its cursor (TERM
// dumb or unset), or standard input or output is no terminal at all (a file
// of answers, a pipe).
bool full_screen_impossible();

// UTF-8 in a UTF-8 locale, the ASCII look-alikes otherwise (as the full
// screen does). setlocale(LC_ALL, "") must have run before.
Charset locale_charset();

}  // namespace dormak
