// What a pause costs the processor: wait_ms(3000) on the real clock, with the
// machine's own clock and idle sleep, and the CPU time it took against the
// wall time it lasted.
#include <sys/resource.h>

#include <cstdio>

#include "console/console.hpp"
#include "posix/monotonic.hpp"
#include "posix/real_clock.hpp"
#include "posix/sleeper.hpp"

namespace {

// The real machine's clock and idle sleep, without a terminal.
class QuietMachine : public dormak::Machine {
  public:
    dormak::Screen& screen() override { return screen_; }
    void present() override {}
    std::uint8_t read_key(dormak::Read) override { return ' '; }
    void tone(int) override {}
    void tone_off() override {}
    dormak::ClockReading now() override { return clock_.now(); }
    void idle() override { sleeper_.wait(-1, clock_.idle_ns(), nullptr); }

  private:
    dormak::Screen screen_;
    dormak::RealClock clock_;
    dormak::Sleeper sleeper_;
};

double cpu_seconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

}  // namespace

int main() {
    QuietMachine m;
    std::uint8_t last_key = 0;
    dormak::Console con(m, last_key);
    const double cpu0 = cpu_seconds();
    const std::int64_t wall0 = dormak::monotonic_ns();
    con.wait_ms(3000);
    const double wall = static_cast<double>(dormak::monotonic_ns() - wall0) / 1e9;
    const double cpu = cpu_seconds() - cpu0;
    const double percent = 100.0 * cpu / wall;
    std::printf("wait_ms(3000): CPU %.2f %% of wall time (goal <= 1 %%), lasted %.3f s%s\n",
                percent, wall, percent <= 1.0 ? "" : "  ** over the goal **");
    return percent <= 1.0 ? 0 : 1;
}
