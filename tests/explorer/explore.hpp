// The explorer: from the start of the game, reach every state the game can be
// in (node, tried flags, inner flags, the cat, the narrator's patience, help
// mode) by trying every option key and two wrong keys (a letter, and a cursor
// key, whose scan code is read by whatever comes next), and check at every
// step what must hold everywhere (sim/invariants.hpp).
//
// The exploration is cut into parts that run side by side, by the narrator's
// patience: a wrong key changes nothing but his count of wrong keys and
// pardons (the node, its flags and the cat stay, and the node's scene comes
// again), and that count only ever grows. A part begins at the street's first
// question at one count, reached by wrong keys there, and explores every
// state at that count (and the forgiveness screens it leads to); a state at
// the next count is the next part's. Whatever the player has done before, a
// state at some count can be reached the same way from the street at that
// count, so the parts together reach every state the game can be in; the
// foreword is a part of its own. Each part writes what it reached into a
// report; one test reads them all and checks that every node and scene of the
// story was reached by one of them.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace dormak::explorer {

// What a part reached.
struct Report {
    std::set<std::string> states, nodes, scenes, endings;
    std::vector<std::string> faults;
    long runs = 0;
    // Forgiveness screens answered by the scan code of the key without a
    // character whose 0 brought them.
    long scan_code_answers = 0;
};

// A part: the keys from the title menu to its start, and the count of wrong
// keys and pardons it explores.
struct Part {
    std::string name;  // also its test's name
    std::string keys;
    int wrong_keys = 0;
    int pardons = 0;
};
std::vector<Part> parts();

// Explores everything the part holds.
Report explore(const Part& part);

// Where the parts' reports go: one file a part, written whole or not at all.
std::string report_path(const Part& part);
bool write_report(const Report& r, const std::string& path);
// A part's report as written; false when there is none, or only half of one.
bool read_report(const std::string& path, Report& r);

// A script as a test's string literal would write it ("\0" for a 0 byte).
std::string shown(const std::string& script);

}  // namespace dormak::explorer
