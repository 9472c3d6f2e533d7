// The game in the browser: the page calls dormak_play for each game, and
// gets its exit code when the game ends. The page reads the PC's facts from
// here too, so that they are kept once: the Unicode of the screen's bytes,
// the byte of a key's character, the keyboard's codes, and the VGA palette
// its colours are drawn in.
#include <emscripten.h>

#include <iterator>

#include "console/code_page.hpp"
#include "console/pc_keys.hpp"
#include "console/vga_palette.hpp"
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

// ---- the keyboard ----

// The byte a key's character gives the game ('?' for one it cannot type).
EMSCRIPTEN_KEEPALIVE int dormak_byte_of(int code_point) {
    return dormak::typed_character_byte(static_cast<char32_t>(code_point));
}

// The digit of the Slovak or Czech number row's key that types the
// character, '+' included (the page knows the key's place), or -1.
EMSCRIPTEN_KEEPALIVE int dormak_number_row_digit(int code_point) {
    const char d = dormak::number_row_digit(static_cast<char32_t>(code_point), true);
    return d != 0 ? d : -1;
}

// The keys without a character, by the browser's names for them.
EMSCRIPTEN_KEEPALIVE int dormak_named_key_count() {
    return static_cast<int>(std::size(dormak::named_keys));
}
EMSCRIPTEN_KEEPALIVE const char* dormak_named_key_name(int i) {
    return dormak::named_keys[i].name;
}
EMSCRIPTEN_KEEPALIVE int dormak_named_key_scan(int i) {
    return dormak::named_keys[i].scan;
}

EMSCRIPTEN_KEEPALIVE int dormak_function_key_scan(int n, int shift, int ctrl, int alt) {
    return dormak::function_key_scan(n, dormak::held_modifier(shift != 0, ctrl != 0, alt != 0));
}

EMSCRIPTEN_KEEPALIVE int dormak_alt_scan_code(int ch) {
    return dormak::alt_scan_code(static_cast<std::uint8_t>(ch));
}

EMSCRIPTEN_KEEPALIVE int dormak_shift_tab_scan() {
    return dormak::scan::shift_tab;
}

EMSCRIPTEN_KEEPALIVE int dormak_ctrl_at_scan() {
    return dormak::scan::ctrl_at;
}

EMSCRIPTEN_KEEPALIVE int dormak_typed_ahead_keys() {
    return static_cast<int>(dormak::typed_ahead_keys);
}

// The colour of a text colour number (0-15) as 0xRRGGBB.
EMSCRIPTEN_KEEPALIVE int dormak_rgb_of(int colour) {
    const dormak::Rgb c = dormak::vga_palette[static_cast<unsigned>(colour) & 15];
    return c.r << 16 | c.g << 8 | c.b;
}

}  // extern "C"
