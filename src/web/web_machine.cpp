#include "web/web_machine.hpp"

#include <emscripten.h>

#include <cstddef>

namespace dormak {

namespace {

// The page's side of the machine (web/page.js hands these to the module as
// Module.page). The key wait is the only call that suspends the game: the
// page resolves it with the next key byte.
EM_JS(void, page_present, (const std::uint8_t* cells, int count, int col, int row, int visible),
      { Module.page.present(HEAPU8.subarray(cells, cells + count), col, row, visible != 0); });
EM_JS(int, page_take_key, (), { return Module.page.takeKey(); });
EM_ASYNC_JS(int, page_next_key, (), { return await Module.page.nextKey(); });
EM_JS(void, page_tone, (int hz), { Module.page.tone(hz); });
EM_JS(void, page_tone_off, (), { Module.page.toneOff(); });
EM_JS(void, page_waiting, (const char* screen, const char* reader),
      { Module.page.waiting(UTF8ToString(screen), UTF8ToString(reader)); });
EM_JS(double, page_time_of_day_ms, (), {
    const d = new Date();
    return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 +
           d.getMilliseconds();
});

}  // namespace

// ---- the machine ----

WebMachine::WebMachine() : clock_(page_time_of_day_ms(), emscripten_get_now()) {}

void WebMachine::present() {
    if (screen_.version() == shown_version_) return;
    // The page reads the cells where the screen holds them, row by row:
    // character, text colour, background.
    static_assert(sizeof(Cell) == 3 && offsetof(Cell, ch) == 0 && offsetof(Cell, fg) == 1 &&
                  offsetof(Cell, bg) == 2);
    page_present(&screen_.at(1, 1).ch, Screen::cols * Screen::rows * 3, screen_.cursor_col(),
                 screen_.cursor_row(), screen_.cursor_visible() ? 1 : 0);
    shown_version_ = screen_.version();
}

std::uint8_t WebMachine::read_key(Read) {
    present();
    const int typed_ahead = page_take_key();
    if (typed_ahead >= 0) return static_cast<std::uint8_t>(typed_ahead);
    // The game really stops here: the first time since it said it would,
    // the screen's text goes to the page, for its reader and its text view.
    if (stop_.stopping()) {
        const StopText::Reading text = stop_.read(screen_);
        page_waiting(text.screen.c_str(), text.reader.c_str());
    }
    return static_cast<std::uint8_t>(page_next_key());
}

void WebMachine::tone(int hz) {
    page_tone(hz);
}

void WebMachine::tone_off() {
    page_tone_off();
}

ClockReading WebMachine::now() {
    return clock_.at(emscripten_get_now());
}

void WebMachine::idle() {
    emscripten_sleep(clock_.ms_to_next_hundredth(emscripten_get_now()));
}

// The game tells of a footer or a prompt with the cursor where it goes.
void WebMachine::note(Note n, const char*) {
    if (n == Note::Footer || n == Note::Prompt || n == Note::MenuPrompt)
        stop_.stopping_at(screen_.cursor_row());
}

}  // namespace dormak
