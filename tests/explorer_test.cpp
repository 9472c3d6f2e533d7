// The explorer: from the start of the game, reach every state the game can be
// in (node, tried flags, inner flags, the cat, the narrator's patience, help
// mode) by trying every option key and two wrong keys (a letter, and a cursor
// key, whose scan code is read by whatever comes next), and check at every step
// what must hold everywhere. Every node and every scene routine of the story
// must be reached, and every node reached must be in the list of all nodes. With DORMAK_SCREENS
// set, every distinct screen seen is written to that file for proofreading.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <map>
#include <set>

#include "sim/game_helpers.hpp"
#include "sim/invariants.hpp"

namespace dormak {
namespace {

struct Frontier {
    std::string key;                   // the state, as a string
    std::vector<std::string> answers;  // the keys to try there
};

// Where a run stopped, once its script was used up.
Frontier frontier(const Game& g, Read why) {
    auto flags = [&] {
        std::string s;
        for (int v : {g.tried_a, g.tried_b, g.tried_c, g.tried_d, g.inner_tried_a, g.inner_tried_b,
                      g.inner_tried_c})
            s += char('0' + v);
        s += " cat" + std::to_string(g.cat_status) + " wk" + std::to_string(g.wrong_key_count) +
             "/" + std::to_string(g.pardon_count) + " help" + std::to_string(g.help_mode);
        return s;
    };
    switch (why) {
        case Read::Title:
            return {"title", {"A", "B", "C"}};
        case Read::Help:
            return {std::string("help ") + g.node->name + " " + std::to_string(g.option) + " " +
                        flags(),
                    {"A", "B"}};
        case Read::Forgiveness:
            return {std::string("forgive ") + g.node->name + " " + flags(), {"1", "2"}};
        case Read::Choice: {
            std::vector<std::string> keys;
            for (int i = 0; i < static_cast<int>(g.node->options.size()); ++i)
                keys.push_back(std::string(1, char('1' + i)));
            keys.push_back("x");
            keys.push_back(std::string("\0H", 2));  // the up arrow
            return {std::string("node ") + g.node->name + " " + flags(), keys};
        }
        case Read::Footer:
            break;
    }
    return {};
}

// A script as a test's string literal would write it.
std::string shown(const std::string& script) {
    std::string out;
    for (const char k : script) out += k == '\0' ? std::string("\\0") : std::string(1, k);
    return out;
}

struct Report {
    std::set<std::string> states, nodes, scenes, endings;
    std::vector<std::string> faults;
    long runs = 0;
    // Forgiveness screens answered by the scan code of the key without a
    // character whose 0 brought them.
    long scan_code_answers = 0;
    // Distinct screens in the order first seen, with the scene they belong to.
    std::vector<std::pair<std::string, std::string>> screens;
    std::set<std::string> screen_texts;
};

void keep_screen(Report& r, sim::SimMachine& m) {
    std::string text = screen_text(m.screen());
    if (r.screen_texts.insert(text).second)
        r.screens.emplace_back(m.current_scene(), std::move(text));
}

Report explore() {
    Report r;
    const bool want_screens = std::getenv("DORMAK_SCREENS") != nullptr;
    std::deque<std::string> queue{""};
    while (!queue.empty()) {
        const std::string script = queue.front();
        queue.pop_front();
        ++r.runs;
        sim::SimMachine m(script);
        m.keep_screens = false;
        m.keep_notes = false;
        m.auto_footers = true;
        Game g(m);
        sim::Invariants inv;
        std::string last_scene;
        m.on_note = [&](sim::SimMachine& mm, Note n, const char* name) {
            inv.check_note(mm, n);
            if (n == Note::Scene) {
                r.scenes.insert(name);
                last_scene = name;
            }
            if (n == Note::Node) r.nodes.insert(name);
        };
        m.on_read = [&](sim::SimMachine& mm, Read why) {
            inv.check_read(mm, why);
            const std::string& read = mm.keys_read();
            if (why == Read::Forgiveness && !read.empty() && read.back() == '\0')
                ++r.scan_code_answers;
            if (mm.keys_left() != 0) return;
            // The new part of this run: everything after its last scripted key.
            if (want_screens) keep_screen(r, mm);
            if (why == Read::Footer) return;
            const Frontier f = frontier(g, why);
            if (!r.states.insert(f.key).second) return;
            for (const auto& k : f.answers) queue.push_back(script + k);
        };
        try {
            const int code = run_game(g);
            inv.check_end(m, code);
            if (want_screens) keep_screen(r, m);
            std::string ending = last_scene;
            if (g.node == &nodes::villa_attack)
                ending = "villa answer " + std::to_string(g.option + 1) + ", cat " +
                         std::to_string(g.cat_status) + ": " + last_scene;
            r.endings.insert(ending);
        } catch (const sim::OutOfKeys&) {
        }
        for (const auto& f : inv.faults())
            r.faults.push_back(f + " after keys \"" + shown(script) + "\"");
        if (r.faults.size() > 20) break;
    }
    return r;
}

TEST(Explorer, EveryReachableStateKeepsTheRules) {
    const Report r = explore();
    for (const auto& f : r.faults) ADD_FAILURE() << f;

    std::set<std::string> missing_nodes, missing_scenes;
    for (const Node* n : all_nodes())
        if (!r.nodes.count(n->name)) missing_nodes.insert(n->name);
    for (const auto& s : all_scenes())
        if (!r.scenes.count(s.name)) missing_scenes.insert(s.name);
    for (const auto& n : missing_nodes) ADD_FAILURE() << "node never reached: " << n;
    // And the other way round: a node the story reaches but the list of all
    // nodes lacks would escape every check that walks the list.
    std::set<std::string> listed;
    for (const Node* n : all_nodes()) listed.insert(n->name);
    for (const auto& n : r.nodes)
        if (!listed.count(n))
            ADD_FAILURE() << "node reached but not in the list of all nodes: " << n;
    for (const auto& s : missing_scenes) ADD_FAILURE() << "scene never reached: " << s;

    // Every ending of the attack on the villa, by answer and by the cat.
    const std::set<std::string> villa_endings = {"villa answer 1, cat 1: scene_final",
                                                 "villa answer 1, cat 2: scene_attack_outcome",
                                                 "villa answer 1, cat 3: scene_attack_outcome",
                                                 "villa answer 2, cat 1: scene_final",
                                                 "villa answer 2, cat 2: scene_final",
                                                 "villa answer 2, cat 3: scene_final"};
    EXPECT_GT(r.scan_code_answers, 0) << "no cursor key after a warning";
    for (const auto& e : villa_endings)
        EXPECT_TRUE(r.endings.count(e)) << "ending never seen: " << e;

    std::cout << "explorer: " << r.states.size() << " states, " << r.nodes.size() << " nodes, "
              << r.scenes.size() << " scenes, " << r.endings.size() << " endings, " << r.runs
              << " runs, " << r.scan_code_answers
              << " forgiveness screens answered by a scan code\n";

    if (const char* path = std::getenv("DORMAK_SCREENS")) {
        // Written whole beside the file, then put in its place: a reader, or
        // another run writing the same file, never sees half of it.
        const std::string part = std::string(path) + "." + std::to_string(getpid()) + ".part";
        {
            std::ofstream out(part);
            for (const auto& [scene, text] : r.screens)
                out << "==== " << (scene.empty() ? "(title)" : scene) << " ====\n"
                    << text << "\n\n";
            ASSERT_TRUE(out.flush()) << "cannot write " << part;
        }
        ASSERT_EQ(std::rename(part.c_str(), path), 0) << "cannot write " << path;
        std::cout << "explorer: " << r.screens.size() << " distinct screens written to " << path
                  << "\n";
    }
}

}  // namespace
}  // namespace dormak
