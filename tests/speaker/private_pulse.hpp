// A sound card for machines without one: a private PulseAudio server on a
// null sink, paced by the server's clock like a card, with ALSA's `default`
// device pointed at it (through a file named in ALSA_CONFIG_PATH) and what it
// plays recorded from the sink's monitor by parec (and, if asked, what the
// game hands to ALSA kept by ALSA's file plugin). Everything lives in one
// folder; the server and the recorder are this process's children, started
// with a timeout and killed when their owners go. No helper process is
// started: D-Bus is kept out of the server's environment.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

namespace dormak::private_pulse {

using std::chrono::steady_clock;

// Starts argv in a child with its standard output and error on files (an
// empty path: /dev/null), in a session of its own, with this environment and
// `env` over it. -1 when it cannot. Everything is made ready before the
// fork: the child of a process with threads may not allocate.
inline pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
                   const std::string& out, const std::string& err) {
    // No X11 nor session bus: nothing autolaunches a D-Bus daemon.
    const auto replaced = [&](const std::string& e) {
        const std::string key = e.substr(0, e.find('=') + 1);
        if (key == "DISPLAY=" || key == "DBUS_SESSION_BUS_ADDRESS=") return true;
        for (const std::string& mine : env)
            if (mine.compare(0, key.size(), key) == 0) return true;
        return false;
    };
    std::vector<std::string> all = env;
    for (char** e = environ; *e != nullptr; ++e)
        if (!replaced(*e)) all.push_back(*e);
    std::vector<char*> envp, args;
    for (std::string& e : all) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> argv_copy = argv;
    for (std::string& a : argv_copy) args.push_back(a.data());
    args.push_back(nullptr);
    const char* out_path = out.empty() ? "/dev/null" : out.c_str();
    const char* err_path = err.empty() ? "/dev/null" : err.c_str();

    const pid_t pid = fork();
    if (pid != 0) return pid;
    setsid();
    // Gone with the test, however it ends.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    const int o = open(out_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e2 = open(err_path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e2, 2);
    execvpe(args[0], args.data(), envp.data());
    _exit(127);
}

// Ends a child: SIGTERM, a second to go, then SIGKILL.
inline void end_child(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGCONT);
    kill(pid, SIGTERM);
    const auto give_up = steady_clock::now() + std::chrono::seconds(1);
    while (waitpid(pid, nullptr, WNOHANG) == 0) {
        if (steady_clock::now() > give_up) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

inline bool accepts(const std::string& socket_path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, socket_path.c_str(), sizeof a.sun_path - 1);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return ok;
}

inline long file_size(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Signed 16-bit little-endian samples from a file.
inline std::vector<std::int16_t> read_samples(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::int16_t> v(bytes.size() / 2);
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                         static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8);
    return v;
}

// The server, up for as long as this lives.
class Server {
  public:
    // dir: an existing folder of the caller's. Waits up to 10 s for the
    // server's socket to take connections. With `tee`, ALSA's file plugin
    // also writes what the game hands to the device into a file, one for each
    // time the device is opened (tee_files).
    explicit Server(std::string dir, bool tee = false) : dir_(std::move(dir)) {
        mkdir((dir_ + "/home").c_str(), 0700);
        mkdir((dir_ + "/run").c_str(), 0700);
        const std::string sock = socket_path();
        pid_ = spawn({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                      "--use-pid-file=no", "-L", "module-null-sink sink_name=spk rate=48000", "-L",
                      "module-native-protocol-unix socket=" + sock + " auth-anonymous=1"},
                     client_env(), "", dir_ + "/pulseaudio.log");
        const auto give_up = steady_clock::now() + std::chrono::seconds(10);
        while (pid_ > 0 && !accepts(sock)) {
            if (steady_clock::now() > give_up || waitpid(pid_, nullptr, WNOHANG) != 0) {
                end_child(pid_);
                pid_ = -1;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        const std::string pulse = "{ type pulse server \"unix:" + sock + "\" }";
        std::ofstream config(alsa_config());
        if (tee) {
            config << "pcm.!default { type file slave.pcm " << pulse << " file \"" << tee_base()
                   << "\" format \"raw\" truncate false }\n";
        } else {
            config << "pcm.!default " << pulse << "\n";
        }
        config << "ctl.!default " << pulse << "\n";
    }
    ~Server() { end_child(pid_); }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    bool up() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    std::string socket_path() const { return dir_ + "/pa.sock"; }
    std::string alsa_config() const { return dir_ + "/asound.conf"; }
    // The file plugin's files, in the order they were written: it keeps the
    // first name for the first opening and numbers the later ones.
    std::vector<std::string> tee_files() const {
        std::vector<std::string> files;
        if (file_size(tee_base()) >= 0) files.push_back(tee_base());
        for (int i = 1;; ++i) {
            char name[16];
            std::snprintf(name, sizeof name, ".%04d", i);
            if (file_size(tee_base() + name) < 0) return files;
            files.push_back(tee_base() + name);
        }
    }
    // The environment of a client of this server (ALSA's or PulseAudio's).
    std::vector<std::string> client_env() const {
        return {"PULSE_SERVER=unix:" + socket_path(), "HOME=" + dir_ + "/home",
                "XDG_CONFIG_HOME=" + dir_ + "/home", "XDG_RUNTIME_DIR=" + dir_ + "/run",
                "ALSA_CONFIG_PATH=" + alsa_config()};
    }
    // This process becomes such a client.
    void route_here() const {
        for (const std::string& e : client_env()) putenv(strdup(e.c_str()));
    }
    // A server that quits, one that hangs, and one that goes on.
    void quit() {
        end_child(pid_);
        pid_ = -1;
    }
    void freeze() const { kill(pid_, SIGSTOP); }
    void thaw() const { kill(pid_, SIGCONT); }

  private:
    std::string tee_base() const { return dir_ + "/alsa-file.raw"; }
    std::string dir_;
    pid_t pid_ = -1;
};

// parec on the sink's monitor: 48 kHz, mono, signed 16-bit little-endian.
class Recorder {
  public:
    Recorder(const Server& server, std::string path) : path_(std::move(path)) {
        pid_ = spawn({"parec", "-d", "spk.monitor", "--rate=48000", "--channels=1",
                      "--format=s16le", "--latency-msec=10"},
                     server.client_env(), path_, "");
    }
    ~Recorder() { end_child(pid_); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Waits up to 10 s for the first samples to arrive.
    bool recording() const {
        const auto give_up = steady_clock::now() + std::chrono::seconds(10);
        while (file_size(path_) <= 0) {
            if (pid_ <= 0 || steady_clock::now() > give_up) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return true;
    }
    std::vector<std::int16_t> samples() const { return read_samples(path_); }

  private:
    std::string path_;
    pid_t pid_ = -1;
};

}  // namespace dormak::private_pulse
