#pragma once
// Preferences kept in an SQLite database file.
//
// Durability: every Set/Delete/DeleteAll is its own transaction, committed (WAL, synchronous=FULL)
// before the call returns, so a write that has returned without a logged failure survives a kill or
// power cut at any later moment. Reads come from an in-memory copy loaded at open.
//
// A write that fails (the file locked by another program past kWriteWaitMs, a full disk) is not
// lost: it and every later write are kept in memory and written by a background thread, which
// tries again every kRetryIntervalMs without ever holding up the caller, and once more when the
// store closes. The first failure is logged once; direct writes resume when the backlog is written.
//
// Opening tells damage from trouble:
// - a file that SQLite reports as corrupt, malformed or not a database, on the integrity check or
//   on any read, is moved aside, to "<path>.corrupt-<unix time>" (with "-2", "-3"... when that name
//   is taken; an earlier copy is never overwritten) together with its write-ahead log; what could
//   still be read from it (preferences and the rows of its other tables) is written into a fresh
//   database;
// - a prefs table without its primary key (which no write can use) is rewritten with the rows read;
// - a locked file (after waiting `busyTimeoutMs`, once), a full disk, an I/O error or a folder that
//   cannot be written leaves the file as it is: the store plays on in memory with what it could read
//   from it, and says in one log line that this session's progress cannot be saved.
// Several processes may open one store at once: opening (and any moving aside) is serialised
// through an advisory lock on "<path>.lock", so one process never moves aside a file that another
// has just created and is writing into.
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Prefs.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ll {

class SqlitePrefsStore final : public PrefsStore {
public:
    static constexpr int kBusyTimeoutMs = 5000;  // waited once, at open
    static constexpr int kWriteWaitMs = 1000;    // what a write waits for another writer
    static constexpr int kRetryIntervalMs = 1000;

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
    // Writes (sets and deletes) that had not reached the file when their call returned.
    int failedWrites() const;
    // Of those, the ones still waiting in memory for the background writer; lost at exit only if
    // the file cannot be written then either.
    int pendingWrites() const;
    // The value of a durability setting in force on the open connection ("journal_mode",
    // "synchronous"); empty when in memory only.
    std::string Setting(const char* pragma) const;

    // $XDG_DATA_HOME/letterlanes/prefs.sqlite, or ~/.local/share/letterlanes/prefs.sqlite (UserFolder::Data).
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
    int PrepareStatements();
    bool RepairTable(std::string& error);
    bool RewriteAll(std::string& error);
    bool Upsert(std::string_view key, const PrefValue& value, std::string& error);
    bool Erase(std::string_view key, std::string& error);
    // A write that could not be made now goes to the backlog; `change` is the value, or none for a
    // delete.
    void Defer(std::string_view key, std::optional<PrefValue> change, const char* what, const std::string& error);
    void StartRetrying(const char* what, const std::string& error);
    void RetryLoop();
    bool WriteBacklog(const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes, bool clearFirst,
                      std::string& error);

    std::string path_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    mutable std::mutex mutex_;
    std::map<std::string, PrefValue, std::less<>> values_;
    int failedWrites_ = 0;
    bool logged_ = false;  // a failed write has been logged: this session says so once

    // The backlog. While `retrying_`, only the background thread uses `db_`.
    std::map<std::string, std::optional<PrefValue>, std::less<>> backlog_;
    bool backlogClears_ = false;  // a DeleteAll comes before the backlog's changes
    int inFlight_ = 0;            // changes the background thread is writing now
    bool retrying_ = false;
    bool stopping_ = false;
    std::condition_variable wake_;
    std::thread retry_;
};

}  // namespace ll
