// The shell's own screens: the framed title menu with its foreword, the framed
// help screen, and the narrator's answers to keys that are no option.
#include <array>
#include <string>

#include "shell/game.hpp"

namespace dormak {

namespace {

std::string spaces(int n) {
    return std::string(static_cast<std::size_t>(n), ' ');
}
std::string stars(int n) {
    return std::string(static_cast<std::size_t>(n), '*');
}
// n asterisks, each separated from the next by one space.
std::string spaced_stars(int n) {
    std::string s = "*";
    for (int i = 1; i < n; ++i) s += " *";
    return s;
}
// An asterisk, the inside, an asterisk: one 79-character row of a frame.
std::string framed(const std::string& inside) {
    return "*" + inside + "*";
}
std::string empty_frame() {
    return framed(spaces(77));
}

// The box of asterisks around a title, as rows 6 to 10 of both framed screens
// have it; row 8 carries the title between its three-asterisk walls.
void logo_rows(std::array<std::string, 26>& rows, std::size_t first, const std::string& middle) {
    rows[first] = framed(spaces(12) + stars(54) + spaces(11));
    rows[first + 1] = framed(spaces(12) + "**" + spaces(50) + "**" + spaces(11));
    rows[first + 2] = framed(spaces(11) + "****" + spaces(6) + "***" + middle + "***" + spaces(7) +
                             "****" + spaces(10));
    rows[first + 3] = rows[first + 1];
    rows[first + 4] = rows[first];
}

// The author credit of the title screen: a made-up name, 14 characters.
constexpr const char* author_credit = "Ferdiš  Kvapka";

using FramedRows = std::array<std::string, 26>;  // [1] to [25], in the code page

// Writes 25 rows of 79 characters, rows 1-24 each ending its line and row 25
// without, so nothing wraps and nothing scrolls; then the "???" prompt inside
// the frame on row 22, the cursor left in column 38.
void draw_framed(Game& g, const FramedRows& rows) {
    g.con.clear();
    for (std::size_t r = 1; r <= 25; ++r) {
        g.con.screen().write(rows[r]);
        if (r < 25) g.con.new_line();
    }
    g.con.move_to(1, 22);
    g.con.note(Note::MenuPrompt);
    g.con.screen().write("*" + spaces(27) + "???" + spaces(3) + "-" + spaces(2));
    g.con.show_cursor();
}

// Reads keys until one of `letters` (upper case) comes, in either case; every
// other key is ignored without a sound. Echoes and returns the upper case.
// A key without a character (0, then its scan code) is ignored whole: F7 to
// F9 have the scan codes of "A" to "C" and must not answer the menu.
char read_menu_letter(Game& g, Read why, std::string_view letters) {
    for (;;) {
        g.last_key = g.con.read_key(why);
        if (g.last_key == 0) {
            g.last_key = g.con.read_key(why);
            continue;
        }
        const int k = g.last_key;
        const char upper =
            (k >= 'a' && k <= 'z') ? static_cast<char>(k - 'a' + 'A') : static_cast<char>(k);
        if (upper != 0 && letters.find(upper) != std::string_view::npos) {
            g.con.echo_menu_letter(upper);
            return upper;
        }
    }
}

FramedRows title_rows() {
    FramedRows rows;
    for (std::size_t r = 2; r <= 24; ++r) rows[r] = empty_frame();
    rows[1] = spaced_stars(13) + spaces(3) + "VYROBIL" + spaces(2) + author_credit + spaces(3) +
              spaced_stars(13);
    rows[5] = framed(spaces(15) + stars(48) + spaces(14));
    logo_rows(rows, 6, spaces(9) + "D O R M A K" + spaces(9));
    rows[11] = rows[5];
    rows[15] = framed(spaces(26) + "( A )  -  PRÍHOVOR." + spaces(32));
    rows[17] = framed(spaces(26) + "( B )  -  HRA OBYČAJNÁ." + spaces(28));
    rows[19] = framed(spaces(26) + "( C )  -  HRA S POMOCOU." + spaces(27));
    rows[25] = spaced_stars(40);
    for (auto& row : rows) row = to_kamenicky(row);
    return rows;
}

FramedRows help_rows() {
    FramedRows rows;
    for (std::size_t r = 2; r <= 24; ++r) rows[r] = empty_frame();
    rows[1] = rows[25] = spaced_stars(40);
    logo_rows(rows, 6, spaces(10) + "P O M O C" + spaces(10));
    rows[17] = framed(spaces(26) + "( A )  -  POKRAČOVANIE." + spaces(28));
    rows[19] = framed(spaces(26) + "( B )  -  KONIEC  HRY." + spaces(29));
    for (auto& row : rows) row = to_kamenicky(row);
    return rows;
}

}  // namespace

void title_menu(Game& g) {
    static const FramedRows rows = title_rows();
    for (;;) {
        draw_framed(g, rows);
        switch (read_menu_letter(g, Read::Title, "ABC")) {
            case 'A':
                show_foreword(g);
                break;
            case 'B':
                g.help_mode = 0;
                return;
            default:
                g.help_mode = 1;
                return;
        }
    }
}

void show_foreword(Game& g) {
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("                          Vážení občania !!!");
    c.new_lines(2);
    c.line("   Práve ste zapli textovú hru z tvorivej dielne  Ferdiša Kvapku.");
    c.new_line();
    c.line(Wide81("   Táto nenáročná hra vás má pobaviť, potešiť a rozptýliť. A ak sa pri nej"));
    c.line(Wide81("   budete nudiť, tak si aspoň tú nudu poriadne užite. Život je krásny, veselý"));
    c.line(Wide81("   a zábavný, ale aj krutý a smutný. A presne taká je aj táto hra: satira,"));
    c.line(Wide81("   zveličovanie, čierny humor a miestami aj obyčajný nezmysel."));
    c.line("   Ale čo už, tak to v živote proste chodí !");
    c.new_line();
    c.line(Wide81("   Nič si neberte osobne a neurážajte sa, pretože o to tu vôbec nejde."));
    c.line("                                       Ďakujem vám za pochopenie !");
    c.page_pause();
}

void help_screen(Game& g) {
    static const FramedRows rows = help_rows();
    draw_framed(g, rows);
    g.continue_chosen = read_menu_letter(g, Read::Help, "AB") == 'A' ? 1 : 0;
}

void wrong_key(Game& g) {
    Console& c = g.con;
    ++g.wrong_key_count;
    if (g.pardon_count == 2) {
        // Two pardons are all the narrator has in him.
        c.clear();
        c.new_lines(3);
        c.line("   Už som ti dvakrát odpustil.  Som urazený !   Kašlem ťa !!!");
        c.wait_ms(3500);
        end_game(g);
    }
    if (g.wrong_key_count == 1) {
        c.clear();
        c.new_lines(3);
        c.line("   Dávaj si pozor na to, čo píšeš !");
        c.new_lines(2);
        c.line("   Úprimne ťa varujem, môže sa ti to kruto vypomstiť !!!");
        c.page_pause();
        return;
    }
    c.clear();
    c.new_lines(3);
    c.line("   Vidím, že si sa nepoučil a moju predchádzajúcu radu si si nevzal k srdcu ! ");
    c.new_lines(2);
    c.line("   Dávam ti ale možnosť, aby si svoju chybu napravil.");
    c.new_lines(2);
    c.line("   Odpros ma !!!");
    c.new_lines(2);
    c.line("      1. Áno. Prosím ponížene o odpustenie, pán počítač.");
    c.new_line();
    c.line("      2. Nie. Strč sa !");
    c.choice_prompt();
    // The answer is read on its own: it does not become the game's last key.
    const std::uint8_t answer = c.read_key(Read::Forgiveness);
    c.put(answer);
    c.wait_ms(300);
    if (answer != '1') end_game(g);
    c.clear();
    c.new_lines(3);
    c.line("      Odpúšťam ti !");
    c.page_pause();
    g.wrong_key_count = 1;
    ++g.pardon_count;
}

}  // namespace dormak
