#pragma once
// Where the program's read-only files lie (its assets, the Java jars). An installed program finds
// them relative to its own location, <prefix>/bin/letterlanes -> <prefix>/share/letterlanes (the
// relative path is the build's, from its install directories), so a moved or unpacked installation
// keeps working wherever its prefix is. A program run from its build tree has no such folder beside
// it and uses the paths the build gave (the source tree's assets, the build's jars).
#include <filesystem>
#include <string>
#include <string_view>

namespace ll {

// The running program's own file (/proc/self/exe, links resolved); empty where the platform
// cannot tell.
std::filesystem::path ProgramPath();

// The installed data folder for a program at `program`: `dataFromBinDir` taken from the program's
// folder, when that is a folder. Empty otherwise.
std::filesystem::path InstalledDataDir(const std::filesystem::path& program, std::string_view dataFromBinDir);

// The running program's installed data folder (the build's relative path); empty in a build tree.
std::filesystem::path InstalledDataDir();

// The file named like `built` in the installed data folder's `subfolder`, when the program is
// installed; else `built`, the build's own path.
std::string InstalledOrBuilt(std::string_view subfolder, std::string_view built);

// The asset folder used when none is given: the installed data folder, else the build's.
std::string DefaultAssetDir();

}  // namespace ll
