/*
 * Plays the story's closing chapter on the game's console: the quarrel over 1977, the attack on
 * the villa and the endings. The scenes print, flash and sound through g.con and return nothing;
 * the nodes at the end decide what follows a question. A node lists its answers in the order the
 * scene numbers them on the screen, so the two must be changed together. Control runs from
 * question_1977, which has two fatal exits, through ready_for_action to villa_attack. The scenes
 * share the console's colours, and g.cat_status, read here and never written, picks how the attack
 * turns out.
 */
#include "story/narration.hpp"
#include "story/table.hpp"

namespace dormak {

// ---- scenes ----
//
// The last stretch of the story is told by the computer itself: a fanatic
// with a cause, a screen full of deadly rays and a villa full of plotters.

void scene_claims_to_know(Game& g) {
    // __func__ is the name of the function it stands in, so this call belongs in the scene itself
    // and not in a shared helper. Renaming a scene also changes the string begin_scene gets.
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Nehraj sa na múdreho !");
    g.con.new_line();
    g.con.line("   Tvoje vedomosti by sa zmestili do náprstku a ešte by tam ostalo miesto...");
    g.con.new_line();
    g.con.line("   Ale ja som dobrák, tak ti to aj tak poviem.");
    g.con.page_pause();
}

void scene_admits_ignorance(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   To som si hneď myslel.");
    g.con.new_line();
    g.con.line("   Nič si z toho nerob.");
    g.con.new_line();
    g.con.line("   Ja ti to poviem.");
    g.con.page_pause();
}

// Two screens in one scene: page_pause holds the rant before clear() wipes it, and choice_prompt
// closes the question. The answer is not handled here; question_1977 lists what follows 1, 2 and
// 3.
void scene_1977_question(Game& g) {
    begin_scene(g, __func__);
    // The rant.
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Vieš, čo vzniklo v roku 1977 ? Nevieš. No jasné, že nevieš.");
    g.con.new_line();
    g.con.line("   V tom roku sa zrodilo jedno podvratné občianske hnutie, banda ufňukaných");
    g.con.new_line();
    g.con.line("   kverulantov, ktorí by najradšej povypínali počítače a rátali na prstoch.");
    g.con.new_line();
    g.con.line("   A za nimi stoja ich chlebodarcovia, výrobcovia počítadiel a písacích");
    g.con.new_line();
    g.con.line("   strojov, ktorí nám chcú vziať náš krásny, šťastný, elektronický život !");
    g.con.new_line();
    g.con.line("   Dúfam, že uznáš, že je to priveľa aj na taký mierumilovný");
    g.con.new_line();
    g.con.line("   a antimilitaristický počítač, ako som ja.");
    g.con.page_pause();
    // The question.
    g.con.clear();
    g.con.new_lines(4);
    g.con.line("   Pomôžeš mi zničiť tých kverulantov aj s ich chlebodarcami ?");
    g.con.new_lines(2);
    g.con.line("      1. Áno, s radosťou.");
    g.con.new_line();
    g.con.line("      2. Nie, zo zásady. Veď aj ja som jeden z nich.");
    g.con.new_line();
    g.con.line("      3. Prečo ?");
    g.con.choice_prompt();
}

void scene_ready_for_action(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Áno ! Povedal si áno !");
    g.con.new_line();
    g.con.line("   Si ten správny muž na správnom mieste. Blahoželám ti !");
    g.con.new_line();
    g.con.line("   Teraz sa môžeme pustiť do akcie.");
    g.con.new_lines(2);
    g.con.line("   Si pripravený ?");
    g.con.new_lines(2);
    g.con.line("      1. Áno.");
    g.con.new_line();
    g.con.line("      2. Nie.");
    g.con.choice_prompt();
}

// The fatal "no" to question_1977. The verdict waits at a page_pause, but from the second clear()
// on the scene runs on wait_ms alone: 2000 ms to read the curse, then 410 ms of flashes. It leaves
// an empty screen, background 0 and a silent speaker.
void scene_last_word(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   To bolo tvoje posledné slovo.");
    g.con.new_lines(2);
    g.con.line("   Si až príliš hnusný na to, aby si vydržal ničivé žiarenie, ktoré");
    g.con.new_line();
    g.con.line("   vychádza z mojej obrazovky.");
    g.con.new_line();
    g.con.line("   O nábytok ani o dom sa neboj, tieto lúče ničia iba zlo.");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(7);
    g.con.line("   Nech ťa moje lúče spália na popol, ty zradca !!!");
    // The screen's rays: twenty flashes of light grey, each a little longer
    // than the one before, with a shriek of the speaker; then darkness. No
    // footer follows: there is nobody left to press a key.
    g.con.wait_ms(2000);
    // Pass r shows grey for r + 7 ms and black for 3 ms: 8 and 3 at r = 1, 27 and 3 at r = 20. The
    // waits add up to 350 ms of grey and 60 ms of black.
    for (int r = 1; r <= 20; ++r) {
        g.con.background(15);  // the console makes light grey of it
        g.con.clear();
        g.con.tone(5000);
        g.con.wait_ms(static_cast<std::int16_t>(r + 7));
        // The colour is set before clear(), as at the top of the pass, because it is the clearing
        // that fills the screen with it. In the other order the grey would stay.
        g.con.background(0);
        g.con.clear();
        g.con.wait_ms(3);
        // The tone has no length of its own and sounds on through the black, so pass r shrieks for
        // r + 10 ms, from 11 to 30. Without this call the last pass would leave 5000 Hz sounding
        // after the scene.
        g.con.tone_off();
    }
}

// The reply to the third answer, closed by farewell instead of page_pause. What makes the answer
// fatal is then_fatal in question_1977, not the farewell: scene_last_word is fatal too and calls
// none.
void scene_asks_why(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Tvoje IQ je naozaj veľmi nízke.");
    g.con.new_line();
    g.con.line("   Znova ti to vysvetľovať nebudem, aj tak by si to nepochopil.");
    g.con.new_line();
    g.con.line("   Radšej choď domov, tu nemáš čo hľadať.");
    g.con.new_line();
    g.con.line(
        Wide("   Možno si vo svojom vnútri aj dobrý človek, ale to sa ja už nikdy nedozviem..."));
    farewell(g.con);
}

void scene_all_right(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   No dobre.");
    g.con.page_pause();
}

void scene_never_mind(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Nevadí.");
    g.con.new_line();
    g.con.line("   Na tých ľudí si dobrý aj taký, aký si.");
    g.con.page_pause();
}

// Three parts in a fixed order: the call to arms, held by page_pause; the battle, timed by wait_ms
// alone; and the question of how it went. The scene does not settle the outcome itself. The node
// villa_attack does that once the player has answered.
void scene_villa_attack(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Tu máš samopal.");
    g.con.new_line();
    g.con.line("   Vidíš tamten dom ?");
    g.con.new_line();
    g.con.line("   Nie na mňa, myslím tú vilu napravo !");
    g.con.new_line();
    g.con.line("   Ľudia, ktorí sa v nej schádzajú, kujú pikle, ako by našu krajinu");
    g.con.new_line();
    g.con.line("   priviedli do záhuby.");
    g.con.new_line();
    g.con.line(
        Wide("   Musíš zachrániť svoj ľud a postaviť sa zaň ako hrdina, ako pravý syn vlasti !"));
    g.con.new_line();
    g.con.line("   Zaútoč na vilu !");
    g.con.new_line();
    g.con.line("   Hurá na nich !!!");
    g.con.page_pause();

    // The battle: thirty bursts of red muzzle flashes and gunfire rattling
    // between a growl and a shriek, then the last long rumble in the dark.
    for (int i = 0; i < 30; ++i) {
        // One pass waits 18 ms: red for 6 + 3 ms under 30 and 5000 Hz, then black for 6 + 3 ms
        // under 1000 and 50 Hz. Thirty passes make 540 ms. A new tone replaces the one before it,
        // so one tone_off a pass is enough.
        g.con.background(4);
        g.con.clear();
        g.con.tone(30);
        g.con.wait_ms(6);
        g.con.tone(5000);
        g.con.wait_ms(3);
        g.con.background(0);
        g.con.clear();
        g.con.tone(1000);
        g.con.wait_ms(6);
        g.con.tone(50);
        g.con.wait_ms(3);
        g.con.tone_off();
    }
    // No clear() is needed for the dark: the last pass has left the screen black. The rumble's 700
    // ms outlast all thirty bursts together.
    g.con.tone(50);
    g.con.wait_ms(700);
    g.con.tone_off();
    // Must come before the clear() below, or the question would stand on the black the battle left
    // behind. Colour 1 is still set when the scene ends.
    g.con.background(1);

    g.con.clear();
    g.con.new_lines(4);
    g.con.line("   Čo myslíš, podarilo sa ti to ?");
    g.con.new_lines(2);
    g.con.line("      1. Áno.");
    g.con.new_line();
    g.con.line("      2. Nie.");
    g.con.choice_prompt();
}

// The one scene whose screens depend on the game's state: how the hero
// treated the rusty cat back in the street decides how the attack ends.
void scene_attack_outcome(Game& g) {
    begin_scene(g, __func__);
    // The three tests exclude one another, so one branch runs. By the texts, 2 is the cat turned
    // away and 3 the cat killed; any other value, 0 included, wins. A new losing status would have
    // to be added both here and in the node villa_attack.
    if (g.cat_status != 2 && g.cat_status != 3) {
        g.con.clear();
        g.con.new_lines(2);
        g.con.line("   Áno, uhádol si.");
        g.con.new_line();
        g.con.line("   Tvoja odvaha zvíťazila nad nepriateľmi.");
        g.con.new_line();
        g.con.line("   Hrdzavý kocúr, tvoj spojenec, im totiž na chrbte doniesol bombu");
        g.con.new_line();
        g.con.line("   priamo do brlohu.");
        g.con.new_line();
        g.con.line("   Padol tak za vlasť.");
        g.con.new_line();
        g.con.line("   A ty si tým svoju úlohu splnil.");
        // A pause and no farewell, because villa_attack goes on to scene_final after this branch.
        g.con.page_pause();
    }
    // A lost attack told on two screens. It closes with farewell, since villa_attack plays no
    // further scene for this status.
    if (g.cat_status == 2) {
        g.con.clear();
        g.con.new_lines(2);
        g.con.line("   Prepáč, ale nie.");
        g.con.new_line();
        g.con.line("   Hrdzavý kocúr, ktorého spojenectvo si kedysi odmietol, je späť.");
        g.con.new_line();
        g.con.line("   Tentoraz však stojí proti tebe.");
        g.con.new_line();
        g.con.line("   Práve mal plné labky práce s jedným veľkým kocúrom.");
        g.con.new_line();
        g.con.line("   Bol na teba zúrivý, a len čo ťa zbadal,");
        g.con.new_line();
        g.con.line("   vrhol sa na teba.");
        g.con.new_line();
        g.con.line("   A ten veľký kocúr sa k nemu ochotne pridal.");
        g.con.page_pause();

        g.con.clear();
        g.con.new_lines(2);
        g.con.line("   Fuj !");
        g.con.new_line();
        g.con.line("   Aké nepríjemné, keď sa ti taká špinavá a zúrivá potvora");
        g.con.new_line();
        g.con.line("   zahryzne do nohy");
        g.con.new_line();
        g.con.line("   a zaryje do nej pazúry.");
        g.con.new_line();
        g.con.line("   Môže z toho byť aj otrava krvi.");
        g.con.new_line();
        g.con.line("   Musíš hneď utekať k doktorovi.");
        farewell(g.con);
    }
    // The other lost attack, where the ghost of the killed cat strikes. It too must end in
    // farewell, as nothing is shown after it.
    if (g.cat_status == 3) {
        g.con.clear();
        g.con.new_lines(2);
        g.con.line("   Je mi ľúto.");
        g.con.new_line();
        g.con.line("   Duch hrdzavého kocúra, ktorého si zabil hneď na začiatku, ťa napadol práve");
        g.con.new_line();
        g.con.line("   vo chvíli, keď si sa chystal vtrhnúť dnu.");
        g.con.new_line();
        g.con.line("   Ochromil ťa a zmocnil sa tvojho tela aj zmyslov.");
        g.con.new_line();
        g.con.line("   Namiesto do nepriateľov si strieľal do stropu.");
        g.con.new_line();
        g.con.line("   Stráže boli síce opité pod obraz, ale");
        g.con.new_line();
        g.con.line("   ani na chvíľu nezaváhali.");
        g.con.new_lines(2);
        g.con.line("   Teraz ťa už nič netrápi: si šťastný, slobodný, si duša.");
        farewell(g.con);
    }
}

// The reply to "no, it failed", which turns out to be a wrong guess. It does not look at
// cat_status, so a hero with status 2 or 3, who loses by answering yes, wins by answering no. It
// ends with page_pause because the node lists scene_final right after it.
void scene_won_anyway(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Neuhádol si.");
    g.con.new_line();
    g.con.line("   Hoci sa to zdá neuveriteľné, zvíťazil si.");
    g.con.new_line();
    g.con.line("   Prestrieľal si sa cez osobné stráže hlavných sprisahancov");
    g.con.new_line();
    g.con.line("   a premohol si ich.");
    g.con.new_line();
    g.con.line("   Nebol to žiadny veľký hrdinský čin, pretože sa porada už skončila");
    g.con.new_line();
    g.con.line("   a sprisahanci začali oslavovať. Keď si vtrhol dnu, všetci už ležali opití");
    g.con.new_line();
    g.con.line("   na stoloch a pod stolmi.");
    g.con.new_line();
    g.con.line("   Dokončiť robotu bolo potom pre teba");
    g.con.new_line();
    g.con.line("   už len detskou hračkou.");
    g.con.page_pause();
}

// Both winning roads end here: the attack with a cat_status other than 2 or 3, and
// scene_won_anyway.
void scene_final(Game& g) {
    begin_scene(g, __func__);
    // The hero's triumph is told on red, the footer included.
    g.con.background(4);
    g.con.clear();
    g.con.new_lines(3);
    g.con.line("   Keď si sa vrátil do súčasnosti, práve vyhlásili nový štát a celý národ");
    g.con.new_line();
    g.con.line("   oslavoval tvoju odvahu, silu a rozhodnosť,");
    g.con.new_line();
    g.con.line("   pretože si ho zachránil pred skazou a ponížením.");
    g.con.new_lines(2);
    g.con.line(
        Wide("   V ľudovom hlasovaní ťa občania jednohlasne zvolili za prezidenta nášho štátu."));
    g.con.new_line();
    g.con.line("   Srdečne ti blahoželám, pán prezident !");
    g.con.page_pause();
    // These two calls must stay after page_pause, or the footer would lose its red. No clear()
    // follows, so they do not wipe the red screen; they set the colours for what is drawn later.
    g.con.background(0);
    g.con.text_colour(15);
}

// ---- the chapter's decision nodes ----

namespace nodes {
using namespace table;

// The entries go by position: 1 yes, 2 no, 3 why. ready_for_action is defined further down, so a
// header included above has to declare it; the same holds for villa_attack in the next node.
constexpr Node question_1977 = node<scene_1977_question>({
    go<ready_for_action>,
    show<scene_last_word>::then_fatal_without_help,  // even in a game with help
    show<scene_asks_why>::then_fatal,
});

// Being ready or not changes the reply and nothing else: both entries go on to villa_attack.
constexpr Node ready_for_action = node<scene_ready_for_action>({
    show<scene_all_right>::then<villa_attack>,
    show<scene_never_mind>::then<villa_attack>,
});

// Whether the attack ends in triumph depends on what the hero did to the cat.
constexpr Node villa_attack = node<scene_villa_attack>({
    [](Game& g) {
        // The outcome is told first, as the triumph continues it. The test below must match the
        // first branch of scene_attack_outcome: if it let status 2 through, a farewell would be
        // followed by the presidency. A lost attack returns ending() as well, while the losing
        // answers of question_1977 use the then_fatal forms.
        scene_attack_outcome(g);
        if (g.cat_status != 2 && g.cat_status != 3) scene_final(g);
        return ending();
    },
    show<scene_won_anyway, scene_final>::then_ending,
});

}  // namespace nodes

}  // namespace dormak
