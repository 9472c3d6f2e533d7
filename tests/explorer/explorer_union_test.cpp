// The explorer as a whole: the parts' reports together reach every node and
// every scene routine of the story, every node reached is in the list of all
// nodes, and every ending of the attack on the villa is seen. ctest runs the
// parts first (and clears their old reports before them); a part that is
// missing or failed leaves no report, and this test fails.
#include <gtest/gtest.h>

#include <iostream>

#include "explorer/explore.hpp"
#include "story/story.hpp"

namespace dormak::explorer {
namespace {

TEST(Explorer, ThePartsTogetherReachEveryNodeAndScene) {
    Report all;
    for (const Part& part : parts()) {
        const std::string path = report_path(part);
        EXPECT_TRUE(read_report(path, all))
            << "no report of the part " << part.name << " (" << path
            << "): ctest runs the parts before this test, and a failed part writes none";
    }
    std::set<std::string> listed;
    for (const Node* n : all_nodes()) {
        listed.insert(n->name);
        if (!all.nodes.count(n->name)) ADD_FAILURE() << "node never reached: " << n->name;
    }
    // And the other way round: a node the story reaches but the list of all
    // nodes lacks would escape every check that walks the list.
    for (const auto& n : all.nodes)
        if (!listed.count(n))
            ADD_FAILURE() << "node reached but not in the list of all nodes: " << n;
    for (const auto& s : all_scenes())
        if (!all.scenes.count(s.name)) ADD_FAILURE() << "scene never reached: " << s.name;

    // Every ending of the attack on the villa, by answer and by the cat.
    const std::set<std::string> villa_endings = {"villa answer 1, cat 1: scene_final",
                                                 "villa answer 1, cat 2: scene_attack_outcome",
                                                 "villa answer 1, cat 3: scene_attack_outcome",
                                                 "villa answer 2, cat 1: scene_final",
                                                 "villa answer 2, cat 2: scene_final",
                                                 "villa answer 2, cat 3: scene_final"};
    for (const auto& e : villa_endings)
        EXPECT_TRUE(all.endings.count(e)) << "ending never seen: " << e;
    EXPECT_GT(all.scan_code_answers, 0) << "no cursor key after a warning";
    std::cout << "explorer: " << parts().size() << " parts, " << all.nodes.size() << " nodes, "
              << all.scenes.size() << " scenes, " << all.endings.size() << " endings, " << all.runs
              << " runs\n";
}

}  // namespace
}  // namespace dormak::explorer
