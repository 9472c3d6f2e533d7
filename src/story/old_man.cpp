/*
 * Draws the chapter of the old man in the wheelchair and wires up its choices. The scene routines
 * decide nothing: each notes its name, prints its text and stops at a footer or a prompt. What
 * follows an answer is settled by the three node tables at the end, where an entry's place in the
 * list is the number of the option on the screen. Two ways through, by the flush and by the
 * scratch on the skull, meet at booth_notice, and the snack leads on to poison_tooth. The other
 * branches kill the hero.
 */
#include "story/narration.hpp"
#include "story/table.hpp"

namespace dormak {

// ---- scenes ----

// The creaking door was opened politely: the blind guard took the hero for the
// postman. Narration, then the five things to do with the old man behind the
// next door.
void scene_old_man(Game& g) {
    // __func__ yields "scene_old_man", the same text the registry makes from the routine's name,
    // so the two agree. The call has to stand in the scene routine itself: inside a helper,
    // __func__ would give the helper's name.
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(1);
    g.con.line("   Máš šťastie, že si dobre vychovaný, lebo práve to ťa zachránilo.");
    g.con.new_line();
    g.con.line(Wide("   Vnútri sedela slepá babka v nepriestrelnej veste, so samopalom v rukách,"));
    g.con.line(Wide("   a strážila v dome čosi veľmi vzácne. Na najmenší podozrivý šuchot"));
    g.con.line(Wide("   odpovedala dávkou guliek ťažkého kalibru, ale tentoraz si myslela,"));
    g.con.line("   že prišiel poštár.");
    g.con.new_line();
    g.con.line(Wide("   Kým sa tešila na pohľadnicu, skočil si na ňu a jedným úderom karate"));
    g.con.line("   si ju zabil.");
    g.con.new_line();
    g.con.line(Wide("   Umyl si si ruky, otvoril si ďalšie dvere a ostal si v nemom úžase:"));
    g.con.line(Wide("   vo dverách sedí asi osemdesiatročný starec na invalidnom vozíku"));
    g.con.line(Wide("   s jednou spľasnutou pneumatikou a pozerá na teba, akoby ťa v živote"));
    g.con.line("   nevidel.");
    // The footer holds the narration on the screen; without it the clear for the second screen
    // would wipe the text at once.
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Čo teraz spravíš ?");
    g.con.new_lines(2);
    // The five options answer to the five entries of the old_man node in the same order: 2 goes to
    // cigarette_errand, 4 to shrapnel, 5 to poison_tooth. An option moved here has to be moved
    // there too.
    g.con.line("      1. Vypustíš mu vzduch aj z druhej pneumatiky.");
    g.con.new_line();
    g.con.line(
        Wide("      2. Starca aj s vozíkom zdvorilo odsunieš do úzadia a uvoľníš si cestu."));
    // No new_line stands between this option and the Wide one above, nor between 4 and 5, though
    // the plain options 1 and 3 are each followed by one. The spacing goes with the kind of line,
    // so check the new_line when a line changes from one kind to the other.
    g.con.line("      3. Pošleš ho do obchodu.");
    g.con.new_line();
    g.con.line(Wide("      4. Použiješ samopal, ktorý si si požičal od tej dotieravej babky."));
    g.con.line("      5. Dáš si desiatu.");
    g.con.choice_prompt();
}

// farewell() already ends with the page footer, so a scene that closes with it must not call
// page_pause as well, or the reader would meet two footers in a row.
void scene_neck_bite(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line(Wide("   Ty máš zmysel pre humor, ale starec ho nemá. Keď si sa zohol, že mu"));
    g.con.line(Wide("   vytiahneš ventil z pneumatiky, zahryzol sa ti do krku tak silno, že ti"));
    g.con.line("   prehryzol miechu.");
    g.con.new_line();
    g.con.line(Wide("   S prerušenou miechou sa toho veľa robiť nedá. Vidíš, všetkého veľa"));
    g.con.line("   škodí, aj humoru.");
    farewell(g.con);
}

// Pushed aside, the old man wants a cigarette from the shop.
void scene_cigarette_errand(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line(Wide("   Máš síce dobré spôsoby, ale v takejto situácii musia city ustúpiť."));
    g.con.line(Wide("   Uvedomíš si to takmer príliš neskoro, ale naozaj len takmer."));
    g.con.line(Wide("   Keď ťa starec poprosí, aby si mu skočil do obchodu po cigaretu,"));
    g.con.line("   už to nevydržíš:");
    g.con.new_lines(2);
    g.con.line("      1. Ponúkneš starcovi nálepku s varovaním, že fajčenie škodí zdraviu.");
    g.con.new_line();
    // This option runs over two lines. The second is indented by nine spaces, six for the margin
    // and three for "2. ", so that it sits under the option's words and does not look like a third
    // choice.
    g.con.line("      2. Použiješ WC a cez splachovanie a kanalizáciu ho pošleš");
    g.con.new_line();
    g.con.line("         do večných lovísk.");
    g.con.choice_prompt();
}

// Two screens: the shop was shut, and then the whole house went up.
void scene_closed_shop(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Smola, obchod bol zatvorený.");
    g.con.new_line();
    g.con.line(Wide("   Dúfal si, že starca na chvíľu zamestnáš nakupovaním,"));
    g.con.line(Wide("   ale on si od suseda požičal protitankovú pušku"));
    g.con.line("   a strelil ťa do hlavy.");
    g.con.new_line();
    g.con.line(Wide("   Napriek špeciálnemu výcviku a tvrdej lebke"));
    g.con.line("   si to neprežil.");
    g.con.new_lines(2);
    g.con.line("   Nuž, čo sa dá robiť ?");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Nebuď smutný !");
    g.con.new_line();
    g.con.line(Wide("   Ani starec to neprežil, lebo jeho strela zasiahla aj plynové potrubie"));
    g.con.line("   a celý dom vyletel do vzduchu.");
    farewell(g.con);
}

// The submachine gun did its work; where did the shard hit?
void scene_shrapnel(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(1);
    g.con.line("   Robíš dobre.");
    g.con.new_line();
    g.con.line(Wide("   Spomínam si na heslo tej babky: guľomet je istota."));
    g.con.line("   Teda vlastne samopal.");
    g.con.new_line();
    g.con.line(Wide("   Dávka rozmetala starca aj s vozíkom na kúsky, lietali črepiny,"));
    g.con.line("   popraskali steny a vyleteli okná.");
    g.con.new_line();
    g.con.line("   Zvíril sa prach a jedna črepina zasiahla aj teba.");
    g.con.new_line();
    g.con.line("   Kde ?");
    g.con.new_line();
    // The worst-sounding answer is the one that saves the hero: 1 (head) continues to
    // booth_notice, while 2 (groin) and 3 (little finger) are fatal.
    g.con.line("      1. Do hlavy.");
    g.con.new_line();
    g.con.line("      2. Do rozkroku.");
    g.con.new_line();
    g.con.line("      3. Do malíčka.");
    g.con.choice_prompt();
}

// Nothing in the routine tells the game that the hero is dead; then_fatal in the cigarette_errand
// table does that. A new ending needs both the text and the table entry.
void scene_sticker_razor(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Starec sa nahnevá, nazve ťa hulvátom a povie, že takú nálepku už má.");
    g.con.new_line();
    g.con.line(Wide("   Zlosť si vybije na tvojom krku svojou novou britvou"));
    g.con.line("   a je po tebe.");
    farewell(g.con);
}

// Down the flush. The two lines about the blast stand on adjacent rows.
void scene_flushed_bomb(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Tvoje technické znalosti ti zachránili život.");
    g.con.new_line();
    g.con.line("   Starec mal v bruchu časovanú bombu a jej výbuch ublížil iba");
    g.con.line("   zopár bezbranným potkanom v kanáli.");
    g.con.new_line();
    g.con.line(Wide("   Cesta je voľná, pokračuješ a otváraš ďalšie dvere."));
    g.con.new_line();
    g.con.line("   Neutekaj a neboj sa !");
    g.con.new_lines(2);
    g.con.line("   Je to len obyčajná telefónna búdka.");
    g.con.new_line();
    g.con.line("   Premôžeš strach, vlezieš dnu a rozhliadneš sa.");
    g.con.page_pause();
}

// The text has to leave the hero looking round inside the telephone booth, as scene_flushed_bomb
// does, because both scenes continue at the same node, booth_notice.
void scene_shrapnel_graze(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Máš šťastie, bolo to len malé škrabnutie.");
    g.con.new_line();
    g.con.line(Wide("   Črepina ti síce skalpovala pol lebky, ale žiješ, a to je teraz"));
    g.con.line("   hlavné.");
    g.con.new_line();
    g.con.line(Wide("   V zhone otváraš jedny dvere za druhými, len aby si bol preč, napoly"));
    g.con.line("   šialený, a za poslednými dverami uvidíš telefónnu búdku.");
    g.con.new_line();
    g.con.line(Wide("   Len čo do nej vkročíš, cítiš sa razom úplne zdravý a v poriadku."));
    g.con.line("   Zrazu ťa chytí zvedavosť a rozhliadneš sa.");
    g.con.page_pause();
}

void scene_infected_shrapnel(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Ty si ale pôžitkár ! Alebo skôr masochista ?");
    g.con.new_line();
    g.con.line(Wide("   Aby si vedel, starec bol nehygienický, a tak je aj jeho črepina"));
    g.con.line(Wide("   infikovaná. Zomieraš v bolestiach a kŕčoch na dlážke"));
    g.con.line(Wide("   medzi rozbitým, krvou zamazaným nábytkom"));
    g.con.line("   a opadanou omietkou.");
    farewell(g.con);
}

// The farewell shares its row with the closing remark here.
void scene_finger_shrapnel(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Chcel si čo najmenšiu bolesť, však ? Tak ti treba !");
    g.con.new_line();
    g.con.line(
        Wide("   Črepina v malíčku sa v tebe začala krútiť a zomlela ťa ako mlynček na mäso."));
    g.con.line(Wide("   Predsa však z teba bude aspoň nejaký úžitok, lebo práve prišiel sused,"));
    g.con.line(Wide("   lopatou ťa nahádže do igelitových vreciek a narobí z teba krvavničky."));
    g.con.line("   A ešte si na tebe aj pekne zarobí.");
    g.con.new_line();
    g.con.line("   Taký chamtivý vydriduch !");
    g.con.new_line();
    g.con.line(Wide("   Pošepkám ti tajomstvo: predávať ich bude na trhu."));
    g.con.new_line();
    g.con.line("   A je s tebou amen.   Ahoj !!!");
    // The goodbye is already printed in the line above, so only the footer is left to do;
    // farewell() would say "Ahoj !!!" twice.
    g.con.page_pause();
}

// ---- the chapter's decision nodes ----

namespace nodes {
using namespace table;

// go<> moves straight to another decision node, while show<> puts a scene on the screen first.
// cigarette_errand and shrapnel are defined only further down, so the included headers must
// declare them. Option 5 uses clear_then, the form by which the hub in present.cpp clears the
// tried flags.
constexpr Node old_man = node<scene_old_man>({
    show<scene_neck_bite>::then_fatal,
    go<cigarette_errand>,
    show<scene_closed_shop>::then_fatal,
    go<shrapnel>,
    clear_then<poison_tooth>,
});

constexpr Node cigarette_errand = node<scene_cigarette_errand>({
    show<scene_sticker_razor>::then_fatal,
    show<scene_flushed_bomb>::then<booth_notice>,
});

// The order must follow head, groin, little finger as printed in scene_shrapnel, or a reader who
// picks the finger would be told about his skull.
constexpr Node shrapnel = node<scene_shrapnel>({
    show<scene_shrapnel_graze>::then<booth_notice>,
    show<scene_infected_shrapnel>::then_fatal,
    show<scene_finger_shrapnel>::then_fatal,
});

}  // namespace nodes

}  // namespace dormak
