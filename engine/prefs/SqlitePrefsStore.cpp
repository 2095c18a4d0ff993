#include "engine/prefs/SqlitePrefsStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/UserFolders.h"

namespace ll {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, int_value INTEGER, text_value TEXT);";

// An exclusive advisory lock on a side file, held while a store is opened, so that two processes
// never decide about one file at the same time. Released when the object goes.
class OpenLock {
public:
    // Gives up quietly on failure, so the caller has to ask held(). The first attempt comes before
    // the clock is looked at, so a timeout of 0 still tries once.
    OpenLock(const std::string& path, int timeoutMs) {
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) return;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        // flock has no timeout of its own; a non-blocking attempt every 5 ms gives it one. Another
        // holder (EWOULDBLOCK) or a signal (EINTR) is worth a retry, any other error ends the
        // wait.
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        held_ = true;
    }
    ~OpenLock() {
        // Closing the descriptor gives up the flock as well, so no explicit unlock is needed. The
        // side file stays on disk for the next opener.
        if (fd_ >= 0) ::close(fd_);
    }
    // A copy would close the same descriptor a second time and could drop the lock while the other
    // object still counts on it.
    OpenLock(const OpenLock&) = delete;
    OpenLock& operator=(const OpenLock&) = delete;
    bool held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// Renames without replacing: fails with EEXIST when `to` is taken.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // A file system without RENAME_NOREPLACE: a hard link refuses an existing name as well.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    if (errno == EEXIST) return EEXIST;
    // Nor hard links (the browser's file systems, where this process is the only writer): a name
    // that is not taken is renamed to.
    struct stat taken {};
    if (::stat(to.c_str(), &taken) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Moves `path` (and its write-ahead log) to a name no earlier copy has. Returns the new name, or
// empty with `why` set.
std::string MoveAside(const std::string& path, std::string& why) {
    const auto stamp =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string base = path + ".corrupt-" + std::to_string(stamp);
    // A taken name moves on to the next number, while any other error would meet each name alike
    // and ends the search. The first try has no number, so the second one ends in "-2".
    for (int n = 1; n < 10000; ++n) {
        const std::string aside = n == 1 ? base : base + "-" + std::to_string(n);
        const int err = RenameNoReplace(path, aside);
        if (err == EEXIST) continue;
        if (err != 0) {
            why = std::strerror(err);
            return {};
        }
        // SQLite finds a log by adding "-wal" to the database's name, so the log has to follow
        // under the matching name; left behind, it would lie beside the fresh database. The result
        // is ignored because there may be no log.
        RenameNoReplace(path + "-wal", aside + "-wal");
        ::unlink((path + "-shm").c_str());  // the shared-memory index is rebuilt from the log
        return aside;
    }
    why = "every name for the copy is taken";
    return {};
}

// Reads every row of the prefs table into `out`. Rows without a key or a value are counted in
// `skipped`. Returns SQLITE_OK when everything was read.
int ReadRows(sqlite3* db, std::map<std::string, PrefValue, std::less<>>& out, int& skipped) {
    sqlite3_stmt* exists = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs';", -1, &exists,
                                nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(exists);
    sqlite3_finalize(exists);
    // No row means there is no prefs table yet: that is a success with nothing to add, not an
    // error.
    if (rc == SQLITE_DONE) return SQLITE_OK;  // a new database
    if (rc != SQLITE_ROW) return rc;

    sqlite3_stmt* all = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, int_value, text_value FROM prefs;", -1, &all, nullptr);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all, 0));
        if (!key) {
            ++skipped;
            continue;
        }
        // The length comes from SQLite rather than from a terminator, so a key with a zero byte
        // inside stays whole. The byte count is asked for after the text, once the value is in its
        // text form.
        std::string name(key, static_cast<size_t>(sqlite3_column_bytes(all, 0)));
        // Text wins if a row has both values. Set fills one column and nulls the other, so its own
        // rows match exactly one branch.
        if (sqlite3_column_type(all, 2) == SQLITE_TEXT) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(all, 2));
            out.insert_or_assign(std::move(name), std::string(text, static_cast<size_t>(sqlite3_column_bytes(all, 2))));
        } else if (sqlite3_column_type(all, 1) == SQLITE_INTEGER) {
            out.insert_or_assign(std::move(name), static_cast<int64_t>(sqlite3_column_int64(all, 1)));
        } else {
            ++skipped;
        }
    }
    sqlite3_finalize(all);
    // The loop also ends on an error. Rows read up to then stay in `out`, which Open relies on or
    // clears, depending on the outcome.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// "file:" URI of a path, with the characters a URI reserves escaped.
