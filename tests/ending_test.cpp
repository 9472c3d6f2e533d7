// The road to the ending: the 1977 rant and its three answers, the villa
// attack with its battle effect, the cat's revenge and the final red screen.
#include <gtest/gtest.h>

#include "sim/game_helpers.hpp"

namespace dormak {
namespace {

using sim::Played;

// Keys from the title screen to the question at scene_year_1977: the street
// (shoot the stranger, then the cat's offer answered with `cat`), the
// courtyard, the burning house, the booth, the time machine, the past, 1977.
std::string to_1977(char mode, char cat = '1') {
    return std::string{mode, '1', cat} + "221113";
}

// One scene routine on a fresh yellow-on-blue screen, every present kept.
Played run_scene(SceneFn scene, int cat_status = 1) {
    Played p;
    p.m = std::make_unique<sim::SimMachine>();
    p.m->auto_footers = true;
    p.m->keep_presents = true;
    p.g = std::make_unique<Game>(*p.m);
    p.g->cat_status = static_cast<std::int16_t>(cat_status);
    p.g->con.text_colour(14);
    p.g->con.background(1);
    p.g->con.clear();
    try {
        scene(*p.g);
    } catch (const ProgramExit& e) {
        p.exit_code = e.code;
    }
    return p;
}

// Every cell blank in these colours: a screen just cleared.
bool cleared_in(const Screen& s, int fg, int bg) {
    for (int r = 1; r <= Screen::rows; ++r)
        for (int c = 1; c <= Screen::cols; ++c) {
            const Cell& cell = s.at(c, r);
            if (cell.ch != ' ' || cell.fg != fg || cell.bg != bg) return false;
        }
    return true;
}

bool all_cells_in(const Screen& s, int fg, int bg) {
    for (int r = 1; r <= Screen::rows; ++r)
        for (int c = 1; c <= Screen::cols; ++c)
            if (s.at(c, r).fg != fg || s.at(c, r).bg != bg) return false;
    return true;
}

// Columns a UTF-8 row takes on the screen (one a letter).
int columns(const std::string& utf8) {
    int n = 0;
    for (const unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// ---- the screens ----

struct ExactRow {
    int screen;  // index among the scene's screens, footers first
    int row;
    std::string text;
};

struct Layout {
    const char* name;
    SceneFn scene;
    int cat_status;
    std::vector<std::vector<int>> footer_screens;  // text rows of each, footer not counted
    std::vector<int> choice_screen;                // the closing choice screen, prompt not counted
    std::vector<ExactRow> exact;
    std::vector<std::pair<int, int>> full_width;  // {screen, row} of text reaching column 80
};

TEST(EndingScreens, TextStandsOnTheRowsOfEachScreen) {
    const Layout cases[] = {
        {"claims_to_know", scene_claims_to_know, 1, {{3, 5, 7}}, {}, {}, {}},
        {"admits_ignorance", scene_admits_ignorance, 1, {{3, 5, 7}}, {}, {}, {}},
        {"1977_question",
         scene_1977_question,
         1,
         {{3, 5, 7, 9, 11, 13, 15}},
         {5, 8, 10, 12},
         {{1, 12, "      3. Prečo ?"}},
         {}},
        {"ready_for_action",
         scene_ready_for_action,
         1,
         {},
         {3, 5, 7, 10, 13, 15},
         {{0, 10, "   Si pripravený ?"}, {0, 13, "      1. Áno."}, {0, 15, "      2. Nie."}},
         {}},
        // The curse and the flashes never stop for a key; the flash test
        // looks at them.
        {"last_word", scene_last_word, 1, {{3, 6, 8, 10}}, {}, {}, {}},
        {"asks_why", scene_asks_why, 1, {{3, 5, 7, 9, 13}}, {}, {{0, 13, "   Ahoj !!!"}}, {{0, 9}}},
        {"all_right", scene_all_right, 1, {{3}}, {}, {}, {}},
        {"never_mind", scene_never_mind, 1, {{3, 5}}, {}, {}, {}},
        {"villa_attack",
         scene_villa_attack,
         1,
         {{3, 5, 7, 9, 11, 13, 16, 18}},
         {5, 8, 10},
         {{1, 5, "   Čo myslíš, podarilo sa ti to ?"},
          {1, 8, "      1. Áno."},
          {1, 10, "      2. Nie."}},
         {{0, 13}}},
        {"attack_outcome success", scene_attack_outcome, 1, {{3, 5, 7, 9, 11, 13}}, {}, {}, {}},
        // Only 2 and 3 are looked at: any other value is the success.
        {"attack_outcome other", scene_attack_outcome, 0, {{3, 5, 7, 9, 11, 13}}, {}, {}, {}},
        {"attack_outcome offended cat",
         scene_attack_outcome,
         2,
         {{3, 5, 7, 9, 11, 13, 15}, {3, 5, 7, 9, 11, 13, 16}},
         {},
         {{1, 16, "   Ahoj !!!"}},
         {}},
        {"attack_outcome ghost",
         scene_attack_outcome,
         3,
         {{3, 5, 7, 9, 11, 13, 15, 18, 21}},
         {},
         {{0, 21, "   Ahoj !!!"}},
         {}},
        {"won_anyway", scene_won_anyway, 1, {{3, 5, 7, 9, 11, 13, 15, 17, 19}}, {}, {}, {}},
        {"final", scene_final, 1, {{4, 6, 8, 11, 14}}, {}, {}, {{0, 11}}},
    };
    for (const Layout& c : cases) {
        SCOPED_TRACE(c.name);
        const Played p = run_scene(c.scene, c.cat_status);
        std::vector<const Screen*> screens = sim::stop_screens(p);
        ASSERT_EQ(screens.size(), c.footer_screens.size());
        for (std::size_t i = 0; i < screens.size(); ++i) {
            std::vector<int> rows = c.footer_screens[i];
            rows.push_back(24);
            EXPECT_EQ(sim::text_rows(*screens[i]), rows) << "screen " << i + 1;
        }
        if (!c.choice_screen.empty()) {
            std::vector<int> rows = c.choice_screen;
            rows.push_back(22);
            EXPECT_EQ(sim::text_rows(p.screen()), rows) << "choice screen";
            EXPECT_EQ(p.screen().row_trimmed(22), "        ??? -");
            screens.push_back(&p.screen());
        }
        for (const ExactRow& e : c.exact) EXPECT_EQ(screens[e.screen]->row_trimmed(e.row), e.text);
        for (const auto& [screen, row] : c.full_width) {
            EXPECT_EQ(columns(screens[screen]->row_trimmed(row)), 80) << "row " << row;
        }
        EXPECT_EQ(p.screen().scrolls(), 0);
    }
}

// ---- scene_1977_question ----

TEST(Question1977, RefusalEndsTheGameAfterTheFlashesEvenWithHelp) {
    for (const char mode : {'B', 'C'}) {
        SCOPED_TRACE(mode);
        const Played p = sim::play(to_1977(mode) + "1" + "2");
        ASSERT_FALSE(p.ran_out);
        EXPECT_EQ(p.exit_code, 0);
        EXPECT_EQ(p.scenes().back(), "scene_last_word");
        EXPECT_EQ(p.count_reads(Read::Help), 0);
        // The last key read is the footer of the refusal's first screen: after
        // the flashes neither a footer nor the help screen waits for one.
        const sim::KeyStop& last = p.m->stops().back();
        EXPECT_EQ(last.why, Read::Footer);
        EXPECT_EQ(last.scene, "scene_last_word");
        EXPECT_EQ(sim::text_rows(last.screen), (std::vector<int>{3, 6, 8, 10, 24}));
        int flashes = 0;
        for (const auto& e : p.m->speaker())
            if (e.at_ms > last.at_ms && e.hz == 5000) ++flashes;
        EXPECT_EQ(flashes, 20);
        EXPECT_TRUE(cleared_in(p.screen(), 15, 0));
    }
}

TEST(Question1977, AskingWhyContinuesAtTheRantWithoutTheBridge) {
    const Played p = sim::play(to_1977('C') + "2" + "3" + "A" + "3" + "B");
    ASSERT_FALSE(p.ran_out);
    EXPECT_EQ(p.exit_code, 0);
    EXPECT_EQ(p.count_scene("scene_admits_ignorance"), 1);
    EXPECT_EQ(p.count_scene("scene_claims_to_know"), 0);
    EXPECT_EQ(p.count_scene("scene_1977_question"), 2);
    EXPECT_EQ(p.count_scene("scene_asks_why"), 2);
    const auto nodes = p.nodes();
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(nodes.end() - 3, nodes.end()),
              (std::vector<std::string>{"scene_year_1977", "scene_1977_question",
                                        "scene_1977_question"}));
    // After the help screen's A the rant's first screen comes straight back.
    const auto& stops = p.m->stops();
    std::size_t first_rant = 0, help = 0;
    for (std::size_t i = 0; i < stops.size(); ++i) {
        if (!first_rant && stops[i].scene == "scene_1977_question") first_rant = i;
        if (!help && stops[i].why == Read::Help) help = i;
    }
    ASSERT_GT(help, first_rant);
    ASSERT_LT(help + 1, stops.size());
    EXPECT_EQ(stops[help + 1].why, Read::Footer);
    EXPECT_EQ(stops[help + 1].scene, "scene_1977_question");
    EXPECT_EQ(stops[help + 1].screen.text(), stops[first_rant].screen.text());
    EXPECT_EQ(p.count_reads(Read::Help), 2);
    EXPECT_TRUE(cleared_in(p.screen(), 15, 0));

    // An ordinary game just ends.
    const Played plain = sim::play(to_1977('B') + "2" + "3");
    ASSERT_FALSE(plain.ran_out);
    EXPECT_EQ(plain.exit_code, 0);
    EXPECT_EQ(plain.scenes().back(), "scene_asks_why");
    EXPECT_EQ(plain.count_reads(Read::Help), 0);
}

// ---- scene_ready_for_action ----

TEST(ReadyForAction, BothAnswersLeadToTheVilla) {
    struct Case {
        char answer;
        const char* reaction;
        const char* other;
    };
    const Case cases[] = {{'1', "scene_all_right", "scene_never_mind"},
                          {'2', "scene_never_mind", "scene_all_right"}};
    for (const char mode : {'B', 'C'}) {
        for (const Case& c : cases) {
            SCOPED_TRACE((std::string{mode, c.answer}));
            const Played p = sim::play(to_1977(mode) + "1" + "1" + c.answer);
            ASSERT_TRUE(p.ran_out);
            EXPECT_EQ(p.last_node(), "scene_villa_attack");
            EXPECT_EQ(p.count_scene(c.reaction), 1);
            EXPECT_EQ(p.count_scene(c.other), 0);
            EXPECT_EQ(p.count_scene("scene_ready_for_action"), 1);
            EXPECT_EQ(p.count_reads(Read::Help), 0);
        }
    }
}

// ---- scene_villa_attack ----

TEST(VillaAttack, WrongKeyReplaysTheFirstScreenTheBattleAndTheQuestion) {
    const Played p = sim::play(to_1977('C') + "1" + "1" + "1" + "9");
    ASSERT_TRUE(p.ran_out);
    EXPECT_EQ(p.count_scene("scene_villa_attack"), 2);
    const auto nodes = p.nodes();
    EXPECT_EQ(std::vector<std::string>(nodes.end() - 2, nodes.end()),
              (std::vector<std::string>{"scene_villa_attack", "scene_villa_attack"}));
    int first_screens = 0, questions = 0;
    for (const auto& st : p.m->stops()) {
        if (st.why == Read::Footer && st.screen.row_trimmed(18) == "   Hurá na nich !!!")
            ++first_screens;
        if (st.why == Read::Choice && st.scene == "scene_villa_attack") ++questions;
    }
    EXPECT_EQ(first_screens, 2);
    EXPECT_EQ(questions, 2);
    int growls = 0, rumbles = 0;
    const auto& sp = p.m->speaker();
    for (std::size_t i = 0; i + 1 < sp.size(); ++i) {
        if (sp[i].hz == 30) ++growls;
        if (sp[i].hz == 50 && sp[i + 1].hz == 0 && sp[i + 1].at_ms - sp[i].at_ms == 700) ++rumbles;
    }
    EXPECT_EQ(growls, 60);
    EXPECT_EQ(rumbles, 2);
    EXPECT_EQ(p.screen().row_trimmed(5), "   Čo myslíš, podarilo sa ti to ?");
}

TEST(VillaAttack, EndingsByAnswerAndCat) {
    struct Case {
        char mode;
        char answer;
        char cat;
        int outcome_screens;  // footers of scene_attack_outcome
        bool final_scene;
    };
    const Case cases[] = {
        {'C', '1', '1', 1, true}, {'B', '1', '2', 2, false}, {'C', '1', '3', 1, false},
        {'B', '2', '1', 0, true}, {'C', '2', '2', 0, true},  {'C', '2', '3', 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((std::string{c.mode, ' ', c.answer, ' ', c.cat}));
        const Played p = sim::play(to_1977(c.mode, c.cat) + "1" + "1" + "1" + c.answer);
        ASSERT_FALSE(p.ran_out);
        EXPECT_EQ(p.exit_code, 0);
        EXPECT_EQ(p.g->cat_status, c.cat - '0');
        EXPECT_EQ(p.count_scene("scene_attack_outcome"), c.answer == '1' ? 1 : 0);
        EXPECT_EQ(p.count_scene("scene_won_anyway"), c.answer == '2' ? 1 : 0);
        EXPECT_EQ(p.count_scene("scene_final"), c.final_scene ? 1 : 0);
        int outcome_screens = 0;
        for (const auto& st : p.m->stops())
            if (st.scene == "scene_attack_outcome") ++outcome_screens;
        EXPECT_EQ(outcome_screens, c.outcome_screens);
        EXPECT_EQ(p.scenes().back(), c.final_scene     ? "scene_final"
                                     : c.answer == '1' ? "scene_attack_outcome"
                                                       : "scene_won_anyway");
        EXPECT_EQ(p.count_reads(Read::Help), 0);
        EXPECT_EQ(p.m->stops().back().why, Read::Footer);
        EXPECT_TRUE(cleared_in(p.screen(), 15, 0));
        EXPECT_EQ(p.screen().scrolls(), 0);
    }
}

TEST(FinalScene, IsYellowOnRedToTheFooterThenTheGameEndsWhiteOnBlack) {
    const Played scene = run_scene(scene_final);
    ASSERT_EQ(scene.m->stops().size(), 1u);
    const Screen& red = scene.m->stops()[0].screen;
    EXPECT_FALSE(red.row_blank(24));
    EXPECT_TRUE(all_cells_in(red, 14, 4));
    EXPECT_EQ(scene.screen().text_colour(), 15);
    EXPECT_EQ(scene.screen().background(), 0);

    const Played p = sim::play(to_1977('C') + "1" + "1" + "1" + "2");
    ASSERT_FALSE(p.ran_out);
    EXPECT_EQ(p.exit_code, 0);
    EXPECT_TRUE(all_cells_in(p.m->stops().back().screen, 14, 4));
    EXPECT_TRUE(cleared_in(p.screen(), 15, 0));
}

// ---- the timed effects ----

TEST(Effects, FlashOfTheScreensRays) {
    const Played p = run_scene(scene_last_word);
    EXPECT_EQ(p.exit_code, -1);          // the scene returns; the game ends it
    ASSERT_EQ(p.m->stops().size(), 1u);  // the first screen's footer, nothing after
    const long t0 = p.m->stops()[0].at_ms;

    // The footer's beep, two seconds of the curse, then twenty flashes: light
    // grey for r + 7 ms (whole hundredths on the clock), black for 3 ms.
    std::vector<sim::ToneEvent> expected{{t0, 1000}, {t0 + 10, 0}};
    long t = t0 + 10 + 2000;
    std::vector<long> grey_at, black_at;
    for (int r = 1; r <= 20; ++r) {
        expected.push_back({t, 5000});
        grey_at.push_back(t);
        t += (r + 7 + 9) / 10 * 10;
        black_at.push_back(t);
        t += 10;
        expected.push_back({t, 0});
    }
    EXPECT_EQ(p.m->speaker(), expected);
    EXPECT_EQ(p.m->time_ms(), t);

    std::vector<const sim::SimMachine::Presented*> after;
    for (const auto& pr : p.m->presents)
        if (pr.at_ms >= t0 + 10) after.push_back(&pr);
    ASSERT_EQ(after.size(), 41u);
    // The curse, alone on row 8, stays on the blue screen for the two seconds.
    EXPECT_EQ(after[0]->at_ms, t0 + 10);
    EXPECT_EQ(sim::text_rows(after[0]->screen), std::vector<int>{8});
    EXPECT_TRUE(all_cells_in(after[0]->screen, 14, 1));
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(after[1 + 2 * i]->at_ms, grey_at[i]);
        EXPECT_TRUE(cleared_in(after[1 + 2 * i]->screen, 14, 7));
        EXPECT_EQ(after[2 + 2 * i]->at_ms, black_at[i]);
        EXPECT_TRUE(cleared_in(after[2 + 2 * i]->screen, 14, 0));
    }
    EXPECT_TRUE(cleared_in(p.screen(), 14, 0));
}

TEST(Effects, BattleBeforeTheVillaQuestion) {
    const Played p = run_scene(scene_villa_attack);
    ASSERT_EQ(p.m->stops().size(), 1u);
    const long t0 = p.m->stops()[0].at_ms;

    std::vector<sim::ToneEvent> expected{{t0, 1000}, {t0 + 10, 0}};
    long t = t0 + 10;
    for (int i = 0; i < 30; ++i) {
        // Waits of 6 and 3 ms each last until the clock's next hundredth.
        expected.insert(expected.end(),
                        {{t, 30}, {t + 10, 5000}, {t + 20, 1000}, {t + 30, 50}, {t + 40, 0}});
        t += 40;
    }
    expected.insert(expected.end(), {{t, 50}, {t + 700, 0}});
    t += 700;
    expected.insert(expected.end(), {{t, 1000}, {t + 10, 0}});  // the prompt's beep
    EXPECT_EQ(p.m->speaker(), expected);
    EXPECT_EQ(p.m->time_ms(), t + 10);

    std::vector<const sim::SimMachine::Presented*> after;
    for (const auto& pr : p.m->presents)
        if (pr.at_ms >= t0 + 10) after.push_back(&pr);
    ASSERT_EQ(after.size(), 30u * 4 + 2);
    for (int i = 0; i < 30; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(cleared_in(after[4 * i]->screen, 14, 4));
        EXPECT_TRUE(cleared_in(after[4 * i + 1]->screen, 14, 4));
        EXPECT_TRUE(cleared_in(after[4 * i + 2]->screen, 14, 0));
        EXPECT_TRUE(cleared_in(after[4 * i + 3]->screen, 14, 0));
    }
    EXPECT_TRUE(cleared_in(after[120]->screen, 14, 0));  // the last rumble, in the dark
    EXPECT_EQ(after[121]->at_ms, t);
    EXPECT_TRUE(all_cells_in(after[121]->screen, 14, 1));
    EXPECT_TRUE(all_cells_in(p.screen(), 14, 1));
}

}  // namespace
}  // namespace dormak
