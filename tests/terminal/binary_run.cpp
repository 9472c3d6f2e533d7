/*
 * Spawns the game with its three standard streams redirected, blocks until it ends, and only then
 * reads the captured files back, so the text is complete.
 */
#include "terminal/binary_run.hpp"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "sim/scratch_dir.hpp"
#include "terminal/tmux_session.hpp"

extern char** environ;

namespace dormak::binary {

Outcome run_binary(const std::vector<std::string>& args, const char* stdout_path) {
    const sim::ScratchDir dir("binary-run");
    const std::string out_path = stdout_path ? stdout_path : (dir / "out").string();
    const std::string err_path = (dir / "err").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    // The pointers borrow from `args`, and the closing null marks the end: one argument "x" gives
    // {DORMAK_BINARY, "x", nullptr}.
    std::vector<char*> argv{const_cast<char*>(DORMAK_BINARY)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    Outcome o;
    pid_t pid = 0;
    // posix_spawn returns an error number, 0 for success; after a failure there is no child to
    // wait for and exit_code stays -1.
    if (posix_spawn(&pid, DORMAK_BINARY, &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        // WEXITSTATUS means something only after a normal exit, so death by a signal also leaves
        // -1.
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status)) o.exit_code = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    if (stdout_path == nullptr) o.out = tmux::read_file(out_path);
    o.err = tmux::read_file(err_path);
    return o;
}

}  // namespace dormak::binary
