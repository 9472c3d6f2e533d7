// The plain writer: what it writes at each key wait of a game on the
// simulated machine, and its rules on screens built by hand.
#include "plain/plain_writer.hpp"

#include <gtest/gtest.h>

#include <string>

#include "console/code_page.hpp"
#include "plain/plain_sim.hpp"

namespace {

using namespace dormak;

// The footer as its words, without the brackets the screen sets them off by.
const std::string footer = "Ak si si prečítal stlač klávesu.\n";

// Each case: the keys of a game, and the text written at the first key wait
// whose text holds `marker`.
TEST(PlainWriter, WhatEachScreenWrites) {
    struct Case {
        const char* what;
        std::string keys;
        std::string marker;
        std::string written;
        Charset charset = Charset::Utf8;
    };
    const Case cases[] = {
        {"the title frame, its prompt open for the answer", "", "D O R M A K",
         "VYROBIL Ferdiš Kvapka\n\nD O R M A K\n\n( A ) - PRÍHOVOR.\n\n( B ) - HRA OBYČAJNÁ.\n\n"
         "( C ) - HRA S POMOCOU.\n\n??? - "},
        {"the menu letter's echo ends the prompt's line; a cleared screen, its footer", "B",
         "Je pochmúrny",
         "B\n\nJe pochmúrny, upršaný deň. Pomaly sa zvečerieva.\n\n"
         "Cítiš sa akosi divne, akoby niečo viselo vo vzduchu.\n\n"
         "Kráčaš dlhou, tmavou, takmer vyľudnenou ulicou.\n\n"
         "Okolo seba cez čoraz hustejšiu hmlu vidíš\n\n"
         "obrovské staré kamenné a tehlové domy.\n\n"
         "Cestu lemuje aleja storočných dubov.\n\n"
         "Necítiš sa vo svojej koži.\n\nV srdci máš úzkosť.\n\n" +
             footer},
        {"a question and its prompt", "B", "Čo urobíš ?",
         "\nČo urobíš ?\n\n1. Vytasíš zbraň a zastrelíš toho chlapa.\n\n"
         "2. Prelezieš cez bránu a skočíš do neznámeho dvora.\n\n3. Utečieš.\n\n"
         "4. Nakŕmiš kocúra.\n\n5. Opýtaš sa neznámeho, či nemá oheň.\n\n??? - "},
        {"a wrong key's echo, then the warning", "Bx", "Dávaj si pozor",
         "x\n\nDávaj si pozor na to, čo píšeš !\n\n"
         "Úprimne ťa varujem, môže sa ti to kruto vypomstiť !!!\n\n" +
             footer},
        {"the demand for an apology", "Bxy", "Odpros ma",
         "y\n\nVidím, že si sa nepoučil a moju predchádzajúcu radu si si nevzal k srdcu !\n\n"
         "Dávam ti ale možnosť, aby si svoju chybu napravil.\n\nOdpros ma !!!\n\n"
         "1. Áno. Prosím ponížene o odpustenie, pán počítač.\n\n2. Nie. Strč sa !\n\n??? - "},
        {"the apology accepted", "Bxy1", "Odpúšťam", "1\n\nOdpúšťam ti !\n\n" + footer},
        {"the help frame", "C3", "P O M O C",
         "\nP O M O C\n\n( A ) - POKRAČOVANIE.\n\n( B ) - KONIEC HRY.\n\n??? - "},
        {"the ASCII look-alikes outside a UTF-8 locale", "Bxy", "Odpros ma",
         "y\n\nVidim, ze si sa nepoucil a moju predchadzajucu radu si si nevzal k srdcu !\n\n"
         "Davam ti ale moznost, aby si svoju chybu napravil.\n\nOdpros ma !!!\n\n"
         "1. Ano. Prosim ponizene o odpustenie, pan pocitac.\n\n2. Nie. Strc sa !\n\n??? - ",
         Charset::Ascii},
    };
    for (const Case& c : cases) {
        const auto t = plain_test::transcript(c.keys, true, c.charset);
        std::string found;
        for (const std::string& w : t.at_reads) {
            if (w.find(c.marker) != std::string::npos) {
                found = w;
                break;
            }
        }
        EXPECT_EQ(found, c.written) << c.what;
    }
}

// A whole game writes each screen once: no asterisk, no escape, no line twice
// in a row but the empty ones, and the end closes the last line.
TEST(PlainWriter, AWholeGameIsEachScreenOnce) {
    const auto t = plain_test::transcript("C112211131111");
    ASSERT_EQ(t.played.exit_code, 0);
    const std::string all = t.all();
    EXPECT_EQ(all.find('*'), std::string::npos);
    EXPECT_EQ(all.find('\x1b'), std::string::npos);
    EXPECT_TRUE(all.ends_with("\n"));
    EXPECT_EQ(all.find("\n\n\n"), std::string::npos) << "one empty line for a run of empty rows";
    EXPECT_NE(all.find("Srdečne ti blahoželám, pán prezident !\n"), std::string::npos);
    // Every read of a screen's text is the one at which that screen came.
    std::size_t footers = 0;
    for (std::size_t at = all.find(footer); at != std::string::npos; at = all.find(footer, at + 1))
        ++footers;
    EXPECT_EQ(static_cast<int>(footers), t.played.count_reads(Read::Footer));
}

Screen fresh() {
    Screen s;
    s.clear();
    return s;
}

void text_at(Screen& s, int col, int row, const std::string& utf8) {
    s.move_to(col, row);
    s.write(to_kamenicky(utf8));
}

TEST(PlainWriter, RowsAsTheyChange) {
    PlainWriter w(Charset::Utf8);
    Screen s = fresh();
    text_at(s, 4, 3, "Priprav sa.");
    s.end_of_line();
    EXPECT_EQ(w.update(s), "\nPriprav sa.\n") << "the empty rows above as one empty line";
    EXPECT_EQ(w.update(s), "") << "nothing new";

    // A row being written is an open line; what comes on it continues it.
    text_at(s, 7, 5, "Počítam do TRI :   ");
    EXPECT_EQ(w.update(s), "\nPočítam do TRI : ");
    s.write("1 ... ");
    EXPECT_EQ(w.update(s), "1 ... ");
    s.write("2 ... ");
    s.end_of_line();
    EXPECT_EQ(w.update(s), "2 ...\n") << "the line ends when the cursor leaves it";

    // A row right below, and a row above that is overwritten.
    text_at(s, 4, 6, "Nič sa nedeje.");
    s.end_of_line();
    EXPECT_EQ(w.update(s), "Nič sa nedeje.\n");
    text_at(s, 4, 3, "Priprav sa lepšie.");
    s.move_to(1, 10);
    EXPECT_EQ(w.update(s), "Priprav sa lepšie.\n") << "a changed row is written whole";

    // The same text on a cleared screen is a new screen.
    s.clear();
    text_at(s, 4, 3, "Priprav sa.");
    s.move_to(1, 10);
    EXPECT_EQ(w.update(s), "\nPriprav sa.\n");
    EXPECT_EQ(w.finish(), "");
}

TEST(PlainWriter, ThePromptsLine) {
    // Through a pipe the game's echo of the answer continues the prompt's
    // line, and the next screen ends it.
    PlainWriter piped(Charset::Utf8);
    Screen s = fresh();
    text_at(s, 9, 22, "??? - ");
    EXPECT_EQ(piped.update(s), "\n??? - ");
    s.put('7');
    EXPECT_EQ(piped.update(s), "7");
    s.clear();
    text_at(s, 4, 4, "Dávaj si pozor na to, čo píšeš !");
    s.move_to(1, 10);
    EXPECT_EQ(piped.update(s), "\n\nDávaj si pozor na to, čo píšeš !\n");

    // A terminal echoed the answer and its line end: the game's echo is not
    // written again, and nothing ends the line twice.
    PlainWriter echoed(Charset::Utf8);
    s = fresh();
    text_at(s, 9, 22, "??? - ");
    EXPECT_EQ(echoed.update(s), "\n??? - ");
    echoed.typing_echoed(true);
    // The menu's beep comes before its echo: a look at the screen between them.
    EXPECT_EQ(echoed.update(s), "");
    s.put('7');
    EXPECT_EQ(echoed.update(s), "");
    s.clear();
    text_at(s, 4, 4, "Odpúšťam ti !");
    text_at(s, 21, 24, "< Ak si si prečítal stlač klávesu. >");
    s.end_of_line();
    EXPECT_EQ(echoed.update(s), "\nOdpúšťam ti !\n\n" + footer);
    // The Enter typed at the footer, echoed, parts this screen from the
    // next: no empty line of the writer's own.
    echoed.typing_echoed(true);
    s.clear();
    text_at(s, 4, 3, "Pred tebou stojí stará brána.");
    s.end_of_line();
    EXPECT_EQ(echoed.update(s), "Pred tebou stojí stará brána.\n");

    // Ctrl-D handed over the answer typed without a line end: the game's
    // echo of it is not written again, and the next screen ends the line.
    PlainWriter handed(Charset::Utf8);
    s = fresh();
    text_at(s, 9, 22, "??? - ");
    EXPECT_EQ(handed.update(s), "\n??? - ");
    handed.typing_echoed(false);
    s.put('x');
    EXPECT_EQ(handed.update(s), "");
    s.clear();
    text_at(s, 4, 4, "Dávaj si pozor na to, čo píšeš !");
    s.move_to(1, 10);
    EXPECT_EQ(handed.update(s), "\n\nDávaj si pozor na to, čo píšeš !\n");

    // The game ends with the prompt's line open: the end closes it.
    PlainWriter open(Charset::Utf8);
    s = fresh();
    text_at(s, 9, 22, "??? - 2");
    EXPECT_EQ(open.update(s), "\n??? - 2");
    s.clear();
    EXPECT_EQ(open.update(s), "\n");
    EXPECT_EQ(open.finish(), "");
    text_at(s, 9, 22, "??? - ");
    open.update(s);
    EXPECT_EQ(open.finish(), "\n");
}

}  // namespace
