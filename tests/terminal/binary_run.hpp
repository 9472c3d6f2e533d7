// The built game run without a terminal: standard input from /dev/null, its
// output and errors caught in files of a scratch folder of its own.
#pragma once

#include <string>
#include <vector>

namespace dormak::binary {

struct Outcome {
    int exit_code = -1;  // -1 when it did not exit normally
    std::string out;
    std::string err;
};

// Runs the game with `args`. With `stdout_path`, standard output goes there
// instead (and `out` stays empty).
Outcome run_binary(const std::vector<std::string>& args, const char* stdout_path = nullptr);

}  // namespace dormak::binary
