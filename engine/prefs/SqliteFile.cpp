#include "engine/prefs/SqliteFile.h"

#include <filesystem>

#include "engine/core/Log.h"

namespace ll::sqlite {

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message can be null, as when memory runs out; it is copied before it is freed.
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

std::string Text(sqlite3_stmt* row, int column) {
    // Checked first: sqlite3_column_text would turn a number into text and return null for NULL.
    if (sqlite3_column_type(row, column) != SQLITE_TEXT) return {};
    return {reinterpret_cast<const char*>(sqlite3_column_text(row, column)),
            static_cast<size_t>(sqlite3_column_bytes(row, column))};
}

bool OpenDurable(const std::string& path, int busyTimeoutMs, const char* schema, sqlite3*& db, std::string& error) {
    bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK;
    if (!ok) error = db ? sqlite3_errmsg(db) : "cannot open";
    if (ok) {
        sqlite3_busy_timeout(db, busyTimeoutMs);
        ok = Exec(db, "PRAGMA journal_mode=WAL;", error) && Exec(db, "PRAGMA synchronous=FULL;", error) &&
             Exec(db, schema, error);
    }
    if (!ok) {
        // A failed open usually still leaves a handle to close.
        sqlite3_close(db);
        db = nullptr;
    }
    return ok;
}

bool OpenStoreFile(const std::string& path, int busyTimeoutMs, const char* schema, sqlite3*& db, std::string_view area,
                   std::string_view otherwise) {
    std::error_code ec;
    // A bare file name has no parent; a folder that cannot be made shows up as a failed open.
    if (const auto dir = std::filesystem::path(path).parent_path(); !dir.empty())
        std::filesystem::create_directories(dir, ec);
    std::string error;
    if (OpenDurable(path, busyTimeoutMs, schema, db, error)) return true;
    Debug::LogWarning(std::string(area) + ": " + path + " cannot be used (" + error + "); " + std::string(otherwise));
    return false;
}

}  // namespace ll::sqlite