std::string FileUri(const std::string& path) {
    // For example "/a b?c" becomes "file:/a%20b%3Fc". An unescaped "?" would end the path and
    // start the URI's parameters.
    std::string uri = "file:";
    for (const unsigned char c : fs::absolute(path).string()) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            uri += static_cast<char>(c);
        } else {
            // Room for the percent sign, two hex digits and the terminator.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri;
}

std::string QuotedName(const std::string& name) {
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

// Copies the rows that can still be read from every table of the damaged file `from` other than
// prefs (the word lists share the file) into the fresh database `to`. Only CREATE TABLE
// statements of the damaged file's schema are run. Returns the number of rows copied.
int CopyOtherTables(const std::string& from, sqlite3* to) {
    sqlite3* src = nullptr;
    int copied = 0;
    if (sqlite3_open_v2(from.c_str(), &src, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(src);
        return 0;
    }
    std::vector<std::pair<std::string, std::string>> tables;
    sqlite3_stmt* list = nullptr;
    if (sqlite3_prepare_v2(src,
                           "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND name <> 'prefs' AND "
                           "name NOT LIKE 'sqlite_%' AND sql IS NOT NULL;",
                           -1, &list, nullptr) == SQLITE_OK)
        while (sqlite3_step(list) == SQLITE_ROW)
            tables.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(list, 0)),
                                reinterpret_cast<const char*>(sqlite3_column_text(list, 1)));
    sqlite3_finalize(list);
    for (const auto& [name, sql] : tables) {
        if (sql.rfind("CREATE TABLE ", 0) != 0) continue;
        sqlite3_stmt* create = nullptr;
        const char* tail = nullptr;
        const bool made = sqlite3_prepare_v2(to, sql.c_str(), -1, &create, &tail) == SQLITE_OK && create &&
                          std::strspn(tail, " \t\r\n;") == std::strlen(tail) && sqlite3_step(create) == SQLITE_DONE;
        sqlite3_finalize(create);
        if (!made) continue;
        sqlite3_stmt* rows = nullptr;
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(src, ("SELECT * FROM " + QuotedName(name) + ";").c_str(), -1, &rows, nullptr) ==
            SQLITE_OK) {
            const int columns = sqlite3_column_count(rows);
            std::string sqlInsert = "INSERT INTO " + QuotedName(name) + " VALUES (";
            for (int c = 0; c < columns; ++c) sqlInsert += c ? ", ?" : "?";
            sqlInsert += ");";
            sqlite3_exec(to, "BEGIN;", nullptr, nullptr, nullptr);
            if (sqlite3_prepare_v2(to, sqlInsert.c_str(), -1, &insert, nullptr) == SQLITE_OK)
                while (sqlite3_step(rows) == SQLITE_ROW) {  // stops at the first page it cannot read
                    for (int c = 0; c < columns; ++c) sqlite3_bind_value(insert, c + 1, sqlite3_column_value(rows, c));
                    copied += sqlite3_step(insert) == SQLITE_DONE;
                    sqlite3_reset(insert);
                }
            sqlite3_exec(to, "COMMIT;", nullptr, nullptr, nullptr);
        }
        sqlite3_finalize(rows);
        sqlite3_finalize(insert);
    }
    sqlite3_close(src);
    ::unlink((from + "-shm").c_str());  // made by the read above; the copy needs none
    return copied;
}

}  // namespace

std::string SqlitePrefsStore::DefaultPath() {
    fs::path folder = UserFolderPath(UserFolder::Data);
    if (folder.empty()) folder = fs::temp_directory_path() / "letterlanes";
    return (folder / "prefs.sqlite").string();
}

