// Every text the game can show, spelled with hunspell and the Slovak
// dictionary. Deliberate coinages, cries and invented names stand in the
// allowlists beside this test (tests/spelling/allow_*.txt), one word a line
// with its reason after a '#'.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "sim/game_helpers.hpp"
#include "sim/scratch_dir.hpp"

namespace dormak {
namespace {

namespace fs = std::filesystem;

// Word -> the first scene it was seen in.
using Words = std::map<std::string, std::string>;

bool letter_byte(unsigned char c) {
    return std::isalpha(c) || c >= 0x80;
}

void collect(Words& words, const Screen& s, const std::string& where) {
    for (int r = 1; r <= Screen::rows; ++r) {
        const std::string row = row_text(s, r);
        std::string w;
        auto flush = [&] {
            if (w.size() > 1) words.emplace(w, where);
            w.clear();
        };
        for (const char ch : row) {
            if (letter_byte(static_cast<unsigned char>(ch)))
                w += ch;
            else
                flush();
        }
        flush();
    }
}

void collect_run(Words& words, const sim::Played& p, const std::string& where) {
    for (const auto& st : p.m->stops())
        collect(words, st.screen, st.scene.empty() ? where : st.scene);
    collect(words, p.screen(), where);
}

Words every_word() {
    Words words;
    // The shell's screens: title, foreword, help, the three wrong-key screens.
    collect_run(words, sim::play("a"), "title and foreword");
    {
        sim::SimMachine m("a");
        Game g(m);
        help_screen(g);
        collect(words, m.stops().at(0).screen, "help_screen");
    }
    collect_run(words, sim::play("Bxy1z1w"), "wrong_key");
    // Every scene routine; the one that reads the cat's fate with each value.
    for (const auto& s : all_scenes())
        for (int cat = 1; cat <= 3; ++cat)
            collect_run(words, sim::play_scene(s.routine, {.cat_status = cat}), s.name);
    return words;
}

std::set<std::string> allowlist() {
    std::set<std::string> allowed;
    for (const auto& f :
         fs::directory_iterator(fs::path(DORMAK_SOURCE_DIR) / "tests" / "spelling")) {
        std::ifstream in(f.path());
        std::string line;
        while (std::getline(in, line)) {
            const std::string word = line.substr(0, line.find_first_of(" \t#"));
            if (!word.empty()) allowed.insert(word);
        }
    }
    return allowed;
}

TEST(Spelling, EveryWordOnEveryScreenIsSlovak) {
    const Words words = every_word();
    ASSERT_GT(words.size(), 100u);
    const sim::ScratchDir scratch("spelling");
    const fs::path list = scratch / "words.txt";
    {
        std::ofstream out(list);
        for (const auto& [w, where] : words) out << w << '\n';
    }
    // A fixed command on a file this test wrote itself.
    const std::string cmd = "hunspell -i utf-8 -d sk_SK -l < '" + list.string() + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    ASSERT_NE(pipe, nullptr) << "cannot run hunspell (scripts/install-deps installs it)";
    std::string out;
    char buf[4096];
    while (const std::size_t n = fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    const int status = pclose(pipe);
    ASSERT_EQ(status, 0) << "hunspell failed (is hunspell-sk installed?): " << out;

    const std::set<std::string> allowed = allowlist();
    std::istringstream unknown(out);
    std::string w;
    while (std::getline(unknown, w)) {
        if (w.empty() || allowed.count(w)) continue;
        const auto it = words.find(w);
        ADD_FAILURE() << "not Slovak: \"" << w << "\" in "
                      << (it == words.end() ? std::string("?") : it->second);
    }
}

}  // namespace
}  // namespace dormak
