// The screen model read back as text, for the tests: whole rows as they
// stand, with their spaces, in UTF-8. (The game itself reads its screen only
// as console/screen_text.hpp does, for a player.) In namespace dormak beside
// Screen, so a test calls them unqualified.
#pragma once

#include <string>
#include <string_view>

#include "console/screen.hpp"

namespace dormak {

// One row (1-25) as UTF-8, trailing spaces kept (80 characters).
std::string row_text(const Screen& s, int row);
// The same with trailing spaces removed.
std::string row_trimmed(const Screen& s, int row);
// The whole screen, 25 lines of UTF-8 joined by '\n', trailing spaces removed.
std::string screen_text(const Screen& s);
// Nothing but blank cells on the row.
bool row_blank(const Screen& s, int row);
// Kamenický bytes to UTF-8 (for reading texts in tests and for proofreading).
std::string kamenicky_to_utf8(std::string_view bytes);

}  // namespace dormak
