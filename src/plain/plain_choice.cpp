#include "plain/plain_choice.hpp"

#include <langinfo.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace dormak {

bool full_screen_impossible() {
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return true;
    return isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1;
}

Charset locale_charset() {
    const char* codeset = nl_langinfo(CODESET);
    const bool utf8 = codeset != nullptr &&
                      (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    return utf8 ? Charset::Utf8 : Charset::Ascii;
}

}  // namespace dormak
