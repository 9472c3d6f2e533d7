// Whether the locale the program runs in (after setlocale) writes and reads
// UTF-8: the one answer the terminal's drawing, its key decoder and the
// plain lines all go by.
#pragma once

#include <langinfo.h>

#include <cstring>

namespace dormak {

inline bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace dormak
