/*
 * Finds the user's documents folder, builds a file name from the child's name and the day, and has
 * ExportRecordCsv write the CSV there. An empty path from the folder search means that no home was
 * found, and ExportRecordTo turns it into an error. OfferDownload reads the file back from disk,
 * so it belongs after a successful export.
 */
#include "children/RecordExport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "children/Days.h"
#include "children/LearningRecord.h"

namespace letterlanes::children {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// XDG_DOCUMENTS_DIR="$HOME/Documents" in user-dirs.dirs: only "$HOME/..." or an absolute path.
fs::path FromUserDirs(const fs::path& home) {
    const std::string config = Env("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored in favour of ~/.config.
    const fs::path file = (!config.empty() && config[0] == '/' ? fs::path(config) : home / ".config") / "user-dirs.dirs";
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        // The key itself ends in a quote, so a line holding just the key would pass the last test;
        // the size test rejects it before the length below can wrap round.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        const std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // "$HOME/Papers" gives home / "Papers". The slash is dropped too, because joining an
        // absolute path would replace home.
        if (value.rfind("$HOME/", 0) == 0) return home / value.substr(6);
        if (!value.empty() && value[0] == '/') return value;
    }
    return {};
}

}  // namespace

fs::path DocumentsFolder() {
    const std::string documents = Env("XDG_DOCUMENTS_DIR");
    if (!documents.empty() && documents[0] == '/') return documents;
    const std::string home = Env("HOME");
    if (home.empty() || home[0] != '/') return {};
    if (fs::path named = FromUserDirs(home); !named.empty()) return named;
    return fs::path(home) / "Documents";
}

std::string RecordFileName(const std::string& childName, int64_t day) {
    std::string safe;
    for (unsigned char c : childName) {
        // Bytes from 0x80 up are kept so that UTF-8 names stay whole; "A/b.c" becomes "A_b_c".
        const bool plain = c >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == ' ' || c == '-' || c == '_';
        safe += plain ? static_cast<char>(c) : '_';
    }
    return "letterlanes-record-" + safe + "-" + DayText(day) + ".csv";
}

bool ExportRecordTo(const fs::path& folder, const std::string& databasePath, int child, const std::string& childName,
                    int64_t nowMs, fs::path& written, std::string& error) {
    if (folder.empty()) {
        error = "there is no documents folder (HOME is not set)";
        return false;
    }
    std::error_code ec;
    // A folder that already exists is no error here.
    fs::create_directories(folder, ec);
    if (ec) {
        error = "cannot make " + folder.string() + ": " + ec.message();
        return false;
    }
    // Set before the write, so it names a finished file only when the call returns true.
    written = folder / RecordFileName(childName, LocalDay(nowMs));
    return ExportRecordCsv(databasePath, child, childName, written.string(), error);
}

bool OfferDownload(const fs::path& file) {
#ifdef __EMSCRIPTEN__
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return false;
    // slice() copies out of the shared memory: a Blob cannot hold a view of it.
    return EM_ASM_INT(
               {
                   if (!Module.llDownload) return 0;
                   Module.llDownload(UTF8ToString($0), HEAPU8.slice($1, $1 + $2));
                   return 1;
               },
               file.filename().string().c_str(), bytes.data(), static_cast<int>(bytes.size())) == 1;
#else
    (void)file;
    return false;
#endif
}

}  // namespace letterlanes::children
