#include "plain/plain_writer.hpp"

#include <utility>

#include "console/console.hpp"

namespace dormak {

namespace {

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// The page footer's words stand between angle brackets that set them off on
// the screen; read out, they are only "less" and "greater".
std::string footer_words(std::string text) {
    if (text.size() > 4 && text.starts_with("< ") && text.ends_with(" >"))
        return text.substr(2, text.size() - 4);
    return text;
}

}  // namespace

std::string PlainWriter::row_now(const Screen& s, int row, bool& open) const {
    std::string whole = row_reading(s, row, charset_);
    if (row == Console::footer_row) whole = footer_words(std::move(whole));
    open = false;
    if (row != s.cursor_row() || s.cursor_col() == 1) return whole;
    std::string head = row_reading(s, row, charset_, s.cursor_col() - 1, true);
    if (head.empty() || trimmed(head) != whole) return whole;
    open = true;
    return head;
}

std::string PlainWriter::update(const Screen& s) {
    std::string out;
    if (echoed_) {
        // The terminal shows the prompt's row with the player's answer after
        // it, and (mostly) the answer's line end.
        echoed_ = false;
        if (open_row_ != 0) {
            echoed_row_ = open_row_;
            if (echoed_line_end_) open_row_ = 0;
        } else if (echoed_line_end_) {
            // A line of the player's own (at a footer, mostly an empty one)
            // already stands between the last text and the next.
            line_typed_ = true;
        }
    }
    if (s.clears() != clears_) {
        // A new screen: all of it is new, also what the last one said too.
        clears_ = s.clears();
        written_ = {};
        last_row_ = 0;
        echoed_row_ = 0;
        if (open_row_ != 0) out += '\n';
        open_row_ = 0;
    }
    for (int row = 1; row <= Screen::rows; ++row) {
        bool open = false;
        const std::string text = row_now(s, row, open);
        std::string& was = written_[static_cast<std::size_t>(row)];
        if (text == was) continue;
        if (row == echoed_row_ && text.starts_with(was)) {
            // The game's echo of the answer: the player has seen it typed.
            was = text;
            echoed_row_ = 0;
            continue;
        }
        if (text.empty()) {
            // Nothing left to read there.
            was.clear();
            continue;
        }
        if (row == open_row_ && text.starts_with(was)) {
            // The open line goes on.
            out += text.substr(was.size());
        } else if (row == open_row_ && trimmed(was) == text) {
            // Only the gap after it is gone: nothing more to read.
        } else {
            if (open_row_ != 0) out += '\n';
            bool empty_above = row > last_row_ + 1;
            for (int r = last_row_ + 1; r < row && empty_above; ++r)
                empty_above = row_reading(s, r, charset_).empty();
            if (empty_above && !line_typed_) out += '\n';
            out += text;
        }
        line_typed_ = false;
        open_row_ = open ? row : 0;
        if (!open) out += '\n';
        was = text;
        last_row_ = row;
    }
    return out;
}

std::string PlainWriter::finish() {
    if (open_row_ == 0 || echoed_) return {};
    open_row_ = 0;
    return "\n";
}

}  // namespace dormak
