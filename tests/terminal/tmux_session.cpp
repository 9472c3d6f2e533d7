#include "terminal/tmux_session.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

#ifndef DORMAK_BINARY
#error "DORMAK_BINARY: the path of the built game"
#endif

namespace dormak::tmux {

namespace {

std::atomic<int> sessions{0};

// Ends a session's server and removes its scratch directory should the test's
// process die first: ctest ends a test past its time limit with SIGKILL,
// which no destructor outlives. The watcher is a shell outside this process's
// tree of children (its parent leaves at once) and in a session of its own, so
// whatever kills the test and its children spares it. It reads a pipe whose
// write end only this process holds (close-on-exec: no program the test
// starts keeps it open); at its end, when this process has died or the
// session has ended, it ends the server and removes the directory if the
// directory is still there, which after the destructor it is not. Gives the
// pipe's write end, -1 when there is no watcher.
int start_watcher(const std::string& socket, const std::string& dir) {
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return -1;
    const char* const script =
        "cat > /dev/null; [ -d \"$2\" ] || exit 0; "
        "tmux -L \"$1\" -f /dev/null kill-server; rm -rf \"$2\"";
    const pid_t child = fork();
    if (child == 0) {
        if (fork() != 0) _exit(0);
        setsid();
        dup2(ends[0], 0);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execl("/bin/sh", "sh", "-c", script, "sh", socket.c_str(), dir.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ends[0]);
    if (child < 0) {
        close(ends[1]);
        return -1;
    }
    waitpid(child, nullptr, 0);
    return ends[1];
}

}  // namespace

Session::Watcher::~Watcher() {
    if (fd >= 0) close(fd);
}

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    return out;
}

std::string shell_quote(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::vector<std::string> split_lines(const std::string& s) {
    std::vector<std::string> lines;
    std::istringstream in(s);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

std::string read_file(const std::string& path) {
    std::string s;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return s;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    std::fclose(f);
    return s;
}

std::optional<InCall> in_call(pid_t pid) {
    std::istringstream in(read_file("/proc/" + std::to_string(pid) + "/syscall"));
    std::string first;
    if (!(in >> first)) return std::nullopt;
    InCall c;
    if (first != "running") c.number = std::stol(first);
    in >> c.arg1 >> c.arg2;
    return c;
}

bool Session::available() {
    return !run("command -v tmux").empty();
}

Session::Session() {
    socket_ = "dormak-" + std::to_string(getpid()) + "-" + std::to_string(sessions++);
    watcher_.fd = start_watcher(socket_, dir_.path().string());
    config_ = scratch("tmux.conf");
    FILE* f = std::fopen(config_.c_str(), "w");
    if (f != nullptr) {
        std::fputs(
            "set -sg escape-time 0\nset -g status off\nset -g remain-on-exit on\n"
            "set -g history-limit 100000\n",
            f);
        std::fclose(f);
    }
}

// The scratch directory goes after the server, with the members, and then the
// watcher, which finds nothing left to do.
Session::~Session() {
    tmux("kill-server");
}

std::string Session::tmux(const std::string& args) {
    return run("LC_ALL=C.UTF-8 tmux -u -L " + socket_ + " -f " + shell_quote(config_) + " " + args +
               " 2>/dev/null");
}

std::string Session::env_prefix(const Options& o) const {
    std::string s = "env LC_ALL=" + shell_quote(o.locale);
    if (!o.term.empty()) s.append(" TERM=").append(shell_quote(o.term));
    for (const std::string& e : o.env) s.append(" ").append(shell_quote(e));
    return s;
}

void Session::new_session(const Options& o, const std::string& command) {
    std::string args = "new-session -d -s main -x " + std::to_string(o.cols) + " -y " +
                       std::to_string(o.rows) + " " + shell_quote(command);
    // In the same command queue, so nothing the pane writes is missed.
    if (!o.record.empty())
        args.append(" \\; pipe-pane -o -t main ")
            .append(shell_quote("cat >> " + shell_quote(o.record)));
    tmux(args);
}

std::string Session::game_script(const Options& o) const {
    // The process notes its id and becomes the game: the id is the game's.
    std::string inner = "echo $$ > " + shell_quote(scratch("pid")) + "; ulimit -c 0; ";
    if (!o.before.empty()) inner += o.before + "; ";
    inner += "exec " + env_prefix(o) + " " + shell_quote(DORMAK_BINARY);
    if (!o.args.empty()) inner.append(" ").append(o.args);
    if (!o.redirect.empty()) inner.append(" ").append(o.redirect);
    return inner;
}

std::string Session::game_command(const Options& o) const {
    return "sh -c " + shell_quote(game_script(o));
}

// The shell notes the game's exit code (and whether the terminal's modes are
// as before) and keeps the pane open until the test has looked at the
// terminal the game left behind (tmux hides the cursor when it marks a pane
// dead, and now and then misses a dead pane's exit status when it is asked
// about the pane at that moment); then it passes the code on. It waits a
// minute at most, in case the test never gets that far. Its trap only keeps
// Ctrl-C from ending the shell itself; the game gets the default handling.
void Session::start(const Options& o) {
    const std::string script =
        "m=$(stty -g); trap : INT; sh -c \"$0\"; s=$?; t=$s; "
        "[ \"$(stty -g)\" = \"$m\" ] || t=\"$s, terminal modes not restored\"; "
        "echo \"$t\" > \"$1\"; i=0; "
        "while [ ! -e \"$2\" ] && [ $i -lt 600 ]; do sleep 0.1; i=$((i+1)); done; exit $s";
    new_session(o, "exec env LC_ALL=C.UTF-8 sh -c " + shell_quote(script) + " " +
                       shell_quote(game_script(o)) + " " + shell_quote(scratch("status")) + " " +
                       shell_quote(scratch("release")));
}

void Session::start_shell(const Options& o) {
    new_session(
        o, "exec " + env_prefix(o) + " PS1='$ ' HISTFILE=/dev/null bash --norc --noprofile -i");
}

// perl (always there: Debian's perl-base is essential) starts the game and
// writes down its wait status. Like a shell waiting for a command, it ignores
// Ctrl-C and the quit key meanwhile, which go to the game; like a login shell
// it passes a hang-up of the terminal on to the game, and it outlives it, to
// tell how the game took it. It keeps the pane for a minute.
void Session::start_watched(const Options& o) {
    const std::string watcher =
        "my $out = shift; my $pid = fork; if ($pid == 0) { exec { $ARGV[0] } @ARGV; exit 127 } "
        "$SIG{INT} = $SIG{QUIT} = 'IGNORE'; $SIG{HUP} = sub { kill 'HUP', $pid }; "
        "while (waitpid($pid, 0) != $pid) {} my $w = $?; "
        "open(my $f, '>', $out); "
        "print $f (($w & 127) ? 'signal ' . ($w & 127) : 'exit ' . ($w >> 8)), \"\\n\"; "
        "close $f; sleep 60";
    new_session(o, "exec perl -e " + shell_quote(watcher) + " " + shell_quote(scratch("ended")) +
                       " sh -c " + shell_quote(game_script(o)));
}

std::string Session::how_it_ended(double seconds) {
    return wait_for_line(scratch("ended"), seconds);
}

void Session::send_keys(const std::string& keys) {
    tmux("send-keys -t main " + keys);
}

void Session::send_text(const std::string& text) {
    tmux("send-keys -t main -l " + shell_quote(text));
}

std::string Session::screen() {
    return tmux("capture-pane -p -N -t main");
}

std::string Session::history() {
    return tmux("capture-pane -p -J -S - -t main");
}

std::string Session::coloured_screen() {
    return tmux("capture-pane -p -e -N -t main");
}

std::string Session::state(const std::string& format) {
    // list-panes rather than display-message: polling the latter keeps
    // tmux 3.3 from ever filling in a dead pane's exit status.
    std::string s = tmux("list-panes -t main -F " + shell_quote(format));
    while (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

pid_t Session::game_pid() {
    return static_cast<pid_t>(std::atol(read_file(scratch("pid")).c_str()));
}

bool Session::wait_for(const std::function<bool()>& ok, double seconds) {
    const auto until = std::chrono::steady_clock::now() +
                       std::chrono::milliseconds(static_cast<int>(seconds * 1000));
    while (std::chrono::steady_clock::now() < until) {
        if (ok()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return ok();
}

bool Session::wait_for_text(const std::string& text, double seconds) {
    return wait_for([&] { return screen().find(text) != std::string::npos; }, seconds);
}

std::string Session::wait_for_exit(double seconds) {
    return wait_for_line(scratch("status"), seconds);
}

// A line a shell writes to a file, once it is there whole.
std::string Session::wait_for_line(const std::string& path, double seconds) {
    std::string s;
    const auto whole = [&] { return !s.empty() && s.back() == '\n'; };
    wait_for(
        [&] {
            s = read_file(path);
            return whole();
        },
        seconds);
    if (!whole()) return "";
    s.pop_back();
    return s;
}

std::string Session::release() {
    FILE* f = std::fopen(scratch("release").c_str(), "w");
    if (f != nullptr) std::fclose(f);
    if (!wait_for([&] { return dead(); })) return "";
    return state("#{pane_dead_status}");
}

Session::Ending Session::finish(double seconds) {
    Ending e;
    e.noted = wait_for_exit(seconds);
    if (e.noted.empty()) return e;
    // The game is gone and the shell is waiting, so what the game left
    // stays as it is, once tmux has read the last of its output.
    e.alternate_left = wait_for([&] { return !alternate_on(); }, 5);
    e.cursor_shown = wait_for([&] { return cursor_visible(); }, 5);
    e.status = release();
    return e;
}

Sgr sgr_at(const std::vector<std::string>& lines, std::size_t row, std::size_t column) {
    // tmux sends a code only where the colours change, so they carry over
    // from row to row: follow them from the top.
    Sgr now;
    for (std::size_t r = 0; r <= row && r < lines.size(); ++r) {
        const std::string& line = lines[r];
        std::size_t col = 0;
        for (std::size_t i = 0; i < line.size();) {
            if (line.compare(i, 2, "\x1b[") == 0) {
                const std::size_t end = line.find_first_not_of("0123456789;", i + 2);
                if (end == std::string::npos) break;
                if (line[end] == 'm') {
                    std::vector<std::string> p;
                    std::istringstream ps(line.substr(i + 2, end - i - 2));
                    for (std::string n; std::getline(ps, n, ';');) p.push_back(n);
                    if (p.empty()) p.push_back("0");
                    for (std::size_t k = 0; k < p.size(); ++k) {
                        const int v = std::atoi(p[k].c_str());
                        if (v == 0) {
                            now = {};
                        } else if (v == 1) {
                            now.bold = true;
                        } else if (v == 22) {
                            now.bold = false;
                        } else if (v == 38 || v == 48) {
                            const std::size_t n = k + 1 < p.size() && p[k + 1] == "2" ? 4 : 2;
                            std::string s = p[k];
                            for (std::size_t j = 1; j <= n && k + j < p.size(); ++j)
                                s += ";" + p[k + j];
                            (v == 38 ? now.fg : now.bg) = s;
                            k += n;
                        } else if (v == 39) {
                            now.fg.clear();
                        } else if (v == 49) {
                            now.bg.clear();
                        } else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) {
                            now.fg = p[k];
                        } else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) {
                            now.bg = p[k];
                        }
                    }
                }
                i = end + 1;
                continue;
            }
            if (r == row && col == column) return now;
            // One column per character (the game's characters are all narrow).
            ++i;
            while (i < line.size() && (static_cast<unsigned char>(line[i]) & 0xC0) == 0x80) ++i;
            ++col;
        }
    }
    // Past the end of its line: a blank tmux left out, in the terminal's own
    // colours.
    return {};
}

namespace {

// An SGR colour as a number: "3N" (or "4N") is N, "9N" (or "10N") N + 8,
// "38;5;N" (or "48;5;N") N; -1 for the terminal's own or a direct colour.
int colour_number(const std::string& sgr, int base) {
    if (sgr.empty()) return -1;
    const int v = std::atoi(sgr.c_str());
    if (v == base + 8) return sgr.compare(2, 3, ";5;") == 0 ? std::atoi(sgr.c_str() + 5) : -1;
    if (v >= base && v <= base + 7) return v - base;
    if (v >= base + 60 && v <= base + 67) return v - base - 60 + 8;
    return -1;
}

}  // namespace

Colours colours_at(const std::vector<std::string>& lines, std::size_t row, std::size_t column) {
    const Sgr s = sgr_at(lines, row, column);
    const int fg = colour_number(s.fg, 30);
    return {fg >= 0 && fg < 8 && s.bold ? fg + 8 : fg, colour_number(s.bg, 40)};
}

std::size_t column_of(const std::string& plain_line, const std::string& text) {
    const std::size_t at = plain_line.find(text);
    if (at == std::string::npos) return at;
    std::size_t col = 0;
    for (std::size_t i = 0; i < at; ++i)
        if ((static_cast<unsigned char>(plain_line[i]) & 0xC0) != 0x80) ++col;
    return col;
}

}  // namespace dormak::tmux
