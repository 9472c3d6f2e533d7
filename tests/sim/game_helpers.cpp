/*
 * Builds a simulated machine and a game on it, runs the whole program, the story from one node or
 * a single scene, and reads the results back from the machine's record. The three runners set
 * their options first and then go through run(), which turns the exceptions that end a run into
 * fields of Played. The queries work on the stops and presents the machine gathered meanwhile.
 */
#include "sim/game_helpers.hpp"

#include <algorithm>

namespace dormak::sim {

std::string Played::last_node() const {
    const auto n = nodes();
    return n.empty() ? std::string() : n.back();
}

int Played::count_scene(const std::string& name) const {
    // scenes() returns a new vector at each call, so begin and end must come from this one copy.
    const auto s = scenes();
    return static_cast<int>(std::count(s.begin(), s.end(), name));
}

int Played::count_reads(Read why) const {
    const auto& st = m->stops();
    return static_cast<int>(
        std::count_if(st.begin(), st.end(), [why](const KeyStop& s) { return s.why == why; }));
}

std::vector<Read> Played::reads_in(const std::string& scene) const {
    std::vector<Read> out;
    for (const auto& s : m->stops())
        if (s.scene == scene) out.push_back(s.why);
    return out;
}

std::vector<Stop> Played::last_stops(std::size_t n) const {
    std::vector<Stop> all;
    for (const auto& s : m->stops()) all.emplace_back(s.scene, s.why);
    return last_of(all, n);
}

std::vector<std::string> from_first(const std::vector<std::string>& names,
                                    const std::string& first) {
    return {std::find(names.begin(), names.end(), first), names.end()};
}

const Screen& Played::seen_at(long t) const {
    // Static because a reference to it is returned when t lies before the first present.
    static const Screen nothing_yet;
    const Screen* s = &nothing_yet;
    // No early exit: the last present not later than t wins, also among several with the same
    // time.
    for (const auto& pr : m->presents)
        if (pr.at_ms <= t) s = &pr.screen;
    return *s;
}

namespace {

// A body that returns normally changes neither field, so exit_code stays -1 unless the body sets
// it itself, as play() does.
void run(Played& p, const std::function<void(Game&)>& body) {
    try {
        body(*p.g);
    } catch (const OutOfKeys&) {
        p.ran_out = true;
    } catch (const ProgramExit& e) {
        p.exit_code = e.code;
    }
}

}  // namespace

Played play(const std::string& keys, const GameRun& r) {
    Played p;
    p.m = std::make_unique<SimMachine>(keys);
    p.m->auto_footers = r.auto_footers;
    p.m->keep_presents = r.keep_presents;
    p.g = std::make_unique<Game>(*p.m);
    if (r.watch) {
        // The hook holds the Game's heap address, which stays the same when the Played is moved,
        // and its own copy of watch, as it outlives r.
        Game* g = p.g.get();
        p.m->on_read = [g, watch = r.watch](SimMachine&, Read why) { watch(*g, why); };
    }
    run(p, [&](Game& g) { p.exit_code = run_game(g, play_story); });
    return p;
}

Played play_from(const Node& start, const std::string& keys, int help_mode,
                 const std::function<void(Game&, Read)>& watch) {
    Played p;
    p.m = std::make_unique<SimMachine>(keys);
    p.m->auto_footers = true;
    p.g = std::make_unique<Game>(*p.m);
    p.g->help_mode = static_cast<std::uint8_t>(help_mode);
    if (watch) {
        Game* g = p.g.get();
        p.m->on_read = [g, watch](SimMachine&, Read why) { watch(*g, why); };
    }
    run(p, [&](Game& g) { run_story(g, start); });
    return p;
}

Played play_scene(SceneFn scene, const SceneRun& r) {
    Played p;
    p.m = std::make_unique<SimMachine>(r.keys);
    p.m->auto_footers = r.auto_footers;
    p.m->keep_presents = r.keep_presents;
    p.g = std::make_unique<Game>(*p.m);
    p.g->cat_status = static_cast<std::int16_t>(r.cat_status);
    p.g->con.text_colour(14);
    p.g->con.background(1);
    p.g->con.clear();
    run(p, scene);
    return p;
}

std::vector<int> text_rows(const Screen& s) {
    std::vector<int> rows;
    for (int r = 1; r <= Screen::rows; ++r)
        if (!row_blank(s, r)) rows.push_back(r);
    return rows;
}

int row_length(const Screen& s, int row) {
    for (int col = Screen::cols; col >= 1; --col)
        if (!Screen::blank(s.at(col, row).ch)) return col;
    return 0;
}

std::vector<Shown> shown_rows(const Played& p, long from_ms) {
    std::vector<Shown> out;
    for (const auto& pr : p.m->presents) {
        if (pr.at_ms < from_ms) continue;
        auto rows = text_rows(pr.screen);
        // Only a change in which rows have text starts a new entry: {3} at 0 ms, {3} at 100 and
        // {3, 6} at 3000 give two, at 0 and 3000.
        if (out.empty() || out.back().rows != rows) out.push_back({pr.at_ms, std::move(rows)});
    }
    return out;
}

std::vector<const Screen*> scene_screens(const Played& p) {
    std::vector<const Screen*> out;
    for (const auto& st : p.m->stops()) out.push_back(&st.screen);
    // A scene that leaves its last footer's screen standing does not get it twice. The pointers
    // lead into p, so p must outlive the list.
    if (out.empty() || screen_text(*out.back()) != screen_text(p.screen()))
        out.push_back(&p.screen());
    return out;
}

}  // namespace dormak::sim
