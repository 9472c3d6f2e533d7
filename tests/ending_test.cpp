// The road to the ending: the 1977 rant and its three answers, the villa
// attack with its battle effect, the cat's revenge and the final red screen.
#include <gtest/gtest.h>

#include "sim/game_helpers.hpp"
#include "sim/screen_checks.hpp"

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
Played run_scene(SceneFn scene) {
    return sim::play_scene(scene, {.keep_presents = true});
}

using sim::cleared;
using sim::filled;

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
        EXPECT_TRUE(cleared(p.screen(), 15, 0));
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
    EXPECT_EQ(sim::last_of(nodes, 3),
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
    EXPECT_EQ(screen_text(stops[help + 1].screen), screen_text(stops[first_rant].screen));
    EXPECT_EQ(p.count_reads(Read::Help), 2);
    EXPECT_TRUE(cleared(p.screen(), 15, 0));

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
    EXPECT_EQ(sim::last_of(p.nodes(), 2),
              (std::vector<std::string>{"scene_villa_attack", "scene_villa_attack"}));
    int first_screens = 0, questions = 0;
    for (const auto& st : p.m->stops()) {
        if (st.why == Read::Footer && row_trimmed(st.screen, 18) == "   Hurá na nich !!!")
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
    EXPECT_EQ(row_trimmed(p.screen(), 5), "   Čo myslíš, podarilo sa ti to ?");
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
        EXPECT_TRUE(cleared(p.screen(), 15, 0));
        EXPECT_EQ(p.screen().scrolls(), 0);
    }
}

TEST(FinalScene, IsYellowOnRedToTheFooterThenTheGameEndsWhiteOnBlack) {
    const Played scene = run_scene(scene_final);
    ASSERT_EQ(scene.m->stops().size(), 1u);
    const Screen& red = scene.m->stops()[0].screen;
    EXPECT_FALSE(row_blank(red, 24));
    EXPECT_TRUE(filled(red, 14, 4));
    EXPECT_EQ(scene.screen().text_colour(), 15);
    EXPECT_EQ(scene.screen().background(), 0);

    const Played p = sim::play(to_1977('C') + "1" + "1" + "1" + "2");
    ASSERT_FALSE(p.ran_out);
    EXPECT_EQ(p.exit_code, 0);
    EXPECT_TRUE(filled(p.m->stops().back().screen, 14, 4));
    EXPECT_TRUE(cleared(p.screen(), 15, 0));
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
    EXPECT_TRUE(filled(after[0]->screen, 14, 1));
    for (std::size_t i = 0; i < 20; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(after[1 + 2 * i]->at_ms, grey_at[i]);
        EXPECT_TRUE(cleared(after[1 + 2 * i]->screen, 14, 7));
        EXPECT_EQ(after[2 + 2 * i]->at_ms, black_at[i]);
        EXPECT_TRUE(cleared(after[2 + 2 * i]->screen, 14, 0));
    }
    EXPECT_TRUE(cleared(p.screen(), 14, 0));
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
    for (std::size_t i = 0; i < 30; ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_TRUE(cleared(after[4 * i]->screen, 14, 4));
        EXPECT_TRUE(cleared(after[4 * i + 1]->screen, 14, 4));
        EXPECT_TRUE(cleared(after[4 * i + 2]->screen, 14, 0));
        EXPECT_TRUE(cleared(after[4 * i + 3]->screen, 14, 0));
    }
    EXPECT_TRUE(cleared(after[120]->screen, 14, 0));  // the last rumble, in the dark
    EXPECT_EQ(after[121]->at_ms, t);
    EXPECT_TRUE(filled(after[121]->screen, 14, 1));
    EXPECT_TRUE(filled(p.screen(), 14, 1));
}

}  // namespace
}  // namespace dormak
