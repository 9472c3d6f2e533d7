// The screen as a screen reader should hear it: the rows in reading order,
// the frames' asterisks and the runs of spaces that lay the screen out left
// out, empty rows skipped.
#pragma once

#include <string>

#include "console/screen.hpp"

namespace dormak {

// UTF-8, one line per row that holds any text.
std::string screen_reading(const Screen& s);

}  // namespace dormak
