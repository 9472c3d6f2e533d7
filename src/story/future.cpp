/*
 * Tells the journey to the future, from which no answer leads on to another chapter. future_street
 * asks what the hero has found: two of the three answers are fatal at once, and the middle one
 * opens intelligence_test, whose two answers are fatal too. The scenes only write to the console
 * and pause; which one comes next is decided by the nodes at the end, whose entries stand in the
 * order of the printed options.
 */
#include "story/narration.hpp"
#include "story/table.hpp"

namespace dormak {

// ---- scenes ----

void scene_future_street(Game& g) {
    // Three screens: two of story, each held by page_pause because the next one clears it, and
    // then the question, with choice_prompt as the last call.
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    // The text is cut into rows by hand. A Wide row and the plain row after it are one sentence,
    // which is why no new_line stands between them; a change to one half usually means moving
    // words in the other.
    g.con.line(
        Wide("   Vybral si si dobre, ale v budúcnosti je život pre človeka z minulosti, teda"));
    g.con.line("   pre teba, ťažký a nebezpečný.");
    g.con.new_line();
    g.con.line(
        Wide("   Nepoznáš novú mentalitu ľudí, ich zvyky ani pravidlá a cudzie sú ti aj nové"));
    g.con.line(
        Wide("   vymoženosti techniky. Nevieš, na čo sú všetky tie veci dobré, ani ako s nimi"));
    g.con.line("   zaobchádzať.");
    g.con.new_line();
    g.con.line("   Ale to je tvoja vec.");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Si v neznámej budúcnosti.");
    g.con.new_line();
    g.con.line("   Kráčaš po zvláštnej, strašne dlhej a neuveriteľne čistej ulici.");
    g.con.new_line();
    g.con.line("   Je večer, blíži sa noc, obloha tmavne.");
    g.con.new_line();
    g.con.line("   Letmo pozrieš na zem a zhrozíš sa.");
    g.con.new_line();
    g.con.line("   Nemôžeš uveriť vlastným očiam.");
    g.con.new_line();
    g.con.line("   Tvoj pohľad spočinul na niečom strašne odpornom.");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(4);
    g.con.line("   Čo je to ?");
    g.con.new_lines(2);
    g.con.line("      1. Poslanec Bonifác Vypínač spolu s použitým kondómom.");
    g.con.new_line();
    // The full-width option leaves the row before option 3 empty by itself.
    g.con.line(Wide("      2. Neviem, ale ak sa neurazíš, myslím si, že je to strašne odporné."));
    g.con.line("      3. Myši, ktoré tancujú lambadu.");
    g.con.choice_prompt();
}

// The narrator has a grudge against the honourable member: he wants every
// computer unplugged.
void scene_crushed_underfoot(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Máš výborný pozorovací talent. Áno, uhádol si.");
    g.con.new_line();
    g.con.line("   Je to on, poslanec Vypínač, zaprisahaný nepriateľ všetkých počítačov !");
    g.con.new_line();
    g.con.line(
        Wide("   Práve sa vyvalil z politickej schôdze, kde zase hlásal, že všetky počítače"));
    g.con.line("   treba vytiahnuť zo zásuvky a nahradiť počítadlami s guľôčkami. Fuj !");
    g.con.new_line();
    g.con.line("   To je už priveľa aj na teba.");
    g.con.new_line();
    g.con.line("   Si úplne znechutený.");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(2);
    g.con.line(
        Wide("   Prekonáš odpor a rozhodneš sa s tou vecou skoncovať. Veď niekto musí zbaviť"));
    g.con.line("   svet toho nepriateľa elektriny a pokroku !");
    g.con.new_line();
    g.con.line("   Zatvoríš oči a stúpiš na to.");
    g.con.new_line();
    g.con.line("   Niečo pukne a ty si vydýchneš.");
    g.con.new_line();
    g.con.line(Wide("   Konečne si urobil dobrý skutok. Škoda len, že bol tvoj posledný, lebo už"));
    g.con.line("   o chvíľu zomrieš.");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Áno.");
    g.con.new_line();
    g.con.line(
        Wide("   Tekutina, ktorá pod tvojou nohou vystrekla z tej odpornej veci, ťa celého"));
    g.con.line("   rozpustila.");
    g.con.new_lines(2);
    g.con.line(Wide("   Môže byť krajšia smrť ako hrdinská smrť v ďalekej budúcnosti ?"));
    g.con.new_line();
    g.con.line("   Nemôže, to ti hovorím ja !!!");
    // Closes the last screen in place of page_pause, which held the two before it.
    farewell(g.con);
}

// Opens with the narrator's answer to the honest "I don't know".
void scene_intelligence_test(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Vidím, že máš vysokú inteligenciu, ale ani tá ti teraz nepomôže.");
    g.con.new_line();
    g.con.line("   Alebo áno ?");
    g.con.new_line();
    g.con.line("   Skús ju ukázať.");
    g.con.new_lines(2);
    g.con.line("   Odpovedz :");
    g.con.new_lines(2);
    g.con.line("      1. Neviem ako.");
    g.con.new_line();
    g.con.line("      2. Nie.");
    g.con.choice_prompt();
}

// Ends on page_pause without a farewell, though its answer is fatal: a scene's last call does not
// tell how the node treats it.
void scene_chased_away(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line(Wide("   Naozaj nie si taký múdry, ako som si myslel, ale aj idioti sú potrební."));
    g.con.line("   Choď sa uplatniť do parlamentu alebo do vlády.");
    g.con.new_line();
    g.con.line("   No tak, padaj.");
    g.con.new_line();
    g.con.line("   Nepozeraj na mňa, lebo ťa kopnem, ty idiot !");
    g.con.new_lines(2);
    g.con.line("   Zmizni !");
    g.con.page_pause();
}

// The count to three: the line stays while the clock runs, each digit with a
// beep, and the blade that never falls.
void scene_guillotine(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Moja gilotína čaká práve na takých drzých ľudí, ako si ty.");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Priprav sa.");
    g.con.new_lines(2);
    // The pause comes after the empty rows and before the count, so for three seconds the player
    // sees nothing but the order to get ready.
    g.con.wait_ms(3000);
    // Uses write and not line, so that the row stays open and the digits can follow the words on
    // it.
    g.con.write("      Počítam do TRI :   ");
    // The counting itself is left to count_to_three; the scene passes in only the sound that goes
    // with it.
    count_to_three(g.con, [&g] { g.con.beep(); });
    // Another three seconds in which nothing happens, which is just what the next line then says.
    // Without them the joke would be given away at once.
    g.con.wait_ms(3000);
    // The counting row was opened by write, so these line ends have to close it before they can
    // leave any space.
    g.con.new_lines(3);
    g.con.line("   Nič sa nedeje. To nie je možné, zase sa zasekla.");
    g.con.new_lines(3);
    g.con.line("   Máš šťastie.");
    g.con.new_line();
    g.con.line("   Rýchlo uteč, kým ju neopravím.");
    g.con.page_pause();

