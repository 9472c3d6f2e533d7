#include "story/scenes.hpp"
#include "story/story.hpp"

namespace dormak {

// ---- scenes (draft screens until the text is written) ----

void scene_booth_notice(Game& g) { draft_scene(g, "scene_booth_notice", true); }
void scene_notice_read(Game& g) { draft_scene(g, "scene_notice_read", false); }
void scene_notice_refused(Game& g) { draft_scene(g, "scene_notice_refused", false); }
void scene_notice_read_aloud(Game& g) { draft_scene(g, "scene_notice_read_aloud", false); }
void scene_time_machine(Game& g) { draft_scene(g, "scene_time_machine", true); }
void scene_proper_guy(Game& g) { draft_scene(g, "scene_proper_guy", false); }
void scene_coward(Game& g) { draft_scene(g, "scene_coward", true); }
void scene_forgiven(Game& g) { draft_scene(g, "scene_forgiven", false); }
void scene_unplugged(Game& g) { draft_scene(g, "scene_unplugged", false); }
void scene_execution(Game& g) { draft_scene(g, "scene_execution", false); }

// ---- the chapter's decision nodes ----

namespace nodes {

const Node booth_notice{"scene_booth_notice", scene_booth_notice,
                        {
                            [](Game& g) {
                                scene_notice_read(g);
                                return onward(time_machine);
                            },
                            [](Game& g) {
                                scene_notice_refused(g);
                                return fatal();
                            },
                            [](Game& g) {
                                scene_notice_read_aloud(g);
                                return onward(time_machine);
                            },
                        }};

const Node time_machine{"scene_time_machine", scene_time_machine,
                        {
                            [](Game& g) {
                                scene_proper_guy(g);
                                return onward(destinations);
                            },
                            [](Game&) { return onward(coward); },
                        }};

const Node coward{"scene_coward", scene_coward,
                  {
                      [](Game& g) {
                          scene_forgiven(g);
                          return onward(destinations);
                      },
                      [](Game& g) {
                          scene_unplugged(g);
                          return fatal();
                      },
                      [](Game& g) {
                          scene_execution(g);
                          return fatal();
                      },
                  }};

}  // namespace nodes

}  // namespace dormak
