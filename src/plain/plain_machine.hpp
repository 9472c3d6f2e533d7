// The plain-lines machine: the game for a terminal that cannot draw (TERM
// dumb: an Emacs shell buffer, a serial console), for a screen reader or a
// braille display that reads a terminal line by line, and for scripts
// (`dormak < answers.txt`, `dormak | tee game.txt`). The screen model is
// told as lines of text on standard output (see plain_writer.hpp) each time
// the game shows it: at every key wait and at the start of every pause, so
// that a screen shown only for a pause (the narrator's last word before he
// ends the game) is read too, when it comes. The keys are read as lines
// from standard input (see line_reader.hpp) with the terminal's own line
// editing, and nothing of the terminal is changed: no mode, no escape
// sequence, no colour. The pauses keep their lengths; a beep
// sounds on the sound device, or as the terminal's bell when there is none
// and standard output is a terminal. The ending's flashes are blank screens
// and leave no line.
//
// The signals go as on the full screen, through the same guard
// (posix/signal_guard.hpp): Ctrl-C, a hang-up or a request to terminate end
// the game by that signal, Ctrl-Z stops it until `fg`.
#pragma once

#include <cstdint>

#include "console/machine.hpp"
#include "plain/line_reader.hpp"
#include "plain/plain_writer.hpp"
#include "posix/game_sound.hpp"
#include "posix/real_clock.hpp"
#include "posix/signal_guard.hpp"
#include "posix/sleeper.hpp"
#include "posix/stderr_capture.hpp"

namespace dormak {

class PlainMachine : public Machine {
  public:
    // `charset`: how the text is written (UTF-8 in a UTF-8 locale).
    explicit PlainMachine(Charset charset);
    // Ends a line left open, closes the sound device, then hands on what
    // was printed on standard error meanwhile.
    ~PlainMachine() override;

    Screen& screen() override { return screen_; }
    void present() override;
    std::uint8_t read_key(Read why) override;
    void tone(int hz) override;
    void tone_off() override;
    ClockReading now() override { return clock_.now(); }
    void idle() override;
    void note(Note n, const char* name) override;

  private:
    // One sleep: until `fd` has input (none when negative), a signal or
    // `timeout_ns`; true when there is input. Standard error is kept to its
    // bound meanwhile.
    bool sleep(int fd, std::int64_t timeout_ns);
    void take_input();
    [[noreturn]] void end_of_input();
    void handle_signals();
    void stop_for_shell();
    // Everything to standard output; a failed write ends the game.
    static void send(const std::string& text);

    // First of all, so that nothing any library prints lands among the lines.
    StderrCapture capture_;
    SignalGuard signals_;
    RealClock clock_;
    Screen screen_;
    PlainWriter writer_;
    LineReader reader_;
    Sleeper sleeper_;
    const bool in_terminal_;
    const bool out_terminal_;
    // What the player types is on the player's screen without the game's
    // echo.
    const bool typing_shown_;
    // Standard input has ended: the keys the reader still holds are the last.
    bool input_ended_ = false;
    // A beep without a sound device rings the terminal's bell: only on a
    // terminal (a file or a pipe gets the text alone), and not in Emacs'
    // shell buffer, which would show it as "^G".
    const bool bell_;
    // After the capture, which it asks: silent when standard error could not
    // be captured, and the game rings the terminal's bell for a beep then.
    // Its threads block every signal but the faults by themselves (see
    // posix/game_sound.hpp), so the signals stay with the game's thread.
    GameSound sound_;
};

}  // namespace dormak
