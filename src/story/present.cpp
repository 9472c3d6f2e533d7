/*
 * Draws the hub menu and the chapter of a trip from the present to the present, then ties the
 * scenes to keys in the node tables at the end. The scene routines only write to the console; they
 * neither read a key nor pick what follows. Each table lists its outcomes in the order in which
 * its scene prints the options, so the two must be changed together. From the hub the second
 * option leads to a guess, whose first two answers open one more question each. Every route below
 * that guess ends in a fatal scene.
 */
#include "story/narration.hpp"
#include "story/table.hpp"

namespace dormak {

// ---- scenes ----

// The hub of the journey: past, present or future.
void scene_destinations(Game& g) {
    // __func__ is the routine's own bare name, the same text that the scene registry makes from it
    // with #name. The call must therefore stand directly in the scene's body: inside a lambda or a
    // helper __func__ would name that function instead.
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(5);
    g.con.line("   Tu máš na výber miesta, kam sa môžeš premiestniť:");
    g.con.new_lines(2);
    g.con.line("         1. Minulosť.");
    g.con.new_line();
    g.con.line("         2. Súčasnosť.");
    g.con.new_line();
    g.con.line("         3. Budúcnosť.");
    g.con.choice_prompt();
}

// Two screens: the reason why the trip is nonsense, then the guess. The page pause between them is
// needed because the second clear wipes the explanation. Only the third guess gets an answer
// screen that ends the matter; the replies to the first two are the opening lines of the next
// question's scene.
void scene_present_to_present(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Nechcem byť hrubý, ale musím ti povedať, že tvoje IQ je 0.");
    g.con.new_line();
    g.con.line("   Že to nie je pravda ? Ale nehovor !");
    g.con.new_line();
    g.con.line(
        Wide("   Premiestniť sa zo súčasnosti do súčasnosti je predsa číry nezmysel. Nielenže"));
    g.con.line(Wide("   si dosť neinteligentný, ale máš k tomu ešte aj poriadnu smolu."));
    g.con.line("   Áno.");
    g.con.new_line();
    g.con.line(
        Wide("   Určite si nevedel, že keď sa niekto v tejto telefónnej búdke premiestni tak"));
    g.con.line(Wide("   ako ty, zo súčasnosti do súčasnosti, stroj času ho pošle niekam úplne"));
    g.con.line("   náhodne.");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(4);
    g.con.line("   Čo myslíš, kam ťa poslal ?");
    g.con.new_lines(2);
    g.con.line("      1. Do strašne, strašne ďalekej minulosti.");
    g.con.new_line();
    g.con.line("      2. Do budúcnosti.");
    g.con.new_line();
    g.con.line("      3. Nikam, lebo je pokazený.");
    g.con.choice_prompt();
}

// Opens with the narrator's answer to the guess of the distant past.
void scene_deepest_past(Game& g) {
    // The narrator's reply is part of this scene, so it makes sense only after the first guess of
    // the previous question. The IQ of 0,01 follows on from the 0 he gave there.
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Som dojatý.");
    g.con.new_line();
    g.con.line(
        Wide("   Uznávam, že tvoje IQ je aspoň 0,01, ale stále si myslím, že si to nevedel."));
    g.con.line("   Len si to uhádol a, ako sa hovorí,");
    g.con.new_line();
    g.con.line("   sprostý má šťastie. Vyšlo ti to len náhodou.");
    g.con.new_lines(2);
    g.con.line(Wide("   Budeš premiestnený do tej úplne najhlbšej minulosti ?"));
    g.con.new_line();
    g.con.line("      1. Áno.");
    g.con.new_line();
    g.con.line("      2. Nie.");
    g.con.new_line();
    g.con.line("      3. Musím hádať ?");
    g.con.choice_prompt();
}

// The reply to "Áno", the first option. It names no place, because the big bang scene comes
// straight after it and tells where the trip ended.
void scene_lucky_again(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Zase si mal šťastie.");
    g.con.new_line();
    g.con.line("   Uhádol si.");
    g.con.page_pause();
}

// The reply to "Nie", the second option. It takes back the luck that the question before it
// granted, and the same big bang follows.
void scene_luck_flew_off(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Neuhádol si.");
    g.con.new_line();
    g.con.line(Wide("   Aspoň vidíš, že šťastie nie je ako mucha, ktorá bude sedieť na tom istom"));
    g.con.line("   volovi naveky.");
    g.con.new_line();
    g.con.line("   Práve ti odletelo.");
    g.con.page_pause();
}

// The reply to the third option, "Musím hádať ?". Its own "Kam ?" stays open here and is answered
// by the big bang scene.
void scene_no_need_to_guess(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Nemusíš.");
    g.con.new_line();
    g.con.line("   Stroj času ťa premiestni aj tak.");
    g.con.new_line();
    g.con.line("   Kam ?");
    g.con.new_line();
    g.con.line("   Skús na to použiť svoj malý mozoček, ak chceš.");
    g.con.page_pause();
}

// Whichever answer was given, the trip ends at the birth of the universe.
void scene_big_bang(Game& g) {
    // Shared by all three answers about the deepest past, so the text must not refer to any one of
    // them. It closes with its own "Zbohom !" and a plain page pause; farewell() would put a
    // second goodbye under it.
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line(
        Wide("   V týchto zlomkoch sekundy mizneš a rozplývaš sa vo svetle, o chvíľu sa znova"));
    g.con.line("   objavíš a kde si ?");
    g.con.new_line();
    g.con.line("   Čo sa to s tebou deje ?");
    g.con.new_line();
    g.con.line(Wide("   Toto som nečakal ani ja. Vieš, kde si, alebo skôr kde si bol, kým si bol"));
    g.con.line("   ešte celý ?");
    g.con.new_line();
    g.con.line(
        Wide("   Niet sa čomu čudovať. Pred chvíľou totiž vznikol vesmír a ty si stál priamo"));
    g.con.line(
        Wide("   vo veľkom tresku. Rozpadol si sa na fotóny, neutrína a chemické prvky, ktoré"));
    g.con.line(
        Wide("   sa ďalej štiepili a rozlietali obrovským priestorom, vtedy ešte vôbec nie"));
    g.con.line("   medzihviezdnym.");
    g.con.new_line();
    g.con.line("   Stal si sa prvou obeťou vesmíru. Zbohom !");
    g.con.page_pause();
}

// Opens with the narrator's answer to the guess of the future. No question:
// the options speak for themselves.
void scene_back_in_present(Game& g) {
    // The options read like plans, yet the screens that follow treat the choice as one more guess
    // and call it wrong whichever it was.
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Dnes ti to nevyšlo, možno nabudúce.");
    g.con.new_line();
    g.con.line("   Stroj času ťa poslal do minulosti.");
    g.con.new_line();
    g.con.line(
        Wide("   Našťastie sa prejavil tvoj skrytý technický talent a po malej oprave časového"));
    g.con.line("   zariadenia si sa premiestnil späť do súčasnosti.");
    g.con.new_lines(2);
    g.con.line("      1. Ideš domov.");
    g.con.new_line();
    g.con.line("      2. Dáš si niečo pod zub.");
    g.con.new_line();
    g.con.line("      3. Cestuješ na Sibír.");
    g.con.choice_prompt();
}

// The reply to the first option, going home. The three wrong-guess screens differ only in how many
// times the narrator laughs: not at all here, once for the second option, three times for the
// third.
void scene_wrong_guess(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(3);
    g.con.line("   Neuhádol si.");
    g.con.page_pause();
}

// The reply to the second option, a bite to eat, with a single laugh.
void scene_wrong_guess_ha(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(3);
    g.con.line("   Ha ! Neuhádol si.");
    g.con.page_pause();
}

// The reply to the third option, the trip to Siberia, with three laughs.
void scene_wrong_guess_hahaha(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(3);
    g.con.line("   Ha ! Ha ! Ha ! Neuhádol si.");
    g.con.page_pause();
}

// The common death behind all three wrong guesses, so it mentions none of the options. It ends
// with the page footer alone, without the narrator's "Ahoj !!!".
void scene_starved_in_booth(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Stroj času sa pri príchode do súčasnosti pokazil.");
    g.con.new_line();
    g.con.line("   Dvere sa nedali otvoriť.");
    g.con.new_line();
    g.con.line("   Pekná situácia, čo ?");
    g.con.new_line();
    g.con.line("   Škoda, dvere sa ti nepodarilo vyraziť.");
    g.con.new_line();
    g.con.line(Wide("   Umrel si od hladu s pohľadom upretým na výklad plný potravín a mäsových"));
    g.con.line("   výrobkov, pred ktorým si sa aj s búdkou objavil.");
    g.con.page_pause();
}

// "Nikam neposlal" would mean it sent you nowhere at all; this one sends you
// to a place called Nowhere.
void scene_sent_nowhere(Game& g) {
    // No page pause of its own is needed: farewell() writes two empty rows, the goodbye and the
    // footer, and a pause before it would split the screen.
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Si ty ale šibal, lenže to ti nepomôže.");
    g.con.new_line();
    g.con.line("   Stroj je síce pokazený, ale namiesto toho, aby ťa nikam neposlal,");
    g.con.new_line();
    g.con.line("   poslal ťa, ako si chcel, do Nikam.");
    g.con.new_line();
    g.con.line("   Teraz si nikde, a preto ani neexistuješ.");
    g.con.new_line();
    g.con.line("   A keďže neexistuješ, nemôžeš už ďalej hrať túto hru.");
    farewell(g.con);
}

// ---- the chapter's decision nodes ----

namespace nodes {
using namespace table;

// The hub: its re-entry point clears the tried flags, and so does each option.
constexpr Node destinations = hub<scene_destinations>({
    clear_then<history_year>,
    clear_then<present_to_present>,
    clear_then<future_street>,
});

// The first two guesses lead to further nodes, the third shows its scene and dies. The hub enters
// this node through clear_then, which goes with tracked(destinations) here.
constexpr Node present_to_present = node<scene_present_to_present, tracked(destinations)>({
    into<deepest_past>,
    into<back_in_present>,
    show<scene_sent_nowhere>::then_fatal,
});

// Each option chains two scenes, its own reply and then the shared death. Key 2, for example,
// shows scene_luck_flew_off and after it scene_big_bang. The order of the template arguments is
// the order on the screen.
constexpr Node deepest_past = node<scene_deepest_past, inner_of(present_to_present)>({
    show<scene_lucky_again, scene_big_bang>::then_fatal,
    show<scene_luck_flew_off, scene_big_bang>::then_fatal,
    show<scene_no_need_to_guess, scene_big_bang>::then_fatal,
});

// Built like deepest_past: the replies differ, the death is one. Key 3 shows the triple laugh and
// then the starving in the booth.
constexpr Node back_in_present = node<scene_back_in_present, inner_of(present_to_present)>({
    show<scene_wrong_guess, scene_starved_in_booth>::then_fatal,
    show<scene_wrong_guess_ha, scene_starved_in_booth>::then_fatal,
    show<scene_wrong_guess_hahaha, scene_starved_in_booth>::then_fatal,
});

}  // namespace nodes

}  // namespace dormak
