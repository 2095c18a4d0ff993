#pragma once
// What the record's readers share (the record itself and the report): the tests that tell a sound
// row from a damaged one, in SQL, and a read-only look at the file.
#include <sqlite3.h>

#include <string>

#include "children/Review.h"

namespace letterlanes::children {

// Each is true for a row of its table that can be used; a reader selects it beside the columns
// and skips (with one log line) the rows where it is false.
inline constexpr const char* kValidLetterRow =
    "(typeof(time) = 'integer' AND typeof(mode) = 'integer' AND typeof(level) = 'integer' AND typeof(lane) = "
    "'integer' AND lane BETWEEN 0 AND 4 AND typeof(word) = 'text' AND word <> '' AND typeof(expected) = 'text' AND "
    "length(CAST(expected AS BLOB)) = 1 AND expected BETWEEN 'a' AND 'z' AND (taken IS NULL OR taken = '' OR "
    "(typeof(taken) = 'text' AND length(CAST(taken AS BLOB)) = 1 AND taken BETWEEN 'a' AND 'z')))";
inline constexpr const char* kValidWordRow =
    "(typeof(time) = 'integer' AND typeof(word) = 'text' AND word <> '' AND typeof(wrong) = 'integer' AND wrong >= "
    "0)";
inline constexpr const char* kValidLevelRow =
    "(typeof(time) = 'integer' AND typeof(stars) = 'integer' AND stars BETWEEN 0 AND 3)";
inline constexpr const char* kValidDayRow =
    "(typeof(day) = 'text' AND day GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]' AND typeof(seconds) IN "
    "('integer', 'real') AND seconds >= 0)";
inline constexpr const char* kValidReviewRow =
    "(typeof(word) = 'text' AND word <> '' AND typeof(box) = 'integer' AND box BETWEEN 1 AND 5 AND typeof(due_day) "
    "= 'integer' AND typeof(last_day) = 'integer' AND pinned IN (0, 1))";

// A review_words row selected as (word, box, due_day, last_day, pinned, ...).
ReviewWord ReviewRow(sqlite3_stmt* row);

void BindText(sqlite3_stmt* st, int index, const std::string& s);

// One log line for a damaged row.
void SkipDamaged(const std::string& path, const char* table, int child, int64_t timeMs);

// The database opened read-only for one reader.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const std::string& path);
    ~ReadOnlyFile() { sqlite3_close(db_); }
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
    sqlite3* db() const { return db_; }
    // False with `error` when it could not be opened.
    bool ok(std::string& error) const;
    // After a statement that did not prepare: true when its table is missing (a store from before
    // the record holds none of it), else false with `error`.
    bool Missing(std::string& error) const;
    // After stepping: true when `rc` ended the rows, else false with `error`.
    bool Done(int rc, std::string& error) const;

private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

}  // namespace letterlanes::children
