/*
 * Plays out the quarrel over the hero's snack, which begins with option 5 of the old_man node. One
 * decision scene of three screens offers four options, and the table at the end gives each of them
 * its own closing scene. All four are marked then_fatal, so no path goes on to a later chapter,
 * although in two of them the hero goes home sick or wakes up in his bed.
 */
#include "story/narration.hpp"
#include "story/table.hpp"

namespace dormak {

// ---- scenes ----

// The hero eats in front of the hungry old man, who takes aim with a blowpipe.
void scene_poison_tooth(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Správne, vidím, že vieš, čo sa v tejto chvíli najviac hodí.");
    g.con.new_line();
    g.con.line("   Ale radím ti, ponúkni trochu aj tomu úbohému, vychudnutému");
    g.con.new_line();
    g.con.line("   starčekovi.");
    // The options stand on the third screen, so the first two end with a footer and choice_prompt
    // comes only at the very end.
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Fuj, ty si ale sadista !");
    g.con.new_line();
    g.con.line("   Starému človeku nedožičíš ani jedno sústo, ale nevadí.");
    g.con.new_line();
    g.con.line("   Starec sa len tak ľahko nevzdá.");
    g.con.new_line();
    g.con.line("   Daj si pozor !");
    g.con.new_line();
    g.con.line("   Teraz buď chytrý !");
    g.con.new_line();
    g.con.line("   Rozzúrený starec na teba z invalidného vozíka mieri dutou rúrkou,");
    g.con.new_line();
    g.con.line("   ktorej jeden koniec má pri ústach, a vyhráža sa, že po tebe vypľuje");
    g.con.new_line();
    g.con.line("   svoj otrávený zub, ak mu nedáš niečo pod zub.");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Tak čo teraz urobíš, ty chytrák ?");
    g.con.new_lines(2);
    g.con.line("      1. Nič.");
    g.con.new_line();
    g.con.line("      2. Ponúkneš starcovi svoju desiatu.");
    g.con.new_line();
    g.con.line(Wide("      3. Skúsiš ho pre zmenu dorobiť svojím vlastným otráveným zubom."));
    g.con.line("      4. Povieš starcovi, že ješ olovrant, a tak ho prekabátiš.");
    g.con.choice_prompt();
}

// Doing nothing: a dramatic pause, then the shot.
void scene_old_man_fires(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Ja by som urobil to isté, ale nepomôže ti to.");
    g.con.new_lines(2);
    // Only the first line stands on the screen while the old man takes aim;
    // keys typed now wait in the keyboard for the footer.
    g.con.wait_ms(3000);
    // The shot appears 3000 ms, three seconds, after the first line. Printed before the wait, it
    // would spoil the pause.
    g.con.line("   PRÁSK !!!");
    g.con.new_lines(2);
    g.con.line("   Starec vypálil a ty si zlikvidovaný.");
    farewell(g.con);
}

// The hero walks away alive, yet the scene closes with farewell() and then_fatal like the others:
// both serve for a story that ends badly, not only for a death.
void scene_shared_snack(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Konáš rozumne.");
    g.con.new_line();
    g.con.line("   Starec sa hltavo vrhne na tvoj chlieb. Keď sa pozeráš, ako ho žuje,");
    g.con.new_line();
    g.con.line("   prebehne ti mráz po chrbte. Chvíľu to vydržíš, ale ešte jeden pohľad");
    g.con.new_line();
    g.con.line("   je už na teba priveľa:");
    g.con.new_line();
    g.con.line("   starcovi tečú sliny, zatiaľ čo sa vzácny chlebík drobí a mizne v jeho");
    g.con.new_line();
    g.con.line("   nenásytnom hltane.");
    g.con.new_line();
    g.con.line("   Zhnusí sa ti to a povraciaš sa.");
    g.con.new_line();
    g.con.line("   Už to nevydržíš, vzdáš to a ideš domov.");
    farewell(g.con);
}

void scene_swallowed_tooth(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Škoda, tvoja zubná zbraň zlyhala.");
    g.con.new_line();
    g.con.line("   Namiesto toho, aby si otrávený zub vystrelil na nepriateľa, starca,");
    g.con.new_line();
    g.con.line("   si ho prehltol a zomrel si na vlastný jed.");
    g.con.new_line();
    g.con.line("   Je mi to ľúto, ale taký je život.");
    farewell(g.con);
}

// The afternoon-snack trick fails, the house falls in, and the hero wakes up.
void scene_waking_up(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_line();
    // Each line is 81 characters: the last, a space, sits unseen in column 1
    // of the row below, which keeps the double spacing down to row 23.
    g.con.line(
        Wide81("   Starec nie je taký hlúpy, ako vyzerá. Keby si mu povedal, že ješ večeru,"));
    // Traced through: the new_line after the clear puts the first text on row 2 and its 81st
    // character on row 3, so this one starts on row 4. The eleven lines stand on rows 2, 4 and so
    // on to 22, and the last space falls on row 23. A new_line between them would upset the even
    // spacing.
    g.con.line(Wide81("   možno by ti naletel, ale na olovrant ti neskočí."));
    g.con.line(Wide81("   Okrem toho je dosť nevzdelaný a sotva vie,"));
    g.con.line(Wide81("   čo to ten olovrant vlastne je."));
    g.con.line(Wide81("   Nakoniec zhromaždil všetky sily a vrhol sa na teba."));
    g.con.line(Wide81("   Vytrhol ti chlieb z ruky, ale do úst ho už nedostal."));
    g.con.line(
        Wide81("   Povolil strop, zrútila sa strecha a ty si pocítil obrovský tlak na hlave."));
    g.con.line(Wide81("   Prebudil si sa omámený a zmätený. Keď si sa spamätal, od radosti si"));
    g.con.line(
        Wide81("   skoro vyskočil z postele, lebo za tým tlakom bola iba tvoja svokra, ktorá"));
    g.con.line(Wide81("   sa ti posadila na hlavu, aby ti takto priateľsky oznámila, že prišla"));
    g.con.line(Wide81("   na návštevu."));
    g.con.page_pause();

    // The ending gets a fresh screen because the first is filled down to row 23, and farewell()
    // alone needs three more rows before its footer.
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Aj tak si spokojný.");
    g.con.new_line();
    g.con.line("   Veď to ani nemalo skončiť takto dobre.");
    farewell(g.con);
}

// ---- the chapter's decision nodes ----

namespace nodes {
using namespace table;

// Entries follow the options: nothing, sharing, the hero's own tooth, the afternoon snack. Answer
// 4, for example, shows scene_waking_up. tracked(old_man) names the node that leads here.
constexpr Node poison_tooth = node<scene_poison_tooth, tracked(old_man)>({
    show<scene_old_man_fires>::then_fatal,
    show<scene_shared_snack>::then_fatal,
    show<scene_swallowed_tooth>::then_fatal,
    show<scene_waking_up>::then_fatal,
});

}  // namespace nodes

}  // namespace dormak
