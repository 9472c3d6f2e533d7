// The handful of routines every screen is built from: empty lines, pauses on
// the clock, the beep, the cursor, the page footer, the option prompt, the
// reading of an answer and the echo of a menu letter; and beneath them the
// console's operations (clear, write, colours, tones) that the texts and the
// effects of the scenes use. Scenes draw through nothing else.
#pragma once

#include <cstdint>

#include "console/machine.hpp"
#include "console/text.hpp"

namespace dormak {

// Elapsed milliseconds between two clock readings, as the game has always
// worked it out: only the seconds are compared, so a change of minute, hour or
// day counts like any change of second.
std::int16_t elapsed_ms(const ClockReading& start, const ClockReading& later);

class Console {
  public:
    // `last_key` is the game's variable of that name; the footer and the
    // answer reading store their key there.
    Console(Machine& m, std::uint8_t& last_key) : m_(m), last_key_(last_key) {}

    Machine& machine() { return m_; }
    Screen& screen() { return m_.screen(); }

    // The row the page footer stands on, near the bottom of the screen.
    static constexpr int footer_row = 24;

    // --- the primitives ---
    void new_line() { screen().end_of_line(); }
    void new_lines(int n) {
        for (int i = 0; i < n; ++i) new_line();
    }
    void wait_ms(std::int16_t n);
    void beep();
    void hide_cursor() { screen().set_cursor_start(0x20); }
    void show_cursor() { screen().set_cursor_shape(6, 7); }
    void page_pause();
    void choice_prompt();
    void read_choice();
    void echo_menu_letter(char letter);

    // --- the console operations beneath them ---
    void clear() { screen().clear(); }
    void text_colour(int c) { screen().set_text_colour(c); }
    void background(int c) { screen().set_background(c); }
    void move_to(int col, int row) { screen().move_to(col, row); }
    // Writes without an end of line.
    void write(const Text& t) { screen().write(t.view()); }
    void put(std::uint8_t ch) { screen().put(ch); }
    // Writes a line followed by an end of line. A Wide (80) or Wide81 line
    // takes two rows by itself.
    void line(const Text& t) {
        write(t);
        new_line();
    }
    // The PC speaker cannot sound 18 Hz or less: such a request is ignored
    // and leaves the speaker as it was. The one test of it is here, so no
    // machine ever gets such a request.
    static constexpr int lowest_ignored_hz = 18;
    void tone(int hz) {
        if (hz > lowest_ignored_hz) m_.tone(hz);
    }
    void tone_off() { m_.tone_off(); }
    std::uint8_t read_key(Read why) { return m_.read_key(why); }
    void note(Note n, const char* name = nullptr) { m_.note(n, name); }

    std::uint8_t last_key() const { return last_key_; }

  private:
    void wait_until(const ClockReading& start, std::int16_t limit);

    Machine& m_;
    std::uint8_t& last_key_;
};

}  // namespace dormak
