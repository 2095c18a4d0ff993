/*
 * Turns SQLite rows into review words, binds text, logs skipped rows and wraps a read-only
 * connection whose failures come back as strings. A reader checks ok before using db, then gives a
 * failed prepare to Missing and its last step result to Done.
 */
#include "children/RecordSql.h"

#include "engine/core/Log.h"
#include "engine/prefs/SqliteFile.h"

namespace letterlanes::children {

ReviewWord ReviewRow(sqlite3_stmt* row) {
    ReviewWord w;
    w.word = ll::sqlite::Text(row, 0);
    w.box = sqlite3_column_int(row, 1);
    w.dueDay = sqlite3_column_int64(row, 2);
    w.lastDay = sqlite3_column_int64(row, 3);
    w.pinned = sqlite3_column_int(row, 4) != 0;
    return w;
}

void BindText(sqlite3_stmt* st, int index, const std::string& s) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string may die before the statement
    // runs.
    sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

void SkipDamaged(const std::string& path, const char* table, int child, int64_t timeMs) {
    ll::Debug::LogWarning("learning record: " + path + ": skipped a damaged row of " + table + " (child " +
                          std::to_string(child) + (timeMs ? ", time " + std::to_string(timeMs) : std::string()) + ")");
}

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle, which carries the message and has to be
        // closed; it is null when SQLite had no memory for one.
        error_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 1000);
}

bool ReadOnlyFile::ok(std::string& error) const {
    if (db_) return true;
    error = error_;
    return false;
}

bool ReadOnlyFile::Missing(std::string& error) const {
    // The message belongs to the latest call on this connection, so ask before making another.
    const std::string message = sqlite3_errmsg(db_);
    if (message.find("no such table") != std::string::npos) return true;
    error = message;
    return false;
}

bool ReadOnlyFile::Done(int rc, std::string& error) const {
    if (rc == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db_);
    return false;
}

}  // namespace letterlanes::children
