// A directory of a test's own for the files it writes, made fresh under the
// system's temporary directory and removed with everything in it at the end,
// so that tests running at the same time never share a scratch file.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace dormak::sim {

class ScratchDir {
  public:
    explicit ScratchDir(const std::string& purpose) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / ("dormak-" + purpose + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make " + pattern);
        path_ = pattern;
    }
    ~ScratchDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

}  // namespace dormak::sim
