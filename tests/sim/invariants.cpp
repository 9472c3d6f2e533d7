#include "sim/invariants.hpp"

namespace dormak::sim {

namespace {

bool blank_rows(const Screen& s, int from, int to) {
    for (int r = from; r <= to; ++r)
        if (!row_blank(s, r)) return false;
    return true;
}

// A line longer than a row runs on into column 1 of the next: only the
// 81st character of a double-spaced line may, and it is a space.
bool wraps_a_line(const Screen& s) {
    for (int r = 1; r < Screen::rows; ++r)
        if (s.at(Screen::cols, r).ch != ' ' && s.at(1, r + 1).ch != ' ') return true;
    return false;
}

}  // namespace

void Invariants::fault(const SimMachine& m, const std::string& what) {
    faults_.push_back(what + " (scene " + m.current_scene() + ")");
}

void Invariants::check_note(SimMachine& m, Note n) {
    const Screen& s = m.screen();
    switch (n) {
        case Note::Footer:
            // The footer goes on row 24: the text must have ended by row 23.
            if (!blank_rows(s, 24, 25)) fault(m, "text reaches the footer's rows");
            shown_ = Shown::Footer;
            break;
        case Note::Prompt:
            // The prompt goes on row 22: the text must have ended by row 20.
            if (!blank_rows(s, 21, 25)) fault(m, "text reaches past row 20 before the prompt");
            shown_ = Shown::Prompt;
            break;
        case Note::MenuPrompt:
            shown_ = Shown::MenuPrompt;
            break;
        default:
            break;
    }
    if (s.scrolls() != 0) fault(m, "the screen scrolled");
}

void Invariants::check_read(SimMachine& m, Read why) {
    const Screen& s = m.screen();
    const Shown want = why == Read::Footer                         ? Shown::Footer
                       : (why == Read::Title || why == Read::Help) ? Shown::MenuPrompt
                                                                   : Shown::Prompt;
    if (shown_ != want) fault(m, "a key is read without its footer or prompt");
    // A framed menu keeps its prompt while it ignores keys; everything else
    // shows its footer or prompt afresh before each read.
    if (want != Shown::MenuPrompt) shown_ = Shown::Nothing;
    if (s.scrolls() != 0) fault(m, "the screen scrolled");
    if (wraps_a_line(s)) fault(m, "a line runs on past column 80 into the next row");
    if (why == Read::Footer) {
        if (row_trimmed(s, 24) != footer_row) fault(m, "the footer was overwritten");
        if (!row_blank(s, 25)) fault(m, "text on row 25 under the footer");
    } else if (why == Read::Choice || why == Read::Forgiveness) {
        if (row_trimmed(s, 22) != prompt_row) fault(m, "the prompt was overwritten");
        if (s.cursor_col() != 15 || s.cursor_row() != 22)
            fault(m, "the cursor is not behind the prompt");
        if (!blank_rows(s, 23, 25) || !row_blank(s, 21)) fault(m, "text around the prompt");
    }
}

void Invariants::check_end(SimMachine& m, int exit_code) {
    const Screen& s = m.screen();
    if (exit_code != 0) fault(m, "exit code " + std::to_string(exit_code));
    for (int r = 1; r <= Screen::rows; ++r)
        for (int c = 1; c <= Screen::cols; ++c)
            if (!(s.at(c, r) == Cell{' ', 15, 0})) {
                fault(m, "the end leaves the screen not cleared in white on black");
                return;
            }
    if (s.scrolls() != 0) fault(m, "the screen scrolled");
}

void Invariants::attach(SimMachine& m) {
    m.on_note = [this](SimMachine& mm, Note n, const char*) { check_note(mm, n); };
    m.on_read = [this](SimMachine& mm, Read why) { check_read(mm, why); };
}

}  // namespace dormak::sim
