/*
 * Pairs the whole screen text with one omitting stop rows already heard.
 */
#include "web/stop_text.hpp"

#include "console/screen_text.hpp"

namespace dormak {

StopText::Reading StopText::read(const Screen& s) {
    Reading out;
    out.screen = screen_reading(s);
    out.reader = screen_reading(s, [this](int row, const std::string& line) {
        // Short-circuiting keeps other rows out of said_, so they are never silenced.
        return row != row_ || said_.insert(line).second;
    });
    row_ = 0;
    return out;
}

}  // namespace dormak