std::unique_ptr<SqlitePrefsStore> SqlitePrefsStore::Open(const std::string& path, int busyTimeoutMs) {
    std::unique_ptr<SqlitePrefsStore> store(new SqlitePrefsStore(path, busyTimeoutMs));
    std::error_code ec;
    if (const fs::path dir = fs::path(path).parent_path(); !dir.empty()) fs::create_directories(dir, ec);
    const OpenLock lock(path + ".lock", busyTimeoutMs);

    std::string error;
    Outcome outcome = store->OpenDatabase(error);
    if (outcome == Outcome::Open) return store;
    // Closing would fold the write-ahead log into the file: a damaged file keeps its log as it is,
    // to be moved aside with it, and a file left alone is left as it was.
    if (store->db_) sqlite3_db_config(store->db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    store->CloseDatabase();

    if (outcome == Outcome::Corrupt && lock.held()) {
        // What could be read before the damage showed stays in memory, and goes into the new file.
        std::string why;
        const std::string aside = MoveAside(path, why);
        std::string retryError;
        if (!aside.empty() && store->OpenDatabase(retryError) == Outcome::Open) {
            const int rows = CopyOtherTables(aside, store->db_);
            std::string writeError;
            const bool written = store->values_.empty() || store->RewriteAll(writeError);
            Debug::LogWarning("preferences file " + path + " is damaged (" + error + "); moved to " + aside +
                              ", starting again with the " + std::to_string(store->values_.size()) + " preferences and " +
                              std::to_string(rows) + " other rows that could still be read" +
                              (written ? "" : ", which cannot be written: " + writeError));
            return store;
        }
        store->CloseDatabase();
        Debug::LogWarning("preferences file " + path + " is damaged (" + error + "); " +
                          (aside.empty() ? "moving it aside failed: " + why : "a new one cannot be made: " + retryError) +
                          "; keeping the " + std::to_string(store->values_.size()) +
                          " preferences read from it in memory only");
        return store;
    }

    // Locked, full, unreadable or not ours to move: the file stays as it is.
    if (store->values_.empty()) store->ReadWithoutLocking();
    if (outcome == Outcome::Corrupt) error += "; another start holds the store";
    Debug::LogWarning("preferences file " + path + " cannot be used (" + error +
                      "); it is left as it is and the progress of this session cannot be saved; playing on with the " +
                      std::to_string(store->values_.size()) + " preferences read from it");
    return store;
}

SqlitePrefsStore::~SqlitePrefsStore() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (retry_.joinable()) retry_.join();
    // A last try for the backlog, waiting as long as the open did.
    if (db_ && retrying_) {
        sqlite3_busy_timeout(db_, busyTimeoutMs_);
        std::string error;
        if (!WriteBacklog(backlog_, backlogClears_, error))
            Debug::LogError("preferences: " + std::to_string(pendingWrites()) +
                            " changes of this session could not be saved in " + path_ + " (" + error + ")");
    }
    CloseDatabase();
}

// Statements go first, because sqlite3_close refuses a connection that still has some. The
// pointers are cleared, so a second call finds nothing to do.
void SqlitePrefsStore::CloseDatabase() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Has to run before the next SQLite call on db_, which could replace the message. Extended codes
// keep the primary one in their low byte: 267 (SQLITE_CORRUPT_VTAB) & 0xff is 11, SQLITE_CORRUPT.
SqlitePrefsStore::Outcome SqlitePrefsStore::Failed(int rc, std::string& error) {
    error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB ? Outcome::Corrupt : Outcome::Unavailable;
}

bool SqlitePrefsStore::Exec(const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // SQLite allocates this message, so it is copied and then given back with sqlite3_free, which
    // accepts null.
    error = message ? message : sqlite3_errmsg(db_);
    sqlite3_free(message);
    return false;
}

