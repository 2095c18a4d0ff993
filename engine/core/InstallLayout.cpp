/*
 * Finds the data folder relative to the running executable and falls back to build paths when
 * there is none. An empty path is the "not installed" signal passed from ProgramPath through both
 * InstalledDataDir overloads to the last two functions.
 */
#include "engine/core/InstallLayout.h"

#include <system_error>

// Both come from the build (engine/core/CMakeLists.txt); the fallbacks keep a bare compile working.
#ifndef LL_DEFAULT_ASSET_DIR
#define LL_DEFAULT_ASSET_DIR "assets"
#endif
#ifndef LL_DATA_FROM_BINDIR
#define LL_DATA_FROM_BINDIR "../share/letterlanes"
#endif

namespace ll {

namespace fs = std::filesystem;

fs::path ProgramPath() {
    std::error_code ec;
    fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self;
}

fs::path InstalledDataDir(const fs::path& program, std::string_view dataFromBinDir) {
    if (program.empty() || dataFromBinDir.empty()) return {};
    // Resolved on the text alone: /opt/bin/app with ../share/app gives /opt/share/app.
    const fs::path dir = (program.parent_path() / fs::path(dataFromBinDir)).lexically_normal();
    std::error_code ec;
    // With the error code, a missing or unreadable path yields false instead of throwing.
    return fs::is_directory(dir, ec) ? dir : fs::path();
}

fs::path InstalledDataDir() {
    // The program does not move while it runs.
    static const fs::path dir = InstalledDataDir(ProgramPath(), LL_DATA_FROM_BINDIR);
    return dir;
}

std::string InstalledOrBuilt(std::string_view subfolder, std::string_view built) {
    const fs::path data = InstalledDataDir();
    if (data.empty()) return std::string(built);
    // Only the file name of built survives: out/x/a.jar with subfolder java becomes
    // <data>/java/a.jar. Whether that file exists is not checked.
    return (data / fs::path(subfolder) / fs::path(built).filename()).lexically_normal().string();
}

std::string DefaultAssetDir() {
    const fs::path data = InstalledDataDir();
    return data.empty() ? std::string(LL_DEFAULT_ASSET_DIR) : data.string();
}

}  // namespace ll
