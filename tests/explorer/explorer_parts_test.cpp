// The explorer's parts (explore.hpp), one test a part, so that they run side
// by side: each keeps the rules of every screen on everything it reaches and,
// when it has, writes what it reached for the test of the whole
// (explorer_union_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <iostream>

#include "explorer/explore.hpp"

namespace dormak::explorer {

// How gtest shows a part.
void PrintTo(const Part& part, std::ostream* out) {
    *out << part.name << " (keys \"" << shown(part.keys) << "\")";
}

namespace {

class ExplorerPart : public ::testing::TestWithParam<Part> {};

TEST_P(ExplorerPart, EveryReachableStateKeepsTheRules) {
    const Part& part = GetParam();
    const Report r = explore(part);
    for (const auto& f : r.faults) ADD_FAILURE() << f;
    std::cout << "explorer, part " << part.name << ": " << r.states.size() << " states, "
              << r.nodes.size() << " nodes, " << r.scenes.size() << " scenes, " << r.endings.size()
              << " endings, " << r.runs << " runs\n";
    if (!r.faults.empty()) return;  // no report: the whole cannot pass
    const std::string path = report_path(part);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    EXPECT_TRUE(write_report(r, path)) << "cannot write " << path;
}

std::string name_of(const ::testing::TestParamInfo<Part>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Patience, ExplorerPart, ::testing::ValuesIn(parts()), name_of);

}  // namespace
}  // namespace dormak::explorer
