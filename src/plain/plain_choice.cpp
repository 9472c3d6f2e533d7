/*
 * Judges the terminal by TERM and isatty, and the charset by the locale.
 */
#include "plain/plain_choice.hpp"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "posix/locale_utf8.hpp"

namespace dormak {

bool full_screen_impossible() {
    const char* term = std::getenv("TERM");
    // An empty TERM counts as unset; the null test must come before both reads.
    if (term == nullptr || *term == '\0' || std::strcmp(term, "dumb") == 0) return true;
    return isatty(STDIN_FILENO) != 1 || isatty(STDOUT_FILENO) != 1;
}

Charset locale_charset() {
    return locale_is_utf8() ? Charset::Utf8 : Charset::Ascii;
}

}  // namespace dormak
