/*
 * Tracks whether the browser-backed folder was loaded, and copies it to IndexedDB in the
 * background, one copy at a time. Storage::Open mounts and loads it, ending in
 * ll_web_storage_loaded, which sets storageKept and runs the caller's callback. From then on
 * SyncIfChanged copies when the file fingerprint differs and Sync copies unconditionally; both go
 * through StartSync, whose copy reports back to ll_web_storage_synced. The file-level variables
 * are the state these calls share with the JavaScript callbacks.
 */
#include "engine/web/Storage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <utility>

#include "engine/core/Log.h"

namespace letterlanes::web {

namespace {

std::function<void()> onReady;
bool storageKept = false;
bool syncing = false;
bool syncAgain = false;
int syncsDone = 0;
std::string lastSeen;
std::string watched;  // the database path SyncIfChanged is given

// Size and modification time of a file and its journals, as one string to compare.
std::string Fingerprint(const std::string& path) {
    // A missing file adds "-;", so a journal that appears or vanishes changes the result; a
    // 4096-byte database without journals gives "4096:<sec>.<nsec>;-;-;".
    std::string out;
    for (const char* suffix : {"", "-wal", "-journal"}) {
        struct stat st {};
        if (::stat((path + suffix).c_str(), &st) == 0)
            out += std::to_string(st.st_size) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                   std::to_string(st.st_mtim.tv_nsec) + ";";
        else out += "-;";
    }
    return out;
}

void StartSync() {
    // Before the load has finished, a copy would push the still empty folder over what IndexedDB
    // holds.
    if (!storageKept) return;
    if (syncing) {
        // However many requests arrive during a copy, they collapse into one more copy.
        syncAgain = true;
        return;
    }
    syncing = true;
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(err) {
            if (err) console.warn("storage: copying to IndexedDB failed: " + err);
            Module._ll_web_storage_synced(err ? 0 : 1);
        });
    });
    // clang-format on
}

}  // namespace

void Storage::Open(std::function<void()> ready) {
    onReady = std::move(ready);
    // clang-format off
    EM_ASM({
        var folder = UTF8ToString($0);
        try {
            FS.mkdirTree(folder);
            FS.mount(IDBFS, {}, folder);
        } catch (e) {
            console.warn("storage: cannot mount " + folder + ": " + e);
            Module._ll_web_storage_loaded(0);
            return;
        }
        FS.syncfs(true, function(err) { Module._ll_web_storage_loaded(err ? 0 : 1); });
    }, kFolder);
    // clang-format on
}

bool Storage::kept() { return storageKept; }
int Storage::syncs() { return syncsDone; }

// lastSeen is set when a copy is requested, not when it ends, so a copy under way or queued has to
// be tested separately.
bool Storage::pending() { return storageKept && (syncing || syncAgain || Fingerprint(watched) != lastSeen); }

void Storage::SyncIfChanged(const std::string& path) {
    watched = path;
    std::string now = Fingerprint(path);
    if (now == lastSeen) return;
    lastSeen = std::move(now);
    StartSync();
}

void Storage::Sync() { StartSync(); }

}  // namespace letterlanes::web

using letterlanes::web::onReady;
using letterlanes::web::storageKept;

extern "C" {

EMSCRIPTEN_KEEPALIVE void ll_web_storage_loaded(int ok) {
    storageKept = ok != 0;
    if (!storageKept)
        ll::Debug::LogWarning("storage: the browser keeps no files for this page; progress will not be kept");
    if (auto ready = std::move(onReady)) ready();
}

EMSCRIPTEN_KEEPALIVE void ll_web_storage_synced(int ok) {
    using namespace letterlanes::web;
    // Cleared before StartSync below, which would otherwise only queue the request again.
    syncing = false;
    if (ok) ++syncsDone;
    if (syncAgain) {
        syncAgain = false;
        StartSync();
    }
}

EMSCRIPTEN_KEEPALIVE void ll_web_storage_sync() { letterlanes::web::Storage::Sync(); }

EMSCRIPTEN_KEEPALIVE int ll_web_storage_syncs() { return letterlanes::web::Storage::syncs(); }

EMSCRIPTEN_KEEPALIVE int ll_web_storage_pending() { return letterlanes::web::Storage::pending() ? 1 : 0; }

EMSCRIPTEN_KEEPALIVE int ll_web_storage_kept() { return letterlanes::web::Storage::kept() ? 1 : 0; }
}