    g.con.clear();
    // The escape offered on the screen before is taken back here, which is what makes the answer
    // fatal in the node.
    g.con.new_lines(3);
    g.con.line("   Lenže ty máš nižšie IQ a neutekáš.");
    g.con.new_lines(2);
    g.con.line("   Vytiahol som z vrecka pištoľ a ... Bum !!!");
    g.con.new_lines(2);
    g.con.line("   Teraz ležíš na zemi.");
    g.con.new_lines(2);
    g.con.line("   Bola by škoda, keby taký trkvas ešte chodil po svete.");
    g.con.new_line();
    g.con.line("   Hoci len v budúcnosti.");
    g.con.page_pause();
}

// The hero goes on living as a mouse, yet the node counts the change as fatal: his story as a man
// is over.
void scene_became_mouse(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Pridáš sa k nim.");
    g.con.new_line();
    g.con.line(
        Wide("   Vo víre tanca cítiš neuveriteľnú atmosféru a necháš sa hudbou unášať stále"));
    g.con.line(Wide("   viac a viac, až si už ani neuvedomuješ, že si človek."));
    g.con.line("   Ale čo je to ?");
    g.con.new_line();
    g.con.line("   Veď ty už ani nie si človek !");
    g.con.new_line();
    g.con.line(
        Wide("   Zmenšuješ sa, telo ti pokrývajú husté, čierne, hladké a dosť dlhé chlpy, ruky"));
    g.con.line("   a nohy sa ti skracujú a menia sa na labky.");
    g.con.new_line();
    g.con.line(
        Wide("   Jazykom, ktorý už nie je ľudský, nahmatáš v ústach dva silné, neuveriteľne"));
    g.con.line("   ostré rezáky.");
    g.con.new_line();
    g.con.line("   Stal si sa myšou.");
    g.con.page_pause();
}

// ---- the chapter's decision nodes ----

namespace nodes {
using namespace table;

// The middle answer uses into because the question behind it has no good answer, the same shape as
// lunch_riddle and birth_riddle in history.cpp. The two fatal entries need no node of their own.
constexpr Node future_street = node<scene_future_street, tracked(destinations)>({
    show<scene_crushed_underfoot>::then_fatal,
    into<intelligence_test>,
    show<scene_became_mouse>::then_fatal,
});

// inner_of names the node whose into entry leads here, so the two belong together: if this
// question is moved under another node, both places have to change.
constexpr Node intelligence_test = node<scene_intelligence_test, inner_of(future_street)>({
    show<scene_chased_away>::then_fatal,
    show<scene_guillotine>::then_fatal,
});

}  // namespace nodes

}  // namespace dormak
