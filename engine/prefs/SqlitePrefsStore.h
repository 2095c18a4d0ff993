#pragma once
// Preferences kept in an SQLite database file.
//
// Durability: every Set/Delete/DeleteAll is its own transaction, committed (WAL, synchronous=FULL)
// before the call returns, so a write that has returned survives a kill or power cut at any later
// moment. Reads come from an in-memory copy loaded at open.
//
// A file that cannot be opened as a preference database (corrupt, not a database, unreadable) is
// renamed to "<path>.corrupt-<unix time>" with one log line, and a fresh database starts with
// defaults. Where even that fails (for example a read-only folder) the store keeps working in
// memory, again with one log line.
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ll {

class SqlitePrefsStore final : public PrefsStore {
public:
    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path);
    ~SqlitePrefsStore() override;

    std::optional<PrefValue> Get(std::string_view key) const override;
    void Set(std::string_view key, const PrefValue& value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::map<std::string, PrefValue> All() const override;

    const std::string& path() const { return path_; }
    // False when the store fell back to memory only.
    bool persistent() const { return db_ != nullptr; }

    // $XDG_DATA_HOME/letterlanes/prefs.sqlite, or ~/.local/share/letterlanes/prefs.sqlite.
    static std::string DefaultPath();

private:
    explicit SqlitePrefsStore(std::string path) : path_(std::move(path)) {}
    bool OpenDatabase(std::string& error);
    void CloseDatabase();
    bool Exec(const char* sql, std::string& error);
    bool Run(sqlite3_stmt* stmt, std::string& error);
    void Fail(const char* what, const std::string& error);

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    mutable std::mutex mutex_;
    std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace ll