SqlitePrefsStore::Outcome SqlitePrefsStore::OpenDatabase(std::string& error) {
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    if (rc != SQLITE_OK) return Failed(rc, error);
    sqlite3_busy_timeout(db_, busyTimeoutMs_);

    // Rows first: what reads before any damage shows is kept, whatever the check says next.
    int skipped = 0;
    rc = ReadRows(db_, values_, skipped);
    if (skipped > 0)
        Debug::LogWarning("preferences file " + path_ + ": skipped " + std::to_string(skipped) +
                          " damaged entries (without a key or a value)");
    if (rc != SQLITE_OK) return Failed(rc, error);

    // The full check reads every page and checks each index against its table: a damaged file is
    // caught now, not halfway through a game (quick_check passes a damaged index, and the word
    // lists read through theirs).
    sqlite3_stmt* check = nullptr;
    if ((rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1);", -1, &check, nullptr)) != SQLITE_OK)
        return Failed(rc, error);
    rc = sqlite3_step(check);
    const auto* verdict = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(check, 0)) : nullptr;
    const std::string result = verdict ? verdict : "";
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return Failed(rc, error);
    if (result != "ok") {
        error = "integrity check failed: " + result;
        return Outcome::Corrupt;
    }

    const char* setup[] = {"PRAGMA journal_mode=WAL;", "PRAGMA synchronous=FULL;", kCreateTable};
    for (const char* sql : setup)
        if ((rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr)) != SQLITE_OK) return Failed(rc, error);
    rc = PrepareStatements();
    if ((rc & 0xff) == SQLITE_ERROR) {
        // A prefs table made without its primary key: no write can name its key. Rewritten.
        std::string why;
        if (!RepairTable(why)) {
            error = "the prefs table has no primary key and cannot be rewritten: " + why;
            return Outcome::Unavailable;
        }
        Debug::LogWarning("preferences file " + path_ + ": the prefs table had no primary key; rewritten with the " +
                          std::to_string(values_.size()) + " preferences read");
        rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK) return Failed(rc, error);
    // The open has waited for other programs; a write waits only briefly, then goes to the backlog.
    sqlite3_busy_timeout(db_, kWriteWaitMs);
    return Outcome::Open;
}

int SqlitePrefsStore::PrepareStatements() {
    sqlite3_finalize(upsert_);
    sqlite3_finalize(erase_);
    upsert_ = erase_ = nullptr;
    int rc = sqlite3_prepare_v2(db_,
                                "INSERT INTO prefs (key, int_value, text_value) VALUES (?1, ?2, ?3) "
                                "ON CONFLICT(key) DO UPDATE SET int_value = ?2, text_value = ?3;",
                                -1, &upsert_, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, "DELETE FROM prefs WHERE key = ?1;", -1, &erase_, nullptr);
    return rc;
}

// Replaces the table with a correct one holding the preferences in memory, in one transaction.
bool SqlitePrefsStore::RepairTable(std::string& error) {
    if (!Exec("BEGIN IMMEDIATE;", error)) return false;
    bool ok = Exec("DROP TABLE prefs;", error) && Exec(kCreateTable, error);
    if (ok && PrepareStatements() != SQLITE_OK) {
        error = sqlite3_errmsg(db_);
        ok = false;
    }
    for (auto it = values_.begin(); ok && it != values_.end(); ++it) ok = Upsert(it->first, it->second, error);
    if (ok && Exec("COMMIT;", error)) return true;
    std::string ignored;
    Exec("ROLLBACK;", ignored);
    return false;
}

// Writes every preference in memory into the (new, empty) prefs table, in one transaction.
bool SqlitePrefsStore::RewriteAll(std::string& error) {
    std::map<std::string, std::optional<PrefValue>, std::less<>> all(values_.begin(), values_.end());
    return WriteBacklog(all, true, error);
}

bool SqlitePrefsStore::WriteBacklog(const std::map<std::string, std::optional<PrefValue>, std::less<>>& changes,
                                    bool clearFirst, std::string& error) {
    if (!Exec("BEGIN IMMEDIATE;", error)) return false;
    bool ok = !clearFirst || Exec("DELETE FROM prefs;", error);
    for (auto it = changes.begin(); ok && it != changes.end(); ++it)
        ok = it->second ? Upsert(it->first, *it->second, error) : Erase(it->first, error);
    if (ok && Exec("COMMIT;", error)) return true;
    std::string ignored;
    Exec("ROLLBACK;", ignored);
    return false;
}

// Reads the file as it lies on disk, taking no locks and writing nothing (not even the journal's
// index): what a locked or full store can still give this session.
void SqlitePrefsStore::ReadWithoutLocking() {
    // Open comes here when the failed attempt loaded no row. The immutable parameter makes SQLite
    // skip locking, so another process's lock does not stand in the way.
    sqlite3* db = nullptr;
    if (sqlite3_open_v2((FileUri(path_) + "?immutable=1").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) == SQLITE_OK) {
        int skipped = 0;
        ReadRows(db, values_, skipped);
    }
    // A failed open can still hand back a handle; closing a null one does nothing.
    sqlite3_close(db);
}

// Expects bound parameters and mutex_ held. The reset and the cleared bindings make the statement
// ready for the next caller, whether this step worked or not.
bool SqlitePrefsStore::Run(sqlite3_stmt* stmt, std::string& error) {
    const int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (rc == SQLITE_DONE) return true;
    error = sqlite3_errmsg(db_);
    return false;
}

