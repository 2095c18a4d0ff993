#pragma once
// The word lists in their own table of the preference database ("word_lists": list, position,
// word, mode), as durable as the preferences: WAL with synchronous=FULL, and each Save one
// transaction (the list's old rows out, its new rows in), so a kill at any moment leaves every
// list as it was before or after a save, never half of one.
//
// At open every row is read; a damaged one (list or position out of range, a word the rules
// refuse, a mode outside 0..2, a word twice in its list, a position taken twice) is skipped with one
// log line. A file that cannot be opened or written (locked past the wait, full, read-only) leaves
// it as it is: the lists play on in memory with one log line saying they cannot be saved.
// A damaged database file itself is the preference store's to move aside; open that store first.
#include <memory>
#include <string>

#include "mywords/store/WordListStore.h"

struct sqlite3;

namespace letterlanes::mywords {

class SqliteWordListStore final : public WordListStore {
public:
    static constexpr int kBusyTimeoutMs = 5000;
    static std::unique_ptr<SqliteWordListStore> Open(const std::string& path, int busyTimeoutMs = kBusyTimeoutMs);
    ~SqliteWordListStore() override;
    SqliteWordListStore(const SqliteWordListStore&) = delete;
    SqliteWordListStore& operator=(const SqliteWordListStore&) = delete;

    bool persistent() const override { return db_ != nullptr; }
    const std::string& path() const { return path_; }

protected:
    bool Write(int index, const WordList& words) override;

private:
    explicit SqliteWordListStore(std::string path) : path_(std::move(path)) {}
    void ReadRows();
    std::string path_;
    sqlite3* db_ = nullptr;
    bool failing_ = false;  // the last write failed: the next failures are not logged again
};

}  // namespace letterlanes::mywords
