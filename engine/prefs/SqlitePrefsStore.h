#pragma once
// Preferences kept in an SQLite database file.
//
// Durability: every Set/Delete/DeleteAll is its own transaction, committed (WAL, synchronous=FULL)
// before the call returns, so a write that has returned without a logged failure survives a kill or
// power cut at any later moment. Reads come from an in-memory copy loaded at open.
//
// Opening tells damage from trouble:
// - only a file that SQLite reports as corrupt or not a database is moved aside, to
//   "<path>.corrupt-<unix time>" (with "-2", "-3"... when that name is taken; an earlier copy is
//   never overwritten), and a fresh database starts with defaults;
// - a locked file (after waiting `busyTimeoutMs`), a full disk, an I/O error or a folder that cannot
//   be written leaves the file as it is: the store plays on in memory with what it could read from
//   it, and says in one log line that this session's progress cannot be saved.
// Several processes may open one store at once: opening (and any moving aside) is serialised
// through an advisory lock on "<path>.lock", so one process never moves aside a file that another
// has just created and is writing into.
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
    static constexpr int kBusyTimeoutMs = 5000;

    static std::unique_ptr<SqlitePrefsStore> Open(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs);
    ~SqlitePrefsStore() override;

    std::optional<PrefValue> Get(std::string_view key) const override;
    void Set(std::string_view key, const PrefValue& value) override;
    void Delete(std::string_view key) override;
    void DeleteAll() override;
    std::map<std::string, PrefValue> All() const override;

    const std::string& path() const { return path_; }
    // False when the store plays on in memory only.
    bool persistent() const { return db_ != nullptr; }
    // Writes (sets and deletes) that did not reach the file; each of them is lost at exit.
    int failedWrites() const;
    // The value of a durability setting in force on the open connection ("journal_mode",
    // "synchronous"); empty when in memory only.
    std::string Setting(const char* pragma) const;

    // $XDG_DATA_HOME/letterlanes/prefs.sqlite, or ~/.local/share/letterlanes/prefs.sqlite.
    static std::string DefaultPath();

private:
    enum class Outcome { Open, Corrupt, Unavailable };

    SqlitePrefsStore(std::string path, int busyTimeoutMs) : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) {}
    Outcome OpenDatabase(std::string& error);
    Outcome Failed(int rc, std::string& error);
    void ReadWithoutLocking();
    void CloseDatabase();
    bool Exec(const char* sql, std::string& error);
    bool Run(sqlite3_stmt* stmt, std::string& error);
    void WriteFailed(const char* what, const std::string& error);
    void WriteSaved() { failing_ = false; }

    std::string path_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    mutable std::mutex mutex_;
    std::map<std::string, PrefValue, std::less<>> values_;
    int failedWrites_ = 0;
    bool failing_ = false;  // the last write failed: further failures are not logged again
};

}  // namespace ll
