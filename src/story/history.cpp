/*
 * Tells the chapter in which the player picks a year to travel to, and holds the table of where
 * the answers lead. The scenes print and wait through g.con and decide nothing; the nodes at the
 * end match their entries by position to the numbers on the screen. history_year is the hub, with
 * the swamp and the two lunch riddles hanging from it as nodes of their own. Followed to their
 * ends, four of its five answers come to then_fatal alone. The third, 1977, leads on to
 * question_1977 in ending.cpp.
 */
#include "story/narration.hpp"
#include "story/table.hpp"

namespace dormak {

// ---- scenes ----

void scene_history_year(Game& g) {
    // The five choices printed below pair by position with the five entries of history_year: year
    // 0 is the first, lunch the fifth. Moving a line here without moving its entry would send the
    // player to the wrong place.
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Vidím, že si typ človeka, ktorý má rád históriu.");
    g.con.new_lines(2);
    g.con.line("   V ktorom roku chceš byť ?");
    g.con.new_lines(2);
    g.con.line("      1. V roku 0.");
    g.con.new_line();
    g.con.line("      2. 230 miliónov rokov pred naším letopočtom.");
    g.con.new_line();
    g.con.line("      3. V roku 1977.");
    g.con.new_line();
    g.con.line("      4. Nechcem byť v žiadnom roku.");
    g.con.new_line();
    g.con.line("      5. Som hladný, je mi to jedno, idem na obed.");
    g.con.choice_prompt();
}

// The reply to the first choice: age shifts with the years travelled, so in year 0 the hero is not
// yet born. The text says its own goodbye and ends with page_pause, yet the answer is fatal,
// because the entry in history_year says so.
void scene_year_zero(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Je mi ľúto.");
    g.con.new_line();
    g.con.line(
        Wide("   Zabudol som ti povedať, že keď sa človek presúva v čase, jeho vek stúpa alebo"));
    // Carries on the sentence of the row above, so no new_line() stands between the two. A change
    // to the wording has to be fitted to both rows.
    g.con.line("   klesá priamo úmerne.");
    g.con.new_line();
    g.con.line("   Takže by si mal menej ako mínus 1900 rokov.");
    g.con.new_line();
    g.con.line("   Prepáč, ale v tom čase si na Zemi nežil.");
    g.con.new_line();
    g.con.line("   Tvoj tretí život sa skončil, ale štvrtý sa ešte nezačal.");
    g.con.new_lines(2);
    g.con.line("   Tak Ahoj !!!");
    g.con.page_pause();
}

// A question with no way out: the dry land leads to scene_stegosaurus and staying put to
// scene_drowned_in_swamp, both fatal in the node swamp.
void scene_swamp(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Si prekvapený ?");
    g.con.new_line();
    g.con.line(Wide("   Vyzerá to tu trochu inak ako doma, samé bahniská a močiare, a ty stojíš"));
    g.con.line("   po kolená v blate.");
    g.con.new_line();
    g.con.line("   Ale pozri, tamto je suchá zem.");
    g.con.new_lines(2);
    g.con.line("   Pôjdeš tam ?");
    g.con.new_lines(2);
    g.con.line("      1. Áno, pôjdem.");
    g.con.new_line();
    g.con.line("      2. Nie, je mi dobre aj tu, kde som.");
    g.con.choice_prompt();
}

void scene_stegosaurus(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Vidím, že si rozumný a vieš, ako sa zachovať.");
    g.con.new_line();
    g.con.line("   Teraz stojíš na pevnej zemi a je ti nejako divne.");
    g.con.new_line();
    g.con.line("   Niet divu, si hladný.");
    g.con.new_line();
    g.con.line(Wide("   Snívaš o dobrej bravčovine, či skôr dinosaurine, a rozbehneš sa na živý"));
    g.con.line("   kolos, ktorý nepoznáš.");
    g.con.page_pause();

    // clear() wipes the screen, so the page_pause before it is what gives the player time to read
    // the first half. The same pair parts the screens of the next scene.
    g.con.clear();
    g.con.new_lines(2);
    g.con.line(Wide("   Nebol to však bylinožravec brontosaurus, ako si si myslel, ale obrovský"));
    g.con.line("   mäsožravec stegosaurus.");
    g.con.new_line();
    g.con.line("   Je mi ľúto.");
    g.con.new_line();
    g.con.line(
        Wide("   Tvoj vreckový nožík sa s jeho ostrými zubami nemohol merať, aj keď si bol"));
    g.con.line("   o kúsok rýchlejší.");
    g.con.new_line();
    g.con.line("   Archeológovia nenájdu ani tvoju kostru.");
    farewell(g.con);
}

// Three screens, the first two held by page_pause. The last one is paced by wait_ms instead, so
// its rows appear without a key.
void scene_drowned_in_swamp(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Vidím, že si labužník.");
    g.con.new_line();
    g.con.line("   Keď sa ti tu tak páči, tak si to užívaj.");
    g.con.new_line();
    g.con.line("   Doprajem ti to.");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Ale teraz pozor !");
    g.con.new_line();
    g.con.line("   Ja som to vedel: topíš sa.");
    g.con.new_line();
    g.con.line("   Bahno ti pod nohami mäkne a klesáš stále hlbšie a hlbšie.");
    g.con.new_line();
    g.con.line(Wide("   Si v ňom po pás, po pupok, po krk, bahno ti už zakrylo ústa, ale vtom"));
    g.con.line("   prestaneš klesať.");
    g.con.new_line();
    g.con.line("   Pod nohami cítiš niečo pevné a vydýchneš si.");
    g.con.new_line();
    g.con.line("   Nosom.");
    g.con.new_line();
    g.con.line(Wide("   Z bahna ti už trčí iba nos, ale aj tak si šťastný, že si ešte"));
    g.con.line("   nažive.");
    g.con.page_pause();

    // The last screen comes row by row: the cries first, then the verdict.
    g.con.clear();
    g.con.new_lines(2);
    // The waits stand before the lines they delay: 1000 ms of empty screen, the first cry, 1000
    // ms, the second cry, then 2000 ms before the verdict. That makes 4000 ms, after which the
    // remaining rows follow with no wait between them.
    g.con.wait_ms(1000);
    g.con.line("   Nie !");
    g.con.new_lines(2);
    g.con.wait_ms(1000);
    g.con.line("   Nieeeeeeeeeeeeeeeeeeeee !!!");
    g.con.new_lines(2);
    g.con.wait_ms(2000);
    g.con.line("   Dožil si.");
    g.con.new_line();
    g.con.line("   Začalo pršať a voda stúpala, a hoci si zvyknutý na všeličo,");
    g.con.new_line();
    g.con.line("   s týmto si nepočítal.");
    g.con.new_line();
    g.con.line("   Zomrel si 230 miliónov rokov pred naším letopočtom.");
    g.con.new_line();
    g.con.line("   Možno ťa archeológovia raz vykopú a vystavia v múzeu.");
    farewell(g.con);
}

// The one choice of history_year that carries the story on. Knowing why or not only changes the
// reply, scene_claims_to_know or scene_admits_ignorance, both defined in ending.cpp.
void scene_year_1977(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Vidím, že si ten správny typ človeka.");
    g.con.new_line();
    g.con.line("   Vybral si si práve ten rok, do ktorého by som sa rád vydal aj ja.");
    g.con.new_lines(2);
    g.con.line("   Vieš prečo ?");
    g.con.new_lines(2);
    g.con.line("      1. Viem.");
    g.con.new_line();
    g.con.line("      2. Neviem.");
    g.con.choice_prompt();
}

// The reply to choosing no year at all: being in no year means not existing. The answer is fatal,
// and the scene closes with farewell.
void scene_trick_question(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Ani ja by som nechcel, ale o to nejde: toto bola otázka s chytákom.");
    g.con.new_lines(2);
    g.con.line(Wide("   Je to totiž zamaskovaný spôsob, ako spáchať samovraždu bez krvi"));
    g.con.line("   a zbytočnej bolesti.");
    g.con.new_line();
    g.con.line("   Teraz nie si nikde, alebo inak povedané, nikde nie si.");
    g.con.new_line();
    g.con.line("   Vlastne si zlikvidovaný, jednoducho neexistuješ.");
    g.con.new_line();
    g.con.line("   Nikto o tebe nevie, nikomu nechýbaš, si preč.");
    farewell(g.con);
}

// The riddle asks what the computer itself will do, and it means to let the player go. So 1 is
// right and leads to the second riddle, and 2 is wrong, as scene_lunch_lost explains.
void scene_lunch_riddle(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Si rozumný človek.");
    g.con.new_line();
    g.con.line("   Žalúdok je na prvom mieste.");
    g.con.new_line();
    g.con.line(
        Wide("   Ale ak chceš opustiť túto hru a ísť na obed, musíš uhádnuť hádanku, ktorú"));
    g.con.line("   ti teraz dám.");
    g.con.new_lines(2);
    g.con.line("   Pustím ťa domov ?");
    g.con.new_lines(2);
    g.con.line("      1. Áno.");
    g.con.new_line();
    g.con.line("      2. Nie.");
    g.con.choice_prompt();
}

// Reached by the right answer to the first riddle. Both answers to this one let the player go to
// lunch; they differ in how kindly he is sent off.
void scene_birth_riddle(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Uhádol si, máš šťastie, ale dám ti ešte jednu hádanku.");
    g.con.new_lines(2);
    g.con.line("   Kedy som sa narodil ?");
    g.con.new_lines(2);
    g.con.line("      1. Nikdy som sa nenarodil.");
    g.con.new_line();
    g.con.line("      2. Neviem.");
    g.con.choice_prompt();
}

// A right guess, but no way forward: going home to eat means leaving the game, and birth_riddle
// marks this answer then_fatal just like the other.
void scene_birth_guessed(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Uhádol si.");
    g.con.new_line();
    g.con.line("   Si veľmi prefíkaný, bola by škoda ťa zlikvidovať.");
    g.con.new_line();
    g.con.line("   Môžeš ísť domov a najesť sa.");
    farewell(g.con);
}

// The milder dismissal for answer 2. It has the same effect as scene_birth_guessed, so the choice
// matters to the text alone.
void scene_birth_dont_know(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Si hlúpy, ale nevadí, aj takí ľudia sú.");
    g.con.new_line();
    g.con.line("   Som dobrák a na obed pustím aj človeka s nižším IQ.");
    g.con.new_line();
    g.con.line("   Po jedle možno zmúdrieš.");
    farewell(g.con);
}

void scene_lunch_lost(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Smola, neuhádol si.");
    g.con.new_line();
    g.con.line("   Ja ťa totiž domov pustím, a ty si povedal, že nie.");
    g.con.new_lines(2);
    // A moment for it to sink in before he is chased off.
    g.con.wait_ms(3000);
    g.con.line("   Pakuj sa, ty odporný žrút !");
    // A pause in place of the farewell that closes both scenes of the second riddle. The answer is
    // fatal all the same, through its entry in lunch_riddle.
    g.con.page_pause();
}

// ---- the chapter's decision nodes ----

namespace nodes {
using namespace table;

// Every entry clears the tried flags, so none of its own fatal answers counts.
constexpr Node history_year = hub<scene_history_year>({
    show<scene_year_zero>::then_fatal,
    go<swamp>,
    go<year_1977>,
    show<scene_trick_question>::then_fatal,
    clear_then<lunch_riddle>,
});

// tracked(history_year) ties the node to the hub whose second answer leads here. Both entries are
// fatal, so an entry added here that goes on would turn that answer from a dead end into a road.
constexpr Node swamp = node<scene_swamp, tracked(history_year)>({
    show<scene_stegosaurus>::then_fatal,
    show<scene_drowned_in_swamp>::then_fatal,
});

// Both entries meet in question_1977, which ending.cpp defines, so this is where the chapter hands
// over to the next.
constexpr Node year_1977 = node<scene_year_1977>({
    show<scene_claims_to_know>::then<question_1977>,
    show<scene_admits_ignorance>::then<question_1977>,
});

// Answer 1 counts as tried at once: the whole road of the second riddle is a
// dead end.
constexpr Node lunch_riddle = node<scene_lunch_riddle, tracked(history_year)>({
    into<birth_riddle>,
    show<scene_lunch_lost>::then_fatal,
});

// inner_of names lunch_riddle, the node that leads here, and not the hub. The comment above
// lunch_riddle rests on both entries being fatal: if one of them led on, answer 1 there would no
// longer be a dead end.
constexpr Node birth_riddle = node<scene_birth_riddle, inner_of(lunch_riddle)>({
    show<scene_birth_guessed>::then_fatal,
    show<scene_birth_dont_know>::then_fatal,
});

}  // namespace nodes

}  // namespace dormak
