#pragma once

// What the game's SQLite stores (preferences' neighbours: word lists, children, the learning record)
// share: one way to open the file with the durability they all promise, and small statement helpers.

#include <sqlite3.h>

#include <string>
#include <string_view>

namespace ll::sqlite {

// A prepared statement that finalises itself.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql) { rc_ = sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return rc_ == SQLITE_OK; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

// Runs `sql`; on failure puts SQLite's message in `error`.
bool Exec(sqlite3* db, const char* sql, std::string& error);

// A text column's bytes, or empty where the column holds no text.
std::string Text(sqlite3_stmt* row, int column);

// Opens (creating it if needed) the database at `path` for reading and writing, waits up to
// `busyTimeoutMs` for another connection's lock, and sets WAL with synchronous=FULL, so a write is on
// disk when its commit returns; then runs `schema`. On failure `db` is closed and null, and `error` says why.
bool OpenDurable(const std::string& path, int busyTimeoutMs, const char* schema, sqlite3*& db, std::string& error);

// OpenDurable for a store that goes on in memory when its file cannot be used: makes the file's
// folder first, and on failure logs "<area>: <path> cannot be used (<why>); <otherwise>".
bool OpenStoreFile(const std::string& path, int busyTimeoutMs, const char* schema, sqlite3*& db, std::string_view area,
                   std::string_view otherwise);

}  // namespace ll::sqlite
