/*
 * Plays the opening on the street and ties its choices to what follows. The opening scene belongs
 * to no node; the first decision is scene_street_choice with its five options. Shooting the
 * stranger or jumping the gate can lead on to creaking_door in the yard, while fleeing, feeding
 * the cat or asking for a light ends in death sooner or later. The scenes only draw, and the
 * tables at the end decide the order. The one piece of game state written here is cat_status, set
 * between two scenes of the cat's node.
 */
#include "story/narration.hpp"
#include "story/table.hpp"

namespace dormak {

// ---- scenes ----

// The opening: the street, the stranger and the cat, the gate.
void scene_rainy_street(Game& g) {
    // Three screens told once. They are kept apart from the question that follows, so a wrong key
    // at the question does not bring the whole opening back.
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line(Wide81("   Je pochmúrny, upršaný deň. Pomaly sa zvečerieva."));
    c.line(Wide81("   Cítiš sa akosi divne, akoby niečo viselo vo vzduchu."));
    c.line(Wide81("   Kráčaš dlhou, tmavou, takmer vyľudnenou ulicou."));
    c.line(Wide81("   Okolo seba cez čoraz hustejšiu hmlu vidíš"));
    c.line(Wide81("   obrovské staré kamenné a tehlové domy."));
    c.line(Wide81("   Cestu lemuje aleja storočných dubov."));
    c.new_line();
    c.line(Wide81("   Necítiš sa vo svojej koži."));
    c.line(Wide81("   V srdci máš úzkosť."));
    c.page_pause();

    // Each clear here comes right after a page pause; without the pause the finished screen would
    // be wiped before it could be read.
    c.clear();
    c.new_lines(2);
    c.line("   Zľava kráča po chodníku chlap v klobúku a s tmavými okuliarmi,");
    c.new_line();
    c.line("   ktoré mu spočívajú na plochom boxerskom nose. ");
    c.new_line();
    c.line("   Má oblečenú koženú bundu a fajčí cigaru.");
    c.new_line();
    c.line("   Sprava prichádza hrdzavý kocúr.");
    c.page_pause();

    c.clear();
    c.new_lines(2);
    c.line("   Pred tebou stojí stará, trochu prehnitá, ale pevná drevená brána.");
    c.page_pause();
}

// Holds only the question, which makes it the part that is shown again after a wrong key. The five
// printed numbers must match the five entries of the street_choice table: number 4, feeding the
// cat, is its fourth entry, cat_fed.
void scene_street_choice(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(3);
    c.line("   Čo urobíš ?");
    c.new_lines(3);
    c.line("        1. Vytasíš zbraň a zastrelíš toho chlapa.");
    c.new_line();
    c.line("        2. Prelezieš cez bránu a skočíš do neznámeho dvora.");
    c.new_line();
    c.line("        3. Utečieš.");
    c.new_line();
    c.line("        4. Nakŕmiš kocúra.");
    c.new_line();
    c.line("        5. Opýtaš sa neznámeho, či nemá oheň.");
    c.choice_prompt();
}

// Begins with the shot, so a wrong key here shows it again.
void scene_cat_alliance(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(4);
    c.line("   Mal si šťastie, chlap je vyradený z boja.");
    c.new_line();
    c.line("   Hrdzavý kocúr ti navrhuje spojenectvo.");
    c.new_lines(2);
    c.line("        Prijmeš ho ?");
    c.new_lines(2);
    c.line("           1. Áno.");
    c.new_line();
    c.line("           2. Nie.");
    c.new_line();
    c.line("           3. Zastrelíš kocúra.");
    c.choice_prompt();
}

// The reply to accepting the alliance. The friendship exists only in the text here; neither this
// scene nor its table entry writes cat_status.
void scene_new_friend(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Máš nového priateľa, na život a na smrť.");
    c.page_pause();
}

// The reply to the refusal. The scene only tells that the cat has left; the table entry that calls
// it records the fact in cat_status.
void scene_cat_offended(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   To budeš ľutovať. Kocúr sa urazil a odišiel.");
    c.page_pause();
}

// The narrator lets the empty gun sink in for two seconds before he relents.
void scene_cat_shot(Game& g) {
    // The new magazine is given in words only: nothing in the game state counts bullets here. What
    // is remembered is the shot cat, and the table entry does that after this scene returns.
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Škoda, už nemáš žiadne náboje.");
    c.new_line();
    c.line("   Guľka, ktorú si daroval kocúrovi, bola tvoja posledná.");
    c.new_lines(2);
    c.wait_ms(2000);
    c.line("   Ale no !!!");
    c.new_line();
    c.line("   To by bolo neľudské. Tu máš ďalší zásobník.");
    c.page_pause();
}

// The way in through the gate, shared by all three answers about the cat. The hurt leg branch does
// not use it, since there the player is already in the yard after the jump.
void scene_enter_yard(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Otvoríš bránu a vkročíš do dvora.");
    c.new_line();
    c.line("   Potichu za sebou zatvoríš bránu a čakáš.");
    c.page_pause();
}

// Begins with the jump over the gate; no question, only the options.
void scene_hurt_leg(Game& g) {
    // The first two lines tell how the jump ended, so this scene fits only after the second option
    // on the street.
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Dopadol  si   na niečo tvrdé, čo malo nepravidelný tvar.");
    c.new_line();
    c.line("   Poškriabalo ti to nohu, trochu krvácaš.");
    c.new_lines(3);
    c.line("      1. Obviažeš si nohu obväzom.");
    c.new_line();
    c.line("      2. Pôjdeš k lekárovi.");
    c.new_line();
    c.line("      3. Kašleš na to.");
    c.choice_prompt();
}

// The reply to the bandage. The player is still on the ground here, as scene_yard_listen, which
// comes next, begins with standing up.
void scene_leg_bandaged(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Noha je už v poriadku, nekrváca.");
    c.new_line();
    c.line("   Nemáš žiadnu infekciu.");
    c.page_pause();
}

// The only deadly answer about the leg. One empty row instead of the usual two stands above the
// goodbye, and farewell() also draws the footer.
void scene_lorry(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   To si nemal robiť. Na križovatke ťa prešlo nákladné auto.");
    c.new_line();
    c.line("   Teraz ťa už ani do nemocnice nevezmú.");
    farewell(c, 1);
}

// The reply to ignoring the wound. It leads to the same place as the bandage, and no trace of the
// choice is kept in the game state.
void scene_leg_ignored(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Dobre robíš.");
    c.new_line();
    c.line("   Noha to vydrží.");
    c.page_pause();
}

// Joins the two harmless answers about the leg before the yard. The text must suit both a bandaged
// and an untreated leg, so it does not mention the wound.
void scene_yard_listen(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Vstaneš, rozhliadneš sa po dvore a načúvaš,");
    c.new_line();
    c.line("   či nezačuješ nejaký podozrivý zvuk.");
    c.page_pause();
}

// A flight that seems to succeed and still ends the game. The first screen takes 19 rows: two
// empty at the top, nine of text and eight between them. It closes with a plain page pause, and
// only the second one, which turns the reader's hope down, ends with the farewell.
void scene_flee(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Útek sa ti podaril. Nebezpečenstvo je preč, a tak si to");
    c.new_line();
    c.line("   namieriš k potoku, ktorý tečie popri väzenskom pracovnom tábore.");
    c.new_line();
    c.line("   Kráčaš po chodníku a rozmýšľaš o všeličom.");
    c.new_line();
    c.line("   Sotva zahneš za roh, dobre mierený úder presne primeranej sily do hlavy");
    c.new_line();
    c.line("   nečakane preruší tvoje mudrovanie o svete.");
    c.new_line();
    c.line("   Dobrá nálada je tá tam a ani nechceš vedieť, čo ťa to vlastne zasiahlo.");
    c.new_line();
    c.line("   Ležíš v nemocnici, pomaly sa zotavuješ a dokonca už zas rozmýšľaš.");
    c.new_line();
    c.line("   Čo myslíš ?");
    c.new_line();
    c.line("   Je lepšie ležať v nemocnici, alebo pokračovať v tejto hre ?");
    c.page_pause();

    c.clear();
    c.new_lines(2);
    c.line("   Takže pokračovať !?");
    c.new_line();
    c.line("   Ale vieš čo ?");
    c.new_line();
    c.line("   Zostaň pekne tam, kde si, a nevymýšľaj.");
    farewell(c);
}

// Begins with the feeding; both screens come back after a wrong key.
void scene_cat_fed(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Máš radosť, kocúrovi to chutí.");
    c.new_line();
    c.line("   Ako labužník obhrýza plesnivú salámu, ktorú si mu dal z lásky.");
    c.new_line();
    c.line("   Ale pozor !");
    c.page_pause();

    // The warning on the first screen is paid off here. The question stands on this last screen,
    // since the option prompt must follow the text it belongs to.
    c.clear();
    c.new_lines(2);
    c.line("   Neznámy medzitým nezaháľal.");
    c.new_line();
    c.line("   Keď si sa skláňal nad kocúrom, vrhol sa na teba a začal ťa škrtiť.");
    c.new_line();
    c.line("   Kocúr však nezaváhal, skočil na neho a zožral ho.");
    c.new_line();
    c.line("   Zistil, že ľudské mäso je dobré, a tak chcel zožrať aj teba.");
    c.new_line();
    c.line("   Čo myslíš, zožral ťa ?");
    c.new_lines(2);
    c.line("      1. Áno.");
    c.new_line();
    c.line("      2. Nie.");
    c.new_line();
    c.choice_prompt();
}

// Shown after the player has answered yes, he was eaten. The narrator opens with "Nie !" and so
// proves him wrong.
void scene_frozen(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Nie !");
    c.new_line();
    c.line(Wide("   Nezožral ťa, iba ťa zaškrtil, v igelitke odniesol domov a dal do mrazničky."));
    c.new_line();
    c.line("   Teraz si zmrazený a nie si schopný pokračovať v hre.");
    farewell(c, 1);
}

// Shown after the player has answered no. The narrator opens with "Áno !", so either answer turns
// out wrong; swapping this scene with scene_frozen in the table would make both answers right.
void scene_eaten(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Áno !");
    c.new_line();
    c.line("   Má veľké brucho a silné, dobre vytrénované zuby.");
    c.new_line();
    c.line("   Končíš !");
    farewell(c);
}

// Begins with the answer to the question about a light.
void scene_flamethrower(Game& g) {
    // The first line answers the request for a light made on the street, so the scene fits only
    // behind the fifth option there.
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Neznámy oheň má, ale iba vo forme plameňometu.");
    c.new_line();
    c.line("   Ochotne ti ho chce hneď požičať.");
    c.new_line();
    c.line("   Čo urobíš ?");
    c.new_lines(2);
    c.line("      1. Poďakuješ.");
    c.new_line();
    c.line("      2. Použiješ vlastný oheň, vo forme LASERA.");
    c.new_line();
    c.line("      3. Odpľuješ si na chodník.");
    c.choice_prompt();
}

// The reply to saying thank you. Politeness does not help: this option is as deadly as the other
// two.
void scene_polite_gangster(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Dobre robíš !");
    c.new_line();
    c.line("   Gangster je tiež dobre vychovaný.");
    c.new_line();
    c.line("   Povie \" Prosím \" a prepáli ťa plameňometom.");
    farewell(c);
}

// The reply to the laser. The stranger is beaten on the first screen, but the cat kills the player
// all the same, so winning the duel opens no way onward.
void scene_laser_duel(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Tvoj laser bol rýchlejší ako jeho plameňomet.");
    c.new_line();
    c.line("   Nebezpečenstvo z tejto strany je zažehnané.");
    c.new_line();
    c.line("   Ale z druhej strany sa blíži kocúr, alebo skôr práve teraz vyskočil a ...");
    c.new_line();
    c.line("   Nemôžem sa na to pozerať, všade samá krv.");
    c.new_lines(2);
    c.line("   Fuj !!!");
    c.new_lines(2);
    c.line("   Zdá sa, že je s tebou koniec...");
    c.page_pause();

    // The screen holds a single line of text, and three empty rows rather than two set the goodbye
    // below it.
    c.clear();
    c.new_lines(2);
    c.line("   Teraz už viem naisto, že je s tebou amen.");
    farewell(c, 3);
}

// The reply to spitting on the pavement, which the gangster returns with the flamethrower.
void scene_spat_on(Game& g) {
    begin_scene(g, __func__);
    Console& c = g.con;
    c.clear();
    c.new_lines(2);
    c.line("   Gangster napľuje aj na teba, ibaže plameňometom.");
    c.new_line();
    c.line("   Zhorel si...");
    farewell(c);
}

// ---- the chapter's decision nodes ----

namespace nodes {
using namespace table;

// The options 4 and 5 use clear_then because their nodes are declared tracked(street_choice); the
// first two nodes are not tracked and are entered with go. An option moved from one kind to the
// other needs both places changed. The nodes named here are defined further down, which works
// because story.hpp declares them extern.
constexpr Node street_choice = node<scene_street_choice>({
    go<cat_alliance>,
    go<hurt_leg>,
    show<scene_flee>::then_fatal,
    clear_then<cat_fed>,
    clear_then<flamethrower>,
});

// The shot stranger's screen begins this node, so a wrong key shows it again.
// The cat's answer is kept between its scene and the way into the yard.
constexpr Node cat_alliance = node<scene_cat_alliance>({
    show<scene_new_friend, scene_enter_yard>::then<creaking_door>,
    [](Game& g) {
        // Key 2, the refusal: the status becomes 2 once the cat's screen is done, and the yard
        // scene already runs with the new value. The show<> entries only chain scenes and have no
        // place for such a write, so this option is a lambda that calls its scenes itself.
        scene_cat_offended(g);
        g.cat_status = 2;
        scene_enter_yard(g);
        // Leads to the same node as the accepted alliance, so after this point only cat_status
        // tells the two answers apart.
        return onward(creaking_door);
    },
    [](Game& g) {
        // Key 3, the shot: the same steps as for the refusal, but with status 3. In both lambdas
        // the value equals the number of the chosen option, and a new order of the options would
        // break that match, not the code.
        scene_cat_shot(g);
        g.cat_status = 3;
        scene_enter_yard(g);
        return onward(creaking_door);
    },
});

// The bandage and the ignored wound both pass through scene_yard_listen to the creaking door; only
// the visit to the doctor is fatal. With the three answers about the cat this makes five ways from
// the street into the yard.
constexpr Node hurt_leg = node<scene_hurt_leg>({
    show<scene_leg_bandaged, scene_yard_listen>::then<creaking_door>,
    show<scene_lorry>::then_fatal,
    show<scene_leg_ignored, scene_yard_listen>::then<creaking_door>,
});

// Key 1, yes, shows the freezer and key 2, no, shows the eating, so the reply contradicts the
// player each time. Neither leads on, which makes feeding the cat a dead end.
constexpr Node cat_fed = node<scene_cat_fed, tracked(street_choice)>({
    show<scene_frozen>::then_fatal,
    show<scene_eaten>::then_fatal,
});

// All three entries are fatal, so asking for a light has no way out. The choice only decides which
// death is told.
constexpr Node flamethrower = node<scene_flamethrower, tracked(street_choice)>({
    show<scene_polite_gangster>::then_fatal,
    show<scene_laser_duel>::then_fatal,
    show<scene_spat_on>::then_fatal,
});

}  // namespace nodes

}  // namespace dormak
