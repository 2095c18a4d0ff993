#include "engine/prefs/SqlitePrefsStore.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "engine/core/Log.h"

namespace ll {

namespace fs = std::filesystem;

std::string SqlitePrefsStore::DefaultPath() {
    fs::path base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = fs::path(home) / ".local" / "share";
    else base = fs::temp_directory_path();
    return (base / "letterlanes" / "prefs.sqlite").string();
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path));
    std::error_code ec;
    if (const fs::path dir = fs::path(path).parent_path(); !dir.empty()) fs::create_directories(dir, ec);
    std::string error;
    if (store->OpenDatabase(error)) return store;
    store->CloseDatabase();
    store->values_.clear();
    // Move the broken file (and its journal) aside so that nothing in it is lost, then start afresh.
    const auto stamp = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string aside = path + ".corrupt-" + std::to_string(stamp);
    fs::rename(path, aside, ec);
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code ignored;
        if (fs::exists(path + suffix, ignored)) fs::rename(path + suffix, aside + suffix, ignored);
    }
    std::string retryError;
    if (!ec && store->OpenDatabase(retryError)) {
        Debug::LogWarning("preferences file " + path + " could not be read (" + error + "); moved to " + aside +
                          ", starting with defaults");
        return store;
    }
    store->CloseDatabase();
    store->values_.clear();
    Debug::LogWarning("preferences file " + path + " could not be read (" + error +
                      (ec ? "; moving it aside failed: " + ec.message() : "; " + retryError) +
                      "); keeping preferences in memory only");
    return store;
}

SqlitePrefsStore::~SqlitePrefsStore() { CloseDatabase(); }

void SqlitePrefsStore::CloseDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool SqlitePrefsStore::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

bool SqlitePrefsStore::OpenDatabase(std::string& error) {
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return false;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!Exec("PRAGMA journal_mode=WAL;", error) || !Exec("PRAGMA synchronous=FULL;", error) ||
        !Exec("CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);",
              error))
        return false;
    // quick_check reads every page: a damaged file is caught now, not halfway through a game.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check;", -1, &check, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    bool healthy = sqlite3_step(check) == SQLITE_ROW &&
                   std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) == "ok";
    if (!healthy) error = "integrity check failed";
    sqlite3_finalize(check);
    if (!healthy) return false;

    sqlite3_stmt* all = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT key, int_value, text_value FROM prefs;", -1, &all, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (sqlite3_column_type(all, 2) == SQLITE_TEXT)
            values_[key] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(all, 2)));
        else values_[key] = static_cast<int64_t>(sqlite3_column_int64(all, 1));
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    if (sqlite3_prepare_v2(db_, "INSERT INTO prefs (key, int_value, text_value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET int_value = ?2, text_value = ?3;",
                           -1, &upsert_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &erase_, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        return false;
    }
    return true;
}

bool SqlitePrefsStore::Run(sqlite3_stmt* stmt, std::string& error) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db_);
    return false;
}

void SqlitePrefsStore::Fail(const char* what, const std::string& error) {
    Debug::LogError(std::string("preferences: ") + what + " failed in " + path_ + ": " + error);
}

std::optional<PrefValue> SqlitePrefsStore::Get(std::string_view key) const {
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SqlitePrefsStore::Set(std::string_view key, const PrefValue& value) {
    std::lock_guard lock(mutex_);
    values_.insert_or_assign(std::string(key), value);
    if (!db_) return;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(upsert_, 2, *i);
        sqlite3_bind_null(upsert_, 3);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_null(upsert_, 2);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    std::string error;
    if (!Run(upsert_, error)) Fail("write", error);
}

void SqlitePrefsStore::Delete(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (!db_) return;
    sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::string error;
    if (!Run(erase_, error)) Fail("delete", error);
}

void SqlitePrefsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    std::string error;
    if (db_ && !Exec("DELETE FROM prefs;", error)) Fail("delete all", error);
}

std::map<std::string, PrefValue> SqlitePrefsStore::All() const {
    std::lock_guard lock(mutex_);
    return {values_.begin(), values_.end()};
}

}  // namespace ll
