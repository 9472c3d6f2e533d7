// What must hold on every screen of the game, whatever the player types:
// no screen scrolls, no line runs on past column 80 (but for the unseen space
// of a double-spaced line), no text runs into the page footer or the option prompt,
// nothing overwrites them, every key read follows a footer or a prompt, and
// every end of the program leaves a cleared white-on-black screen and exit 0.
#pragma once

#include <string>
#include <vector>

#include "sim/sim_machine.hpp"

namespace dormak::sim {

// The page footer on row 24 and the option prompt on row 22, as the player
// sees them (trailing spaces trimmed).
inline const char* const footer_row = "                    < Ak si si prečítal stlač klávesu. >";
inline const char* const prompt_row = "        ??? -";

class Invariants {
  public:
    // Call from the machine's on_note and on_read hooks.
    void check_note(SimMachine& m, Note n);
    void check_read(SimMachine& m, Read why);
    // Call when the program has ended with this exit code.
    void check_end(SimMachine& m, int exit_code);

    const std::vector<std::string>& faults() const { return faults_; }
    // Hooks the checks into a machine (replacing its on_note and on_read).
    void attach(SimMachine& m);

  private:
    void fault(const SimMachine& m, const std::string& what);

    enum class Shown { Nothing, Footer, Prompt, MenuPrompt };
    Shown shown_ = Shown::Nothing;
    std::vector<std::string> faults_;
};

}  // namespace dormak::sim
