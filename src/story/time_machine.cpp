#include "story/narration.hpp"
#include "story/table.hpp"

namespace dormak {

// ---- scenes ----

// Inside the booth: no telephone, one switch, and a sheet of notices.
void scene_booth_notice(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Vôbec nechápeš, na čo je tá vec vlastne dobrá.");
    g.con.new_line();
    g.con.line(
        Wide("   Telefón tu nie je, je tu len jeden veľký vypínač. Keď pozrieš na hodinky,"));
    g.con.line(Wide("   všimneš si na ľavej stene búdky nalepený papier s nejakými oznamami."));
    g.con.new_line();
    g.con.line("   Prečítaš si ich ?");
    g.con.new_lines(2);
    g.con.line("      1. Áno.");
    g.con.new_line();
    g.con.line("      2. Nie.");
    g.con.new_line();
    g.con.line("      3. Rád by som, ale nemám okuliare.");
    g.con.choice_prompt();
}

void scene_notice_read(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Robíš dobre.");
    g.con.new_line();
    g.con.line("   Aspoň budeš o trochu múdrejší.");
    g.con.new_lines(2);
    g.con.line("   Píše sa tam toto:");
    g.con.page_pause();
}

// He will not read: five seconds to think, then the count, a tick of the
// speaker after each digit, and the end.
void scene_notice_refused(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Nerobíš dobre.");
    g.con.new_line();
    g.con.line(Wide("   Možno si dosť bystrý, aby si sám prišiel na to, čo je tam napísané."));
    g.con.line("   To je tvoja vec.");
    g.con.new_lines(2);
    g.con.wait_ms(5000);
    g.con.line("   No tak, čo je tam napísané ?");
    g.con.new_lines(2);
    g.con.wait_ms(1000);
    g.con.write("   Počítam do TRI :   ");
    count_to_three(g.con, [&g] {
        g.con.tone(1000);
        g.con.wait_ms(10);
        g.con.tone_off();
    });
    g.con.wait_ms(1000);
    g.con.new_lines(4);
    g.con.line("   Ha-ha-ha, nevieš ! Zahynieš !");
    g.con.new_lines(2);
    g.con.line("   A to je tvoj koniec. Zbohom !");
    g.con.page_pause();
}

void scene_notice_read_aloud(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Dobre.");
    g.con.new_line();
    g.con.line("   Aj to sa stáva.");
    g.con.new_line();
    g.con.line("   Ja som humanista, nie ako istý pán minister, a preto ťa nezlikvidujem.");
    g.con.new_lines(2);
    g.con.line("   Prečítam ti to nahlas:");
    g.con.page_pause();
}

// What the notice says: the booth is a time machine.
void scene_time_machine(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Toto je stroj času.");
    g.con.new_lines(2);
    g.con.line(Wide("   Keď si zvolíš nejaké storočie, rok alebo deň, môžeš sa tam presunúť tak,"));
    g.con.line("   že naň budeš myslieť a stlačíš vypínač.");
    g.con.new_line();
    g.con.line("   Tu máš na výber, kam sa presunieš, ale varujem ťa.");
    g.con.new_line();
    g.con.line("   Je to nebezpečné !");
    g.con.new_line();
    g.con.line("   Máš ešte jednu šancu rozmyslieť si to:");
    g.con.new_lines(2);
    g.con.line("      1. Pokračuješ ďalej.");
    g.con.new_line();
    g.con.line("      2. Ideš domov.");
    g.con.choice_prompt();
}

void scene_proper_guy(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Si správny chlapík, robíš dobre.");
    g.con.page_pause();
}

// The coward who wants to go home picks his own punishment.
void scene_coward(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Si zbabelec !");
    g.con.new_line();
    g.con.line("   Môžeš mi hovoriť, že máš doma ženu a deti, ale to ti nepomôže.");
    g.con.new_line();
    g.con.line("   Tvoju zbabelosť musí stihnúť krutý trest.");
    g.con.new_lines(2);
    g.con.line("   Dávam ti však na výber:");
    g.con.new_lines(2);
    g.con.line("      1. Ospravedlníš sa a budeš ma prosiť o odpustenie.");
    g.con.new_line();
    g.con.line("      2. Nahneváš sa na mňa a vytiahneš ma zo zásuvky.");
    g.con.new_line();
    g.con.line("      3. Rozmyslíš si to a chceš pokračovať v hre.");
    g.con.choice_prompt();
}

void scene_forgiven(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Odpúšťam ti, ale domov ťa nepustím.");
    g.con.new_line();
    g.con.line("   V hre však pokračovať môžeš.");
    g.con.page_pause();
}

// Pulled out of the socket, the narrator counts to three and is gone: the
// count line stays on the screen one second after the last beep, and no key
// is awaited.
void scene_unplugged(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   O.K.");
    g.con.new_line();
    g.con.line("   Vyhral si, ja som prehral.");
    g.con.new_line();
    g.con.line("   Si strašne prefíkaný, ale taký je život.");
    g.con.new_line();
    g.con.line("   Dovoľ mi spáchať samovraždu.");
    g.con.page_pause();

    g.con.clear();
    g.con.new_lines(5);
    g.con.line("   Aj bez tvojho dovolenia to urobím.");
    g.con.new_lines(4);
    g.con.wait_ms(3000);
    g.con.write("      Počítam do TRI :   ");
    count_to_three(g.con, [&g] { g.con.beep(); });
    g.con.wait_ms(1000);
}

// The sentence, a bang, and a tone that falls from 60 Hz to nothing: each
// step a little lower and a little longer. The speaker cannot make 18 Hz or
// less, so the last steps are silent.
void scene_execution(Game& g) {
    begin_scene(g, __func__);
    g.con.clear();
    g.con.new_lines(2);
    g.con.line("   Ty si si to možno rozmyslel, ale ja nie.");
    g.con.new_line();
    g.con.line("   Si odsúdený a poprava bude vykonaná okamžite.");
    g.con.new_lines(3);
    g.con.wait_ms(3000);
    g.con.line("   Bum !!!");
    g.con.new_lines(2);
    g.sound_step = 60;
    for (;;) {
        g.con.tone(g.sound_step);
        g.con.wait_ms(static_cast<std::int16_t>(60 - g.sound_step));
        g.con.tone_off();
        if (g.sound_step == 1) break;
        --g.sound_step;
    }
    g.con.line("   Poprava bola vykonaná, je po tebe.");
    farewell(g.con);
}

// ---- the chapter's decision nodes ----

namespace nodes {
using namespace table;

constexpr Node booth_notice = node<scene_booth_notice>({
    show<scene_notice_read>::then<time_machine>,
    show<scene_notice_refused>::then_fatal,
    show<scene_notice_read_aloud>::then<time_machine>,
});

constexpr Node time_machine = node<scene_time_machine>({
    show<scene_proper_guy>::then<destinations>,
    go<coward>,
});

constexpr Node coward = node<scene_coward>({
    show<scene_forgiven>::then<destinations>,
    show<scene_unplugged>::then_fatal,
    show<scene_execution>::then_fatal,
});

}  // namespace nodes

}  // namespace dormak
