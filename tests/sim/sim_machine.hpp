// The simulated machine the tests run the game on: the same screen model, a
// scripted keyboard, a speaker that records what it is asked, and a virtual
// clock that only moves when the game waits. A whole game runs in
// milliseconds, and every pause can still be measured in virtual time.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/day_clock.hpp"
#include "console/machine.hpp"
#include "sim/screen_rows.hpp"

namespace dormak::sim {

// The keyboard ran dry: a test's script ended before the game did.
struct OutOfKeys {};

struct ToneEvent {
    long at_ms;  // virtual time
    int hz;      // 0: speaker off
    bool operator==(const ToneEvent&) const = default;
};

struct NoteEvent {
    long at_ms;
    Note note;
    std::string name;
};

// A picture of the screen when the game stopped to wait for a key.
struct KeyStop {
    long at_ms;
    Read why;
    std::string scene;  // the scene routine last begun
    Screen screen;
};

class SimMachine : public Machine {
  public:
    SimMachine() = default;
    // Keys in PC form: a character key is its byte; a key without a character
    // is "\0" followed by its scan code ("\0H" is the up arrow).
    explicit SimMachine(std::string keys) { type(keys); }

    void type(std::string_view keys) {
        for (const char k : keys) keys_.push_back(static_cast<std::uint8_t>(k));
    }
    // Set the clock's reading at virtual time 0 (default 12:00:00.00). A
    // start `ms` into the hundredth (0-9) lets a wait begin between two ticks.
    void set_clock(int hour, int minute, int second, int hundredths, int ms = 0);

    Screen& screen() override { return screen_; }
    void present() override;
    std::uint8_t read_key(Read why) override;
    void tone(int hz) override;
    void tone_off() override;
    ClockReading now() override;
    void idle() override;
    void note(Note n, const char* name) override;

    long time_ms() const { return t_ms_; }
    // The speaker as it sounded: every change, with its virtual time.
    const std::vector<ToneEvent>& speaker() const { return speaker_; }
    // Every note the game gave, in order.
    const std::vector<NoteEvent>& notes() const { return notes_; }
    // The screen at every key read (kept only when keep_screens is set).
    const std::vector<KeyStop>& stops() const { return stops_; }
    bool keep_screens = true;
    // When set, every page footer is answered by a space that the script
    // does not hold, so a walk's script lists only the answers that matter.
    // Not while the scan code of a key without a character is waiting: as on
    // the PC, the waiting scan code is the next key read, footer or not.
    bool auto_footers = false;
    // Called at every key read before a key is taken; may type more keys.
    std::function<void(SimMachine&, Read)> on_read;
    // Called at every note the game gives, as it gives it.
    std::function<void(SimMachine&, Note, const char*)> on_note;
    // When false, notes are passed to on_note but not kept.
    bool keep_notes = true;
    // Every present(), with the time, when keep_presents is set.
    struct Presented {
        long at_ms;
        Screen screen;
    };
    std::vector<Presented> presents;
    bool keep_presents = false;
    // How many keys are still waiting.
    std::size_t keys_left() const { return keys_.size(); }
    // Every key byte the game has read so far, the footers' spaces included:
    // the whole stream a keyboard without auto_footers would have to give.
    const std::string& keys_read() const { return read_; }
    const std::string& current_scene() const { return scene_; }
    // Names of the scenes begun, in order.
    std::vector<std::string> scenes() const;
    // Names of the nodes whose re-entry point was reached, in order.
    std::vector<std::string> nodes() const;

  private:
    DayClock day_clock() const;

    Screen screen_;
    std::deque<std::uint8_t> keys_;
    bool scan_code_waiting_ = false;  // the last key read was the 0 of a key without a character
    std::string read_;
    long t_ms_ = 0;
    long clock_base_ms_ = 12L * 3600 * 1000;
    int hz_ = 0;
    std::vector<ToneEvent> speaker_;
    std::vector<NoteEvent> notes_;
    std::vector<KeyStop> stops_;
    std::string scene_;
};

}  // namespace dormak::sim
