/*
 * Keeps the word lists as rows of one SQLite table, one row per word, and copies them into the
 * in-memory lists_ at open. Open builds the store and then runs ReadRows, which lets a row into a
 * list only when its numbers are in range and CheckWord would leave its word unchanged. From then
 * on the table changes through Write, which swaps all rows of one list inside a transaction. Both
 * work on the connection in db_, and a null db_ makes Write report false.
 */
#include "mywords/store/SqliteWordListStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <set>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteFile.h"

namespace letterlanes::mywords {

namespace {

using ll::sqlite::Exec;
using ll::sqlite::Statement;

// A stored list number as the page counts lists (from 1); the stored number may be any 64-bit value.
std::string Counted(int64_t n) { return n == INT64_MAX ? "9223372036854775808" : std::to_string(n + 1); }

}  // namespace

// Hands back a store even when the file could not be opened; its lists are then empty.
std::unique_ptr<SqliteWordListStore> SqliteWordListStore::Open(const std::string& path, int busyTimeoutMs) {
    std::unique_ptr<SqliteWordListStore> store(new SqliteWordListStore(path));
    if (ll::sqlite::OpenStoreFile(path, busyTimeoutMs,
                                  "CREATE TABLE IF NOT EXISTS word_lists (list INTEGER NOT NULL, position INTEGER NOT "
                                  "NULL, word TEXT, mode INTEGER, PRIMARY KEY (list, position));",
                                  store->db_, "my words",
                                  "the word lists of this session are kept in memory only and cannot be saved"))
        store->ReadRows();
    return store;
}

SqliteWordListStore::~SqliteWordListStore() {
    if (db_) sqlite3_close(db_);
}

void SqliteWordListStore::ReadRows() {
    Statement all(db_, "SELECT list, position, word, mode FROM word_lists ORDER BY list, position;");
    if (!all.ok()) {
        ll::Debug::LogWarning("my words: cannot read the word lists in " + path_ + ": " + sqlite3_errmsg(db_));
        return;
    }
    // A row claims its position here before its mode and word are checked, so a second row at that
    // position is refused even if the first turns out damaged.
    std::set<std::pair<int64_t, int64_t>> seen;
    int rc = 0;
    while ((rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = all.get();
        // The types are taken before the values, because SQLite leaves a column's type undefined
        // once a read has converted it.
        const bool numbers = sqlite3_column_type(row, 0) == SQLITE_INTEGER &&
                             sqlite3_column_type(row, 1) == SQLITE_INTEGER &&
                             sqlite3_column_type(row, 3) == SQLITE_INTEGER;
        const int64_t list = sqlite3_column_int64(row, 0);
        const int64_t position = sqlite3_column_int64(row, 1);
        const int64_t mode = sqlite3_column_int64(row, 3);
        // A word column that is NULL or not text leaves this empty, and CheckWord refuses an empty
        // word.
        std::string word;
        if (sqlite3_column_type(row, 2) == SQLITE_TEXT)
            word.assign(reinterpret_cast<const char*>(sqlite3_column_text(row, 2)),
                        static_cast<size_t>(sqlite3_column_bytes(row, 2)));
        std::string why;
        if (!numbers) why = "list, position or mode is not a number";
        else if (list < 0 || list >= kListCount) why = "there is no list " + Counted(list);
        else if (position < 0 || position >= kListLength) why = "there is no position " + std::to_string(position);
        else if (!seen.insert({list, position}).second) why = "the position is taken";
        else if (mode < 0 || mode >= kWordModeCount) why = "word mode " + std::to_string(mode) + " is not 0, 1 or 2";
        else if (const WordCheck check = CheckWord(word); !check.ok() || check.word != word) why = "the word is damaged";
        // Words are appended, not placed at their stored position, so gaps close: good rows at 0,
        // 1 and 3 become entries 0, 1 and 2. Of two equal words the lower position wins, as the
        // query sorts by it.
        if (why.empty()) {
            WordList& words = lists_[static_cast<size_t>(list)];
            for (const MyWord& w : words)
                if (w.text == word) why = "\"" + word + "\" is in the list already";
            if (why.empty()) words.push_back({word, static_cast<int>(mode)});
        }
        if (!why.empty())
            ll::Debug::LogWarning("my words: " + path_ + ": skipped a damaged row (list " + Counted(list) +
                                  ", position " + std::to_string(position) + "): " + why);
    }
    // Rows read before the error stay in their lists.
    if (rc != SQLITE_DONE)
        ll::Debug::LogWarning("my words: reading the word lists in " + path_ + " stopped: " + sqlite3_errmsg(db_));
}

bool SqliteWordListStore::Write(int index, const WordList& words) {
    if (!db_) return false;
    std::string error;
    // IMMEDIATE takes the write lock at once, so a busy database fails here, before any row is
    // deleted.
    bool ok = Exec(db_, "BEGIN IMMEDIATE;", error);
    if (ok) {
        Statement erase(db_, "DELETE FROM word_lists WHERE list = ?1;");
        Statement insert(db_, "INSERT INTO word_lists (list, position, word, mode) VALUES (?1, ?2, ?3, ?4);");
        ok = erase.ok() && insert.ok();
        if (ok) {
            sqlite3_bind_int(erase.get(), 1, index);
            ok = sqlite3_step(erase.get()) == SQLITE_DONE;
        }
        for (size_t i = 0; ok && i < words.size(); ++i) {
            // A stepped statement must be reset before it can be bound again.
            sqlite3_reset(insert.get());
            sqlite3_bind_int(insert.get(), 1, index);
            sqlite3_bind_int(insert.get(), 2, static_cast<int>(i));
            sqlite3_bind_text(insert.get(), 3, words[i].text.data(), static_cast<int>(words[i].text.size()),
                              SQLITE_TRANSIENT);
            sqlite3_bind_int(insert.get(), 4, words[i].mode);
            ok = sqlite3_step(insert.get()) == SQLITE_DONE;
        }
        // The message is fetched now because the ROLLBACK below would replace it.
        if (!ok) error = sqlite3_errmsg(db_);
    }
    if (ok) ok = Exec(db_, "COMMIT;", error);
    if (!ok) {
        std::string ignored;
        // Undoes the delete along with any inserts. If BEGIN itself failed there is nothing to
        // roll back, and that complaint goes to `ignored` so the logged reason stays the first
        // one.
        Exec(db_, "ROLLBACK;", ignored);
        if (!failing_)
            ll::Debug::LogError("my words: list " + std::to_string(index + 1) + " could not be saved in " + path_ + " (" +
                                error + "); it is kept until the game closes");
        failing_ = true;
        return false;
    }
    // A success rearms the log, so a later failure is reported again.
    failing_ = false;
    return true;
}

}  // namespace letterlanes::mywords
