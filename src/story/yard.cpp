/*
 * Plays the yard chapter, from the creaking door through the burning house to the garden with the
 * booth and the apple tree. The scenes only print on g.con, and the nodes at the end map each key
 * to reactions and an outcome. The street chapter enters at creaking_door; the story leaves either
 * for old_man or, through burning_house, for booth_notice. The apple tree is a side branch where
 * both choices are fatal, with burning_house as its return target.
 */
#include "story/narration.hpp"
#include "story/table.hpp"

namespace dormak {

// ---- scenes ----

// The courtyard at dusk: the door of the house creaks open.
void scene_creaking_door(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Stojíš, viac-menej, na dvore, keď tu zrazu začuješ tiché vŕzganie.");
    g.con.new_line();
    g.con.line("   To vŕzgali vchodové dvere domu.");
    g.con.new_lines(2);
    g.con.line("   Dvere sa trochu pootvorili a ty:");
    g.con.new_lines(2);
    // Three options on five printed lines: options 2 and 3 each run on to a second line, indented
    // by nine spaces to stand under the text after the number. Only the numbered lines count
    // against the actions of creaking_door.
    g.con.line("      1. Ľahneš si na zem a budeš sa tváriť, že si mŕtvy.");
    g.con.new_line();
    g.con.line("      2. Vymeníš zásobník, natiahneš samopal a cestou cez dvere strieľaš");
    g.con.new_line();
    g.con.line("         do všetkého, čo sa hýbe, aj do všetkého, čo sa nehýbe.");
    g.con.new_line();
    g.con.line("      3. Hoci ťa to láka, zvíťazí v tebe odvaha a zmysel pre čestnosť,");
    g.con.new_line();
    g.con.line("         a tak odložíš zbraň a ohlásiš sa.");
    g.con.choice_prompt();
}

void scene_grandma_gunner(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Ani sa nemusíš pretvarovať.");
    g.con.new_line();
    g.con.line("   Z dverí vyjde stará babka s guľometom a urobí z teba materiál");
    g.con.new_line();
    g.con.line("   na krvavničky.");
    g.con.new_line();
    g.con.line("   Je to zjavne pedantka, ktorá sa riadi zásadou: dôveruj, ale preveruj.");
    g.con.new_line();
    g.con.line("   Alebo ešte lepšie: všetko si urob sám.");
    g.con.new_line();
    g.con.line("   Dúfam, že je ti jasné, že sa pre teba hra skončila.");
    farewell(g.con);
}

// Through the fire into a summer garden with a booth that holds no telephone.
void scene_burning_house(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Veru, v akčnom filme by si bol ukážkový člen komanda !");
    g.con.new_line();
    g.con.line("   Stojíš vo dverách a vnútri všetko horí.");
    g.con.new_line();
    g.con.line("   Plamene ani dym ťa nezastrašia, vbehneš dnu a kopnutím otvoríš");
    g.con.new_line();
    g.con.line("   ďalšie dvere. Naskytne sa ti celkom nový pohľad: tráva,");
    g.con.new_line();
    g.con.line("   stromy, spev vtákov a vôňa leta.");
    g.con.new_line();
    g.con.line("   Vkročíš do tej idyly a len tak civieš,");
    g.con.new_line();
    g.con.line("   lebo nič nechápeš.");
    g.con.new_line();
    g.con.line("   Uprostred stojí telefónna búdka, v ktorej nie je žiadny telefón,");
    g.con.new_line();
    g.con.line("   iba jediný vypínač. Tomu už nerozumieš ani za mak.");
    // Story page and options page belong to one routine, so whenever the node's scene is shown
    // again the player passes through the fire first and then reaches the options.
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(3);
    g.con.line("   Čo urobíš ?");
    g.con.new_lines(2);
    g.con.line("      1. Pôjdeš zavolať kamošovi z basy.");
    g.con.new_line();
    g.con.line("      2. Vstúpiš do búdky, ale samopal predtým zahodíš.");
    g.con.new_line();
    g.con.line(Wide("      3. Dostaneš amok a rozstrieľaš búdku aj všetko, čo ti príde pred oči."));
    g.con.line("      4. Pôjdeš domov.");
    g.con.choice_prompt();
}

void scene_microwave_booth(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Kamošovi si sa nedovolal, vypínačom sa telefonovať nedá.");
    g.con.new_line();
    g.con.line("   Tak si aspoň cvakol vypínačom a mal si smolu.");
    g.con.new_line();
    g.con.line("   Búdka je totiž mikrovlnná rúra, ktorá sa zapína zvnútra.");
    g.con.new_line();
    g.con.line("   A ty si ju práve zapol.");
    g.con.new_line();
    g.con.line("   Žiarenie ťa spálilo, a keďže z teba nič iné nezostalo,");
    g.con.new_line();
    g.con.line("   aspoň vtáčiky budú mať čo jesť.");
    farewell(g.con);
}

// A short bridge for key 2. booth_notice opens inside the booth without telling how the player got
// there, so this screen comes first, and its pause keeps it readable before the next scene clears
// it.
void scene_into_booth(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Stojíš v búdke a obzeráš sa okolo seba.");
    g.con.page_pause();
}

// What the submachine gun left standing.
void scene_apple_tree(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Urobil si dôkladnú prácu, všetko navôkol vyzerá ako po výbuchu.");
    g.con.new_line();
    g.con.line("   Streľbu neprežila ani búdka. Jediné, čo zostalo stáť, je veľká stará");
    g.con.new_line();
    g.con.line("   jabloň s bohatou úrodou.");
    g.con.new_line();
    g.con.line("   Visí na nej veľa krásnych, šťavnatých červených jabĺk.");
    g.con.new_lines(2);
    g.con.line("   Odtrhneš si jedno ?");
    g.con.new_lines(2);
    // Mind the order: key 1 is the refusal that takes two apples and leads to
    // scene_poisoned_apples, while key 2 takes one and leads to scene_apple_grenade.
    g.con.line("      1. Nie, odtrhnem si dve.");
    g.con.new_line();
    g.con.line("      2. Áno, odtrhnem si jedno.");
    g.con.choice_prompt();
}

// The words sound like a happy end, but burning_house runs this scene through then_fatal. The
// table decides the outcome, not the text.
void scene_going_home(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Robíš dobre.");
    g.con.new_line();
    g.con.line("   Všade dobre, doma najlepšie.");
    farewell(g.con);
}

void scene_poisoned_apples(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Si príliš nenásytný, a preto musíš zomrieť.");
    g.con.new_line();
    g.con.line("   Hneď po prvom zahryznutí ťa chytí prudký žalúdočný kŕč.");
    g.con.new_line();
    g.con.line("   Umieraš s penou na ústach.");
    g.con.new_line();
    g.con.line("   Jablká boli otrávené.");
    farewell(g.con);
}

void scene_apple_grenade(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   To si urobil zle, lebo to nebolo jablko, ale zamaskovaný granát.");
    g.con.new_line();
    g.con.line("   Keď si ho odtrhol, vybuchol.");
    g.con.new_line();
    g.con.line("   Len ťažko budeš mať ešte niekedy chuť na jablká.");
    farewell(g.con);
}

// ---- the chapter's decision nodes ----

namespace nodes {
using namespace table;

// Five options of the street chapter lead here: all three of cat_alliance, and keys 1 and 3 of
// hurt_leg. The node is not tracked, so they can enter it without clearing the tried flags. Keys 2
// and 3 use go because the scenes of burning_house and old_man are reached with no reaction screen
// between.
constexpr Node creaking_door = node<scene_creaking_door>({
    show<scene_grandma_gunner>::then_fatal,
    go<burning_house>,
    go<old_man>,
});

// Key 3 shows no reaction, since the apple tree's scene begins with the result of the shooting,
// but it needs clear_then because that node is tracked. Key 2 goes through scene_into_booth, and
// keys 1 and 4 are fatal.
constexpr Node burning_house = node<scene_burning_house>({
    show<scene_microwave_booth>::then_fatal,
    show<scene_into_booth>::then<booth_notice>,
    clear_then<apple_tree>,
    show<scene_going_home>::then_fatal,
});

// Two options are the minimum for a node, so removing either one stops the build.
constexpr Node apple_tree = node<scene_apple_tree, tracked(burning_house)>({
    show<scene_poisoned_apples>::then_fatal,
    show<scene_apple_grenade>::then_fatal,
});

}  // namespace nodes

}  // namespace dormak
