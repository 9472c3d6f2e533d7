#include "explorer/explore.hpp"

#include <unistd.h>

#include <cstdio>
#include <deque>
#include <fstream>

#include "sim/game_helpers.hpp"
#include "sim/invariants.hpp"

namespace dormak::explorer {

namespace {

// The keys tried at a decision node: every option, a letter, the up arrow.
std::vector<std::string> choice_keys(const Node& n) {
    std::vector<std::string> keys;
    for (int i = 0; i < static_cast<int>(n.options.size()); ++i)
        keys.push_back(std::string(1, char('1' + i)));
    keys.push_back("x");
    keys.push_back(std::string("\0H", 2));  // the up arrow
    return keys;
}

const std::vector<std::string> title_keys = {"A", "B", "C"};

struct Frontier {
    std::string key;                   // the state, as a string
    std::vector<std::string> answers;  // the keys to try there
};

// Where a run stands at a key read.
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
            return {"title", title_keys};
        case Read::Help:
            return {std::string("help ") + g.node->name + " " + std::to_string(g.option) + " " +
                        flags(),
                    {"A", "B"}};
        case Read::Forgiveness:
            return {std::string("forgive ") + g.node->name + " " + flags(), {"1", "2"}};
        case Read::Choice:
            return {std::string("node ") + g.node->name + " " + flags(), choice_keys(*g.node)};
        case Read::Footer:
            break;
    }
    return {};
}

}  // namespace

std::vector<Part> parts() {
    std::vector<Part> out = {{"foreword", "A", -1, -1}};
    // Warned, forgiven once, forgiven twice: a wrong key, then two more and
    // "1" at the forgiveness screen, each time at the street's first question.
    for (const std::string letter : {"B", "C"}) {
        const std::string game = letter == "B" ? "Ordinary" : "WithHelp";
        out.push_back({game + "Patient", letter, 0, 0});
        out.push_back({game + "Warned", letter + "x", 1, 0});
        out.push_back({game + "ForgivenOnce", letter + "xx1", 1, 1});
        out.push_back({game + "ForgivenTwice", letter + "xx1x1", 1, 2});
    }
    return out;
}

std::string shown(const std::string& script) {
    std::string out;
    for (const char k : script) out += k == '\0' ? std::string("\\0") : std::string(1, k);
    return out;
}

Report explore(const Part& part) {
    Report r;
    // The part's states: its count of wrong keys and pardons, and the
    // forgiveness screen one more wrong key brings (whose "1" begins the next
    // part). The foreword's part explores nothing beyond its keys: the title
    // menu's answers are the parts.
    auto holds = [&](const Game& g) {
        if (g.pardon_count != part.pardons) return false;
        return g.wrong_key_count == part.wrong_keys ||
               (part.wrong_keys > 0 && g.wrong_key_count == part.wrong_keys + 1);
    };
    std::deque<std::string> queue{part.keys};
    bool started = false;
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
            if (why == Read::Footer) return;
            if (mm.keys_left() != 0) return;
            if (!started) {
                // The part's keys lead where it says, or it would explore
                // another part's ground and leave its own unexplored.
                started = true;
                const bool at_start = why == Read::Choice && g.node == &nodes::street_choice &&
                                      g.wrong_key_count == part.wrong_keys &&
                                      g.pardon_count == part.pardons;
                if (part.wrong_keys >= 0 && !at_start)
                    r.faults.push_back("the part " + part.name +
                                       " does not begin at the street's first question with " +
                                       std::to_string(part.wrong_keys) + " wrong keys and " +
                                       std::to_string(part.pardons) + " pardons");
            }
            if (why == Read::Title || !holds(g)) return;
            // The new part of this run: everything after its last scripted key.
            const Frontier f = frontier(g, why);
            if (!r.states.insert(f.key).second) return;
            for (const auto& k : f.answers) queue.push_back(script + k);
        };
        try {
            const int code = run_game(g, play_story);
            inv.check_end(m, code);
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
    if (!started) r.faults.push_back("the part " + part.name + " ends before its keys do");
    return r;
}

std::string report_path(const Part& part) {
    return std::string(DORMAK_BINARY_DIR) + "/explorer/" + part.name + ".txt";
}

// One line an item, "node NAME" and so on, and "complete" at the end.
bool write_report(const Report& r, const std::string& path) {
    const std::string part = path + "." + std::to_string(getpid()) + ".part";
    {
        std::ofstream out(part);
        for (const auto& n : r.nodes) out << "node " << n << "\n";
        for (const auto& s : r.scenes) out << "scene " << s << "\n";
        for (const auto& e : r.endings) out << "ending " << e << "\n";
        out << "scan_code_answers " << r.scan_code_answers << "\n";
        out << "states " << r.states.size() << "\nruns " << r.runs << "\ncomplete\n";
        if (!out.flush()) return false;
    }
    return std::rename(part.c_str(), path.c_str()) == 0;
}

bool read_report(const std::string& path, Report& r) {
    std::ifstream in(path);
    bool complete = false;
    for (std::string line; std::getline(in, line);) {
        const auto space = line.find(' ');
        const std::string what = line.substr(0, space);
        const std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        if (what == "node") r.nodes.insert(rest);
        if (what == "scene") r.scenes.insert(rest);
        if (what == "ending") r.endings.insert(rest);
        if (what == "scan_code_answers") r.scan_code_answers += std::stol(rest);
        if (what == "runs") r.runs += std::stol(rest);
        complete = what == "complete";
    }
    return complete;
}

}  // namespace dormak::explorer
