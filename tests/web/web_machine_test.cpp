// The browser machine's pure parts, compiled with em++ and run under node
// (make web-test): the clock's readings and sleeps, and the screen's text as
// the page and its screen reader get it at each stop. Prints "N passed, N failed"; fails on a
// failure.
#include <cstdio>
#include <string>

#include "console/code_page.hpp"
#include "console/screen.hpp"
#include "console/screen_text.hpp"
#include "web/stop_text.hpp"
#include "web/web_clock.hpp"

namespace {

int passed = 0;
int failed = 0;

void check(bool ok, const std::string& what) {
    if (ok) {
        ++passed;
        return;
    }
    ++failed;
    std::printf("FAILED: %s\n", what.c_str());
}

std::string reading(const dormak::ClockReading& r) {
    char s[32];
    std::snprintf(s, sizeof s, "%02d:%02d:%02d.%02d", r.hour, r.minute, r.second, r.hundredths);
    return s;
}

constexpr double ms(int h, int m, int s, double rest_ms) {
    return ((h * 60.0 + m) * 60 + s) * 1000 + rest_ms;
}

void clock_readings() {
    struct Case {
        double start_of_day, start, now;
        const char* want;
    };
    const Case cases[] = {
        {ms(13, 5, 59, 994), 1000, 1000, "13:05:59.99"},
        {ms(13, 5, 59, 994), 1000, 1006, "13:06:00.00"},
        {ms(9, 0, 0, 0), 250.5, 250.5 + 3'723'450, "10:02:03.45"},
        // Midnight: the day starts again.
        {ms(23, 59, 59, 995), 0, 10, "00:00:00.00"},
        {ms(23, 59, 59, 995), 0, 1015, "00:00:01.01"},
    };
    for (const Case& c : cases) {
        const dormak::WebClock clock(c.start_of_day, c.start);
        check(reading(clock.at(c.now)) == c.want, "clock at " + std::to_string(c.now) + ": " +
                                                      reading(clock.at(c.now)) + ", not " + c.want);
    }
}

// A pause sleeps until the next hundredth, never less than a millisecond
// (the browser's timers count whole ones) and never a whole hundredth more.
void clock_sleeps() {
    const dormak::WebClock clock(ms(12, 0, 0, 0), 0);
    for (const double phase : {0.0, 0.04, 0.96, 5.0, 9.9, 9.96, 9.999}) {
        for (const double base : {0.0, 12'340.0, 86'399'990.0}) {
            const double now = base + phase;
            const unsigned sleep = clock.ms_to_next_hundredth(now);
            const auto before = clock.at(now);
            const auto after = clock.at(now + sleep);
            const int moved = (after.hundredths - before.hundredths + 100) % 100;
            check(sleep >= 1 && sleep <= 11 && moved == 1,
                  "sleep from " + std::to_string(now) + ": " + std::to_string(sleep) +
                      " ms, moved " + std::to_string(moved));
        }
    }
}

void screen_text() {
    dormak::Screen s;
    s.clear();
    s.write(dormak::to_kamenicky("* * * *   VYROBIL  Ferdiš  Kvapka   * * * *"));
    s.move_to(1, 3);
    s.write(dormak::to_kamenicky("*      ****    D O R M A K    ****     *"));
    s.move_to(1, 4);
    s.write(dormak::to_kamenicky("*                                      *"));
    s.move_to(4, 9);
    s.write(dormak::to_kamenicky("Čo urobíš ?"));
    s.move_to(7, 12);
    s.write(dormak::to_kamenicky("1. Vytasíš zbraň\u00A0\u00A0a zastrelíš toho chlapa."));
    s.move_to(9, 22);
    s.write("??? - ");
    const std::string want =
        "VYROBIL Ferdiš Kvapka\nD O R M A K\nČo urobíš ?\n"
        "1. Vytasíš zbraň a zastrelíš toho chlapa.\n??? -";
    check(dormak::screen_reading(s) == want, "screen text:\n" + dormak::screen_reading(s));

    dormak::Screen blank;
    blank.clear();
    check(dormak::screen_reading(blank).empty(), "a blank screen reads as nothing");
}

// A screen of narration ended by a page footer, or by an option and the prompt.
dormak::Screen page_with(const char* narration, bool question) {
    dormak::Screen s;
    s.clear();
    s.move_to(4, 3);
    s.write(dormak::to_kamenicky(narration));
    if (question) {
        s.move_to(7, 12);
        s.write(dormak::to_kamenicky("1. Utečieš."));
        s.move_to(9, 22);
        s.write("??? - ");
    } else {
        s.move_to(2, 24);
        s.write(dormak::to_kamenicky("                   < Ak si si prečítal stlač klávesu. >"));
    }
    return s;
}

// Within one game the reader hears a footer's or a prompt's row once, the
// page gets every row every time; a row is known by its words, so the
// title's "??? -" counts for the questions' prompt too.
void stop_texts() {
    dormak::Screen title;
    title.clear();
    title.move_to(30, 17);
    title.write("( B )  -  HRA");
    title.move_to(1, 22);
    title.write("*                           ???   -  ");
    title.move_to(1, 25);
    title.write("* * * *");

    const std::string footer = "< Ak si si prečítal stlač klávesu. >";
    struct Stop {
        dormak::Screen screen;
        int row;
        std::string screen_text;
        std::string reader_text;
    };
    const Stop game[] = {
        {title, 22, "( B ) - HRA\n??? -", "( B ) - HRA\n??? -"},
        {page_with("Prší.", false), 24, "Prší.\n" + footer, "Prší.\n" + footer},
        {page_with("Stále prší.", false), 24, "Stále prší.\n" + footer, "Stále prší."},
        {page_with("Čo urobíš ?", true), 22, "Čo urobíš ?\n1. Utečieš.\n??? -",
         "Čo urobíš ?\n1. Utečieš."},
        // The menu's "???" stands above the frame's last row.
        {title, 22, "( B ) - HRA\n??? -", "( B ) - HRA"},
    };
    dormak::StopText stops;
    check(!stops.stopping(), "no stop before the game tells of one");
    for (const Stop& stop : game) {
        stops.stopping_at(stop.row);
        check(stops.stopping(), "a stop told of");
        const dormak::StopText::Reading got = stops.read(stop.screen);
        check(got.screen == stop.screen_text, "the page got:\n" + got.screen);
        check(got.reader == stop.reader_text, "the reader got:\n" + got.reader);
        check(!stops.stopping(), "a stop is read once");
    }

    // The footer's words on another row are narration, heard every time.
    dormak::Screen quoted = page_with("Prší.", false);
    quoted.move_to(4, 5);
    quoted.write(dormak::to_kamenicky(footer));
    stops.stopping_at(24);
    check(stops.read(quoted).reader == "Prší.\n" + footer, "a said footer's words on another row");

    // The next game hears them again.
    dormak::StopText next_game;
    next_game.stopping_at(24);
    check(next_game.read(page_with("Prší.", false)).reader == "Prší.\n" + footer,
          "the next game's first footer");
}

}  // namespace

int main() {
    clock_readings();
    clock_sleeps();
    screen_text();
    stop_texts();
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
