// Every distinct screen of the game, as the player reads it, against the one
// golden file tests/golden/screens.txt: the story's scenes chapter by chapter,
// each screen of each scene routine run by itself (once for each state of the
// cat where the scene reads it), then the shell's own screens met on a few
// walks (the title menu, the foreword, the help screen, the narrator's answers
// to wrong keys). A change of a text or of its empty lines shows as a diff of
// that file: `make screens-update` rewrites it, and the reviewer reads the diff.
// With DORMAK_SCREENS set the screens are written to that file instead.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "sim/game_helpers.hpp"

namespace dormak {
namespace {

const char* const golden_path = DORMAK_SOURCE_DIR "/tests/golden/screens.txt";

void put_screen(std::ostringstream& out, const std::string& title, const Screen& s) {
    out << "==== " << title << " ====\n" << screen_text(s) << "\n\n";
}

std::vector<std::string> texts(const std::vector<const Screen*>& screens) {
    std::vector<std::string> out;
    for (const Screen* s : screens) out.push_back(screen_text(*s));
    return out;
}

// Walks that show every screen of the shell: the foreword, the help screen
// after a fatal answer, the warning, forgiveness granted twice and the end,
// and forgiveness refused.
const char* const shell_walks[] = {"A", "C3", "Bxy1z1w", "Bxy2"};

std::string every_screen() {
    std::ostringstream out;
    out << "# Every distinct screen of the game, rows trimmed of trailing spaces.\n"
           "# Written by `make screens-update`; tests/golden_screens_test.cpp compares.\n\n";
    std::set<std::string> seen;
    for (const SceneEntry& e : all_scenes()) {
        // The cat's other states only where the scene reads them.
        std::vector<std::pair<int, sim::Played>> runs;
        for (const int cat : {1, 2, 3}) {
            sim::Played p = sim::play_scene(e.routine, {.cat_status = cat});
            if (runs.empty() ||
                texts(sim::scene_screens(p)) != texts(sim::scene_screens(runs.front().second)))
                runs.emplace_back(cat, std::move(p));
        }
        for (const auto& [cat, p] : runs) {
            const auto screens = sim::scene_screens(p);
            for (std::size_t i = 0; i < screens.size(); ++i) {
                std::string title = std::string(e.name) + ", screen " + std::to_string(i + 1) +
                                    " of " + std::to_string(screens.size());
                if (runs.size() > 1) title += ", cat " + std::to_string(cat);
                put_screen(out, title, *screens[i]);
                seen.insert(screen_text(*screens[i]));
            }
        }
    }
    for (const char* keys : shell_walks) {
        const sim::Played p = sim::play(keys);
        int n = 0;
        for (const auto& stop : p.m->stops()) {
            if (!seen.insert(screen_text(stop.screen)).second) continue;
            put_screen(out, std::string("the shell, walk \"") + keys + "\", " + std::to_string(++n),
                       stop.screen);
        }
    }
    return out.str();
}

// Written whole beside the file, then put in its place: a reader never sees
// half of it.
::testing::AssertionResult write_file(const std::string& path, const std::string& text) {
    const std::string part = path + "." + std::to_string(getpid()) + ".part";
    {
        std::ofstream out(part, std::ios::binary);
        out << text;
        if (!out.flush()) return ::testing::AssertionFailure() << "cannot write " << part;
    }
    if (std::rename(part.c_str(), path.c_str()) != 0)
        return ::testing::AssertionFailure() << "cannot write " << path;
    return ::testing::AssertionSuccess();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST(GoldenScreens, EveryScreenIsAsTheGoldenFileHoldsIt) {
    const std::string now = every_screen();
    if (const char* path = std::getenv("DORMAK_SCREENS")) {
        ASSERT_TRUE(write_file(path, now));
        std::cout << "every screen written to " << path << "\n";
        return;
    }
    std::ifstream in(golden_path, std::ios::binary);
    ASSERT_TRUE(in) << "no " << golden_path << ": write it with `make screens-update`";
    const std::string golden{std::istreambuf_iterator<char>(in), {}};
    const std::string actual = DORMAK_BINARY_DIR "/screens.actual.txt";
    if (golden == now) {
        std::remove(actual.c_str());  // a failed run's copy, now stale
        return;
    }
    const bool written = write_file(actual, now);
    const auto want = lines_of(golden), got = lines_of(now);
    std::size_t i = 0;
    while (i < want.size() && i < got.size() && want[i] == got[i]) ++i;
    // The screen the first difference is in.
    std::string screen = "(the file's head)";
    for (std::size_t j = 0; j < i && j < got.size(); ++j)
        if (got[j].starts_with("==== ")) screen = got[j];
    ADD_FAILURE() << "the screens differ from " << golden_path << " at line " << i + 1 << ", in "
                  << screen << ":\n  golden: " << (i < want.size() ? want[i] : "(end of file)")
                  << "\n  now:    " << (i < got.size() ? got[i] : "(end of file)") << "\n"
                  << (written ? "The screens as they are now: " + actual + "\n  diff -u " +
                                    std::string(golden_path) + " " + actual + "\n"
                              : "")
                  << "If the change is meant, run `make screens-update` and read the diff of "
                     "tests/golden/screens.txt before committing it.";
}

}  // namespace
}  // namespace dormak
