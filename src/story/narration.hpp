// What the narrator says the same way on many screens: the farewell under a
// story that has just ended badly, and the count to three.
#pragma once

#include "console/console.hpp"

namespace dormak {

// Empty rows (two as a rule, fewer or more where the screen needs it), the
// narrator's "Ahoj !!!" and the page footer: the last screen of a death.
inline void farewell(Console& c, int empty_rows = 2) {
    c.new_lines(empty_rows);
    c.line("   Ahoj !!!");
    c.page_pause();
}

// The count to three on the count line, whose words the caller has written:
// a second's pause before each digit, and after it `sound` (the beep, or a
// tick of the speaker).
template <typename Sound>
void count_to_three(Console& c, Sound sound) {
    static constexpr Text digits[] = {"1 ... ", "2 ... ", "3 ... "};
    for (const Text& d : digits) {
        c.wait_ms(1000);
        c.write(d);
        sound();
    }
}

}  // namespace dormak
