#include "console/console.hpp"

namespace dormak {

namespace {

// A step of a long pause lasts until this many ms have elapsed: the game's own
// figure, kept as it always was. elapsed_ms counts in tens (the clock counts
// hundredths), so a step ends at the tenth hundredth: a tenth of a second.
constexpr std::int16_t long_pause_step_ms = 95;

}  // namespace

std::int16_t elapsed_ms(const ClockReading& start, const ClockReading& later) {
    const int hundredths = later.second == start.second ? later.hundredths - start.hundredths
                                                        : later.hundredths + 100 - start.hundredths;
    return static_cast<std::int16_t>(hundredths * 10);
}

// Polls the clock until `limit` ms have elapsed since `start`; between polls
// the machine sleeps, so a pause costs no processor time to speak of.
void Console::wait_until(const ClockReading& start, std::int16_t limit) {
    for (;;) {
        if (elapsed_ms(start, m_.now()) >= limit) return;
        m_.idle();
    }
}

void Console::wait_ms(std::int16_t n) {
    m_.present();
    if (n < 1000) {
        // Short pauses: one run until the hundredths have moved far enough.
        wait_until(m_.now(), n);
        return;
    }
    // Long pauses count steps of a tenth of a second (the rest below a whole
    // 100 ms is dropped), each step starting from a fresh reading.
    int steps = n / 100;
    do {
        wait_until(m_.now(), long_pause_step_ms);
        --steps;
    } while (steps > 0);
}

void Console::beep() {
    m_.note(Note::Beep);
    m_.tone(1000);
    wait_ms(10);
    m_.tone_off();
}

void Console::page_pause() {
    hide_cursor();
    move_to(2, footer_row);
    m_.note(Note::Footer);
    write("                   < Ak si si prečítal stlač klávesu. >");
    new_line();
    wait_ms(100);
    last_key_ = read_key(Read::Footer);
    beep();
    show_cursor();
}

void Console::choice_prompt() {
    move_to(9, 22);
    m_.note(Note::Prompt);
    write("??? - ");
    show_cursor();
    beep();
}

void Console::read_choice() {
    last_key_ = read_key(Read::Choice);
    put(last_key_);
    wait_ms(300);
}

void Console::echo_menu_letter(char letter) {
    hide_cursor();
    beep();
    put(static_cast<std::uint8_t>(letter));
    wait_ms(300);
}

}  // namespace dormak