bool SqlitePrefsStore::Upsert(std::string_view key, const PrefValue& value, std::string& error) {
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<int64_t>(&value)) {
        sqlite3_bind_int64(upsert_, 2, *i);
        sqlite3_bind_null(upsert_, 3);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_null(upsert_, 2);
        sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
    }
    return Run(upsert_, error);
}

bool SqlitePrefsStore::Erase(std::string_view key, std::string& error) {
    sqlite3_bind_text(erase_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    return Run(erase_, error);
}

void SqlitePrefsStore::Defer(std::string_view key, std::optional<PrefValue> change, const char* what,
                             const std::string& error) {
    ++failedWrites_;
    backlog_.insert_or_assign(std::string(key), std::move(change));
    if (!retrying_) StartRetrying(what, error);
}

void SqlitePrefsStore::StartRetrying(const char* what, const std::string& error) {
    retrying_ = true;
    if (!logged_)
        Debug::LogError(std::string("preferences: ") + what + " failed in " + path_ + " (" + error +
                        "); this progress cannot be saved now: it is kept in memory and saved in the background "
                        "when the file can be written");
    logged_ = true;
    if (!retry_.joinable()) retry_ = std::thread(&SqlitePrefsStore::RetryLoop, this);
}

// The background writer: while there is a backlog, tries to write it every kRetryIntervalMs. The
// lock is not held while it writes, so callers never wait for it; they add to the backlog meanwhile.
void SqlitePrefsStore::RetryLoop() {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        wake_.wait_for(lock, std::chrono::milliseconds(kRetryIntervalMs), [this] { return stopping_; });
        if (stopping_ || !retrying_) continue;
        auto changes = std::exchange(backlog_, {});
        const bool clears = std::exchange(backlogClears_, false);
        inFlight_ = static_cast<int>(changes.size()) + (clears ? 1 : 0);
        lock.unlock();
        std::string error;
        const bool written = WriteBacklog(changes, clears, error);
        lock.lock();
        inFlight_ = 0;
        if (!written) {
            // Changes made meanwhile are newer and win; a DeleteAll made meanwhile drops these.
            if (!backlogClears_) {
                backlogClears_ = clears;
                for (auto& [key, change] : changes) backlog_.try_emplace(key, std::move(change));
            }
        } else if (backlog_.empty() && !backlogClears_) {
            retrying_ = false;
            Debug::Log("preferences: the progress kept in memory is saved in " + path_ + " again");
        }
    }
}

int SqlitePrefsStore::failedWrites() const {
    std::lock_guard lock(mutex_);
    return failedWrites_;
}

int SqlitePrefsStore::pendingWrites() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(backlog_.size()) + (backlogClears_ ? 1 : 0) + inFlight_;
}

std::string SqlitePrefsStore::Setting(const char* pragma) const {
    std::lock_guard lock(mutex_);
    if (!db_ || std::strspn(pragma, "abcdefghijklmnopqrstuvwxyz_") != std::strlen(pragma)) return {};
    sqlite3_stmt* stmt = nullptr;
    std::string value;
    if (sqlite3_prepare_v2(db_, ("PRAGMA " + std::string(pragma) + ";").c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW) {
        if (const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))) value = text;
    }
    sqlite3_finalize(stmt);
    return value;
}

// Hands out a copy, so the result stays valid after the lock is gone and the entry changes.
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
    std::string error;
    if (retrying_ || !Upsert(key, value, error)) Defer(key, value, "write", error);
}

void SqlitePrefsStore::Delete(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
    if (!db_) return;
    std::string error;
    if (retrying_ || !Erase(key, error)) Defer(key, std::nullopt, "delete", error);
}

void SqlitePrefsStore::DeleteAll() {
    std::lock_guard lock(mutex_);
    values_.clear();
    if (!db_) return;
    std::string error;
    if (!retrying_ && Exec("DELETE FROM prefs;", error)) return;
    ++failedWrites_;
    backlog_.clear();
    backlogClears_ = true;
    if (!retrying_) StartRetrying("delete all", error);
}

std::map<std::string, PrefValue> SqlitePrefsStore::All() const {
    std::lock_guard lock(mutex_);
    // The two map types differ in their comparator, so the copy is built from a range.
    return {values_.begin(), values_.end()};
}

}  // namespace ll
