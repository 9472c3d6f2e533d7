// The game in the browser: the page calls dormak_play for each game, and
// gets its exit code when the game ends. The page reads the code page from
// here too: the Unicode of the screen's bytes, and the byte of a key's
// character.
#include <emscripten.h>

#include "console/code_page.hpp"
#include "shell/game.hpp"
#include "story/story.hpp"
#include "web/web_machine.hpp"

extern "C" {

EMSCRIPTEN_KEEPALIVE int dormak_play() {
    dormak::WebMachine machine;
    return dormak::run_game(machine, dormak::play_story);
}

EMSCRIPTEN_KEEPALIVE int dormak_unicode_of(int byte) {
    return static_cast<int>(dormak::kamenicky_to_unicode[static_cast<unsigned>(byte) & 0xFF]);
}

// The byte of a key's character, or -1. A character whose only byte is one
// of the PC's control glyphs (a smiley, a card suit) gives none: a key
// press never types a control byte.
EMSCRIPTEN_KEEPALIVE int dormak_byte_of(int code_point) {
    const int b = dormak::unicode_to_kamenicky(static_cast<char32_t>(code_point));
    return b >= 0x20 ? b : -1;
}

}  // extern "C"
