/*
 * Chooses an environment variable and a home subfolder by kind, then composes the path from the
 * first of the two that is usable; no folder is created here.
 */
#include "engine/core/UserFolders.h"

#include <cstdlib>

namespace ll {

std::filesystem::path UserFolderPath(UserFolder kind) {
    const char* variable = "XDG_DATA_HOME";
    const char* underHome = ".local/share";
    switch (kind) {
        case UserFolder::Data: break;
        case UserFolder::Cache: variable = "XDG_CACHE_HOME", underHome = ".cache"; break;
        case UserFolder::State: variable = "XDG_STATE_HOME", underHome = ".local/state"; break;
    }
    std::filesystem::path base;
    // The test for a leading '/' turns down an empty value too.
    if (const char* xdg = std::getenv(variable); xdg && *xdg == '/') base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::filesystem::path(home) / underHome;
    else return {};
    return base / "letterlanes";
}

}  // namespace ll
