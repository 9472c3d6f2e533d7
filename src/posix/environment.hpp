// The process's environment as the terminal machines read it.
#pragma once

#include <cstdlib>

namespace dormak {

// An environment variable's value, or "" where it is not set.
inline const char* getenv_or_empty(const char* name) {
    const char* v = std::getenv(name);
    return v != nullptr ? v : "";
}

}  // namespace dormak
