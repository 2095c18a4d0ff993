#pragma once
// The game's files that outlast the page: a folder on Emscripten's IndexedDB-backed file system
// (IDBFS), where the preference database (and with it the word lists) lives. IDBFS keeps its
// files in memory and copies them to IndexedDB when asked, so the folder is loaded before the
// game starts, and copied out after each frame in which the database's files changed (every write
// the store commits) and when the page is hidden or closed.
#include <functional>
#include <string>

namespace letterlanes::web {

class Storage {
public:
    static constexpr const char* kFolder = "/persistent";

    // Mounts the folder and loads what IndexedDB holds, then calls `ready` (on the main thread).
    // Storage the browser refuses (private mode, no quota) leaves the folder in memory: `ready`
    // still runs, and kept() is false.
    static void Open(std::function<void()> ready);
    static bool kept();

    // Copies the folder out when the files under `path` (the database, its journal) differ from the
    // last copy; called once a frame. A copy still running is followed by one more when it ends.
    static void SyncIfChanged(const std::string& path);
    // Copies the folder out now (the page is being hidden).
    static void Sync();
    // Copies finished since the page opened, and whether a change has yet to reach IndexedDB.
    static int syncs();
    static bool pending();
};

}  // namespace letterlanes::web
