// What the locale the program runs in (after setlocale) tells the game:
// whether it writes and reads UTF-8, the one answer the terminal's drawing,
// its key decoder and the plain lines all go by; and whether the player's
// keyboard types '+' on its key 1, which both key readers take for 1.
#pragma once

#include <langinfo.h>

#include <cstdlib>
#include <cstring>

#include "console/pc_keys.hpp"

namespace dormak {

inline bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

// A Slovak or Czech locale, by the variables the C library reads it from
// (see number_row_types_plus).
inline bool locale_number_row_plus() {
    return number_row_types_plus(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                 std::getenv("LANG"));
}

}  // namespace dormak
