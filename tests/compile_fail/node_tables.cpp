// Node tables the engine refuses while the game is compiled. Each case is one
// table that breaks a rule; DORMAK_CASE picks it, and the tests expect the
// compiler to stop with the name of the rule broken. Case 0 holds only tables
// that keep the rules, and must compile: it shows that the others fail for
// their table, not for a slip in this file.
#include "shell/engine.hpp"

namespace dormak {

void scene(Game&) {}
Outcome dies(Game&) {
    return fatal();
}

extern const Node hub, tracked_four, inner_three, tracked_five, inner_four, inner_of_untracked,
    single;

constexpr Node hub{"hub", scene, {dies, dies}};
// The most a tracked node and an inner node can keep count of.
constexpr Node tracked_four{
    "tracked_four", scene, {dies, dies, dies, dies}, {Tracking::Tracked, hub}};
constexpr Node inner_three{
    "inner_three", scene, {dies, dies, dies}, {Tracking::Inner, tracked_four}};

#if DORMAK_CASE == 1
// Five options and four flags: the fourth fatal answer would report all
// five tried.
constexpr Node tracked_five{
    "tracked_five", scene, {dies, dies, dies, dies, dies}, {Tracking::Tracked, hub}};
#elif DORMAK_CASE == 2
// Four options and three inner flags.
constexpr Node inner_four{
    "inner_four", scene, {dies, dies, dies, dies}, {Tracking::Inner, tracked_four}};
#elif DORMAK_CASE == 3
// An inner node under an untracked node: all tried, it would leave for the
// outer node's return target, which there is none of.
constexpr Node inner_of_untracked{
    "inner_of_untracked", scene, {dies, dies}, {Tracking::Inner, hub}};
#elif DORMAK_CASE == 4
// One option is no choice.
constexpr Node single{"single", scene, {dies}};
#endif

}  // namespace dormak
