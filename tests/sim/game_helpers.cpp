#include "sim/game_helpers.hpp"

#include <algorithm>

namespace dormak::sim {

std::string Played::last_node() const {
    const auto n = nodes();
    return n.empty() ? std::string() : n.back();
}

int Played::count_scene(const std::string& name) const {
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

Played play(const std::string& keys, bool auto_footers) {
    Played p;
    p.m = std::make_unique<SimMachine>(keys);
    p.m->auto_footers = auto_footers;
    p.g = std::make_unique<Game>(*p.m);
    try {
        p.exit_code = run_game(*p.g);
    } catch (const OutOfKeys&) {
        p.ran_out = true;
    }
    return p;
}

Played play_scene(SceneFn scene, const std::string& keys, bool auto_footers) {
    Played p;
    p.m = std::make_unique<SimMachine>(keys);
    p.m->auto_footers = auto_footers;
    p.g = std::make_unique<Game>(*p.m);
    p.g->cat_status = 1;
    p.g->con.text_colour(14);
    p.g->con.background(1);
    p.g->con.clear();
    try {
        scene(*p.g);
    } catch (const OutOfKeys&) {
        p.ran_out = true;
    } catch (const ProgramExit& e) {
        p.exit_code = e.code;
    }
    return p;
}

std::vector<int> text_rows(const Screen& s) {
    std::vector<int> rows;
    for (int r = 1; r <= Screen::rows; ++r)
        if (!s.row_blank(r)) rows.push_back(r);
    return rows;
}

std::vector<const Screen*> stop_screens(const Played& p) {
    std::vector<const Screen*> out;
    for (const auto& st : p.m->stops()) out.push_back(&st.screen);
    return out;
}

std::vector<const Screen*> scene_screens(const Played& p) {
    auto out = stop_screens(p);
    if (p.screen().row_trimmed(22) == "        ??? -") out.push_back(&p.screen());
    return out;
}

}  // namespace dormak::sim
