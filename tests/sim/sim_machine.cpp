#include "sim/sim_machine.hpp"

namespace dormak::sim {

void SimMachine::set_clock(int hour, int minute, int second, int hundredths, int ms) {
    clock_base_ms_ = ((hour * 60L + minute) * 60 + second) * 1000 + hundredths * 10L + ms;
}

void SimMachine::present() {
    if (keep_presents) presents.push_back({t_ms_, screen_});
}

std::uint8_t SimMachine::read_key(Read why) {
    present();
    if (keep_screens) stops_.push_back({t_ms_, why, scene_, screen_});
    if (on_read) on_read(*this, why);
    std::uint8_t k = ' ';
    if (!(auto_footers && why == Read::Footer && !scan_code_waiting_)) {
        if (keys_.empty()) throw OutOfKeys{};
        k = keys_.front();
        keys_.pop_front();
        // A 0 is the first half of a key without a character; its scan code
        // follows at once.
        scan_code_waiting_ = k == 0 && !scan_code_waiting_;
    }
    read_ += static_cast<char>(k);
    return k;
}

// Records every change of pitch; asking again for the pitch already sounding
// changes nothing. A frequency the PC speaker cannot sound never gets here:
// the console drops it (Console::tone), so a test sees exactly what reached
// the speaker.
void SimMachine::tone(int hz) {
    if (hz == hz_) return;
    hz_ = hz;
    speaker_.push_back({t_ms_, hz});
}

void SimMachine::tone_off() {
    if (hz_ == 0) return;
    hz_ = 0;
    speaker_.push_back({t_ms_, 0});
}

namespace {
constexpr std::int64_t ns_per_ms = 1'000'000;
}

// The day clock of every machine, run on virtual time.
DayClock SimMachine::day_clock() const {
    return DayClock(clock_base_ms_ * ns_per_ms, 0);
}

ClockReading SimMachine::now() {
    return day_clock().at(t_ms_ * ns_per_ms);
}

// Waiting moves the clock on to its next hundredth exactly: nothing can
// change in between, so a pause ends at the same virtual time as on a real
// clock.
void SimMachine::idle() {
    t_ms_ += static_cast<long>(day_clock().ns_to_next_hundredth(t_ms_ * ns_per_ms) / ns_per_ms);
}

void SimMachine::note(Note n, const char* name) {
    if (n == Note::Scene && name) scene_ = name;
    if (on_note) on_note(*this, n, name);
    if (keep_notes) notes_.push_back({t_ms_, n, name ? name : ""});
}

std::vector<std::string> SimMachine::scenes() const {
    std::vector<std::string> out;
    for (const auto& n : notes_)
        if (n.note == Note::Scene) out.push_back(n.name);
    return out;
}

std::vector<std::string> SimMachine::nodes() const {
    std::vector<std::string> out;
    for (const auto& n : notes_)
        if (n.note == Note::Node) out.push_back(n.name);
    return out;
}

}  // namespace dormak::sim
