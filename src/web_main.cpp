// The game in the browser: the page calls dormak_play for each game, and
// gets its exit code when the game ends. The page asks for the code page's
// Unicode table once, to read key characters and the screen's cells.
#include <emscripten.h>

#include "console/code_page.hpp"
#include "shell/game.hpp"
#include "web/web_machine.hpp"

extern "C" {

EMSCRIPTEN_KEEPALIVE int dormak_play() {
    dormak::WebMachine machine;
    return dormak::run_game(machine);
}

EMSCRIPTEN_KEEPALIVE int dormak_unicode_of(int byte) {
    return static_cast<int>(dormak::kamenicky_to_unicode[static_cast<unsigned>(byte) & 0xFF]);
}

}  // extern "C"
