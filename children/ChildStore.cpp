/*
 * Keeps the children and their progress in two maps and writes each change through to the
 * database. Open reads the rows once; after that the maps give the answers and the file follows
 * them. A change is checked first, then made in the maps, then handed to Write, which runs its
 * statements in one transaction. A failed write is logged but does not undo the change in the
 * maps, so play goes on with it. Slot 0 is the odd one out: it has a row among the children, but
 * its progress never enters progress_.
 */
#include "children/ChildStore.h"

#include <sqlite3.h>

#include <filesystem>

#include "children/ChildName.h"
#include "children/LearningRecord.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqliteFile.h"

namespace letterlanes::children {

namespace {

using ll::sqlite::Exec;
using ll::sqlite::Statement;
using ll::sqlite::Text;

// A failed prepare or step counts as "no such table", and the caller then leaves its statement
// out. That matters because Write fails as a whole: one DELETE on a missing table would roll back
// the child's own rows too.
bool TableExists(sqlite3* db, const char* name) {
    Statement q(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1;");
    if (!q.ok()) return false;
    // SQLITE_STATIC makes SQLite keep the pointer without a copy, so `name` has to outlive the
    // statement.
    sqlite3_bind_text(q.get(), 1, name, -1, SQLITE_STATIC);
    return sqlite3_step(q.get()) == SQLITE_ROW;
}

// The SQL twin of IsProgressKey, for clearing slot 0 out of "prefs"; change the two together. GLOB
// takes the underscore as a plain character, where LIKE would let it stand for any one character.
constexpr const char* kProgressKeys = "(key GLOB 'SCORE_KEY_*' OR key = 'CAR_SKIN_KEY')";

}  // namespace

// Searching backwards from position 0 can match at the front alone, so this is a prefix test:
// "SCORE_KEY_1" passes, "MY_SCORE_KEY_1" does not. The other key must match whole.
bool ChildStore::IsProgressKey(std::string_view key) { return key.rfind("SCORE_KEY_", 0) == 0 || key == "CAR_SKIN_KEY"; }

// The result is never null. With an empty path db_ stays null, Write returns at once and the maps
// are all there is. Otherwise the rows are in the maps before the caller gets the store.
std::shared_ptr<ChildStore> ChildStore::Open(const std::string& path, int busyTimeoutMs) {
    // The constructor is private, which make_shared cannot reach, hence the plain new.
    std::shared_ptr<ChildStore> store(new ChildStore(path));
    if (path.empty()) return store;
    if (ll::sqlite::OpenStoreFile(
            path, busyTimeoutMs,
            "CREATE TABLE IF NOT EXISTS children (slot INTEGER PRIMARY KEY, name TEXT NOT NULL, picture INTEGER NOT "
            "NULL);"
            "CREATE TABLE IF NOT EXISTS child_progress (child INTEGER NOT NULL, key TEXT NOT NULL, int_value "
            "INTEGER, text_value TEXT, PRIMARY KEY (child, key));",
            store->db_, "children", "the children and their progress of this session are kept in memory only")) {
        store->ReadRows();
        // After the start, a write waits for another writer as a preference write does.
        sqlite3_busy_timeout(store->db_, kWriteWaitMs);
    }
    return store;
}

ChildStore::~ChildStore() {
    if (db_) sqlite3_close(db_);
}

// Children are read before progress because the second loop drops rows whose child is not in
// children_. A skipped row stays in the file until a later write replaces it: if slots 0 and 1 are
// good and the row of slot 2 is damaged, slot 2 counts as free, and the next Add takes it and
// overwrites that row.
void ChildStore::ReadRows() {
    {
        Statement all(db_, "SELECT slot, name, picture FROM children ORDER BY slot;");
        int rc = SQLITE_DONE;
        while (all.ok() && (rc = sqlite3_step(all.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = all.get();
            // Slot and picture stay 64 bits wide until their ranges are checked. Cast first, a
            // stored 4294967297 would become 1 and pass.
            const int64_t slot = sqlite3_column_int64(row, 0);
            const int64_t picture = sqlite3_column_int64(row, 2);
            // A stored name must come back from the check unchanged; one that the check would
            // alter counts as damaged.
            const NameCheck name = CheckChildName(Text(row, 1));
            std::string why;
            // The first test that fails gives the reason. Rows come in slot order, so of two
            // children with the same name the lower slot keeps it and the later row is skipped.
            if (sqlite3_column_type(row, 0) != SQLITE_INTEGER || slot < 0 || slot >= kMaxChildren)
                why = "there is no slot " + std::to_string(slot);
            else if (!name.ok() || name.name != Text(row, 1)) why = "the name is damaged";
            else if (Find(name.name)) why = "the name \"" + name.name + "\" is taken";
            else if (sqlite3_column_type(row, 2) != SQLITE_INTEGER || picture < 0 || picture >= kPictureCount)
                why = "picture " + std::to_string(picture) + " is not 0 to 12";
            if (!why.empty()) {
                ll::Debug::LogWarning("children: " + path_ + ": skipped a damaged child (slot " + std::to_string(slot) +
                                      "): " + why);
                continue;
            }
            const int s = static_cast<int>(slot);
            children_[s] = Child{s, name.name, static_cast<int>(picture)};
        }
        if (!all.ok() || rc != SQLITE_DONE)
            ll::Debug::LogWarning("children: reading the children in " + path_ + " stopped: " + sqlite3_errmsg(db_));
    }
    Statement all(db_, "SELECT child, key, int_value, text_value FROM child_progress ORDER BY child, key;");
    int rc = SQLITE_DONE;
    while (all.ok() && (rc = sqlite3_step(all.get())) == SQLITE_ROW) {
        sqlite3_stmt* row = all.get();
        const int64_t child = sqlite3_column_int64(row, 0);
        const std::string key = Text(row, 1);
        std::string why;
        // The range is tested before the cast. Slot 0 is turned away as well, since its progress
        // belongs to the preferences.
        if (child < 1 || child >= kMaxChildren || !children_.count(static_cast<int>(child)))
            why = "there is no child in slot " + std::to_string(child);
        else if (!IsProgressKey(key)) why = "\"" + key + "\" is not a key of a child's progress";
        else if (sqlite3_column_type(row, 2) == SQLITE_INTEGER)
            progress_[static_cast<int>(child)][key] = sqlite3_column_int64(row, 2);
        else if (sqlite3_column_type(row, 3) == SQLITE_TEXT) progress_[static_cast<int>(child)][key] = Text(row, 3);
        else why = "the row has no value";
        if (!why.empty())
            ll::Debug::LogWarning("children: " + path_ + ": skipped a damaged progress row (child " +
                                  std::to_string(child) + "): " + why);
    }
    if (!all.ok() || rc != SQLITE_DONE)
        ll::Debug::LogWarning("children: reading the children's progress in " + path_ +
                              " stopped: " + sqlite3_errmsg(db_));
}

// Runs sql[i] with the values of params[i] bound to ?1, ?2 and so on, so both lists must have the
// same length. Without a database it returns false and logs nothing, as memory is then the
// intended place. A failed call is not repeated later: its change lives on in the maps, and the
// next write carries its own rows alone.
bool ChildStore::Write(const std::string& what, const std::vector<std::string>& sql,
                       const std::vector<std::vector<ll::PrefValue>>& params) {
    if (!db_) return false;
    std::string error;
    // IMMEDIATE takes the write lock at the start, so any wait for another writer happens here and
    // not halfway through the statements.
    bool ok = Exec(db_, "BEGIN IMMEDIATE;", error);
    for (size_t i = 0; ok && i < sql.size(); ++i) {
        Statement st(db_, sql[i]);
        ok = st.ok();
        for (size_t p = 0; ok && p < params[i].size(); ++p) {
            // SQLite numbers parameters from 1, the vector from 0.
            const int index = static_cast<int>(p) + 1;
            if (const auto* n = std::get_if<int64_t>(&params[i][p])) sqlite3_bind_int64(st.get(), index, *n);
            else {
                const std::string& t = std::get<std::string>(params[i][p]);
                sqlite3_bind_text(st.get(), index, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }
        if (ok) ok = sqlite3_step(st.get()) == SQLITE_DONE;
        // Taken while the failing call is still the connection's last one; the ROLLBACK below
        // would replace the message.
        if (!ok) error = sqlite3_errmsg(db_);
    }
    if (ok) ok = Exec(db_, "COMMIT;", error);
    if (!ok) {
        // ROLLBACK also runs when BEGIN itself failed and no transaction is open. Its own error
        // goes here, so the log shows the first cause.
        std::string ignored;
        Exec(db_, "ROLLBACK;", ignored);
        if (!failing_)
            ll::Debug::LogError("children: " + what + " could not be saved in " + path_ + " (" + error +
                                "); it is kept until the game closes");
        failing_ = true;
        return false;
    }
    // Arms the log again: the run failed, failed, saved, failed gives two messages, for the first
    // and the last failure.
    failing_ = false;
    return true;
}

std::vector<Child> ChildStore::Children() const {
    std::vector<Child> all;
    for (const auto& [slot, child] : children_) all.push_back(child);
    return all;
}

// The pointer leads into children_. A std::map does not move its elements, so it stays good while
// others are added or removed, until this child goes.
const Child* ChildStore::Find(std::string_view name) const {
    for (const auto& [slot, child] : children_)
        if (SameName(child.name, name)) return &child;
    return nullptr;
}

const Child* ChildStore::InSlot(int slot) const {
    auto it = children_.find(slot);
    return it == children_.end() ? nullptr : &it->second;
}

// The checks form one chain, so the parent sees the first problem found, and nothing has changed
// by then. The result of Write is not passed on: a child who could be kept in memory alone is
// still reported as added.
ChildChange ChildStore::Add(std::string_view typed, int picture) {
    ChildChange change;
    const NameCheck name = CheckChildName(typed);
    if (!name.ok()) change.error = name.error;
    else if (Find(name.name)) change.error = "There is a child called " + name.name + " already.";
    else if (children_.size() >= static_cast<size_t>(kMaxChildren))
        change.error = "The game keeps up to " + std::to_string(kMaxChildren) + " children.";
    else if (picture < 0 || picture >= kPictureCount) change.error = "Choose one of the pictures.";
    if (!change.ok()) return change;
    // Finds the lowest gap: with slots 0, 1 and 3 taken it stops at 2. The size check above leaves
    // fewer than six slots taken, so the result is at most 5.
    int slot = 0;
    while (children_.count(slot)) ++slot;
    children_[slot] = Child{slot, name.name, picture};
    progress_.erase(slot);
    // A slot's progress rows left by a removal that did not reach the file go with the new row.
    std::vector<std::string> sql{"DELETE FROM child_progress WHERE child = ?1;",
                                 "INSERT OR REPLACE INTO children (slot, name, picture) VALUES (?1, ?2, ?3);"};
    // int64_t{...} picks the number type that Write looks for in the variant; a number held as any
    // other type would be taken there for a string.
    std::vector<std::vector<ll::PrefValue>> params{{int64_t{slot}}, {int64_t{slot}, name.name, int64_t{picture}}};
    // This store does not create the record's tables, so each is looked for first. What is found
    // is cleared, or the new child would inherit the letters and times of whoever had the slot
    // before. db_ is tested first because there is nothing to ask without it.
    for (const char* table : kRecordTables)
        if (db_ && TableExists(db_, table)) {
            sql.push_back(std::string("DELETE FROM ") + table + " WHERE child = ?1;");
            params.push_back({int64_t{slot}});
        }
    Write("the new child " + name.name, sql, params);
    change.slot = slot;
    return change;
}

// A match with the child's own name is let through, so a name can be respelled in a way that
// SameName takes as equal.
ChildChange ChildStore::Rename(int slot, std::string_view typed) {
    ChildChange change;
    auto it = children_.find(slot);
    const NameCheck name = CheckChildName(typed);
    if (it == children_.end()) change.error = "There is no such child.";
    else if (!name.ok()) change.error = name.error;
    else if (const Child* other = Find(name.name); other && other->slot != slot)
        change.error = "There is a child called " + name.name + " already.";
    if (!change.ok()) return change;
    it->second.name = name.name;
    Write("the name " + name.name, {"UPDATE children SET name = ?2 WHERE slot = ?1;"}, {{int64_t{slot}, name.name}});
    change.slot = slot;
    return change;
}

// True means the picture changed in memory; a failed write shows in the log alone. A bad slot or
// picture changes nothing.
bool ChildStore::SetPicture(int slot, int picture) {
    auto it = children_.find(slot);
    if (it == children_.end() || picture < 0 || picture >= kPictureCount) return false;
    it->second.picture = picture;
    Write("a picture", {"UPDATE children SET picture = ?2 WHERE slot = ?1;"}, {{int64_t{slot}, int64_t{picture}}});
    return true;
}

bool ChildStore::Remove(int slot) {
    auto it = children_.find(slot);
    if (it == children_.end()) return false;
    // Copied now because the erase below destroys the child, and the log message still needs the
    // name.
    const std::string name = it->second.name;
    children_.erase(it);
    progress_.erase(slot);
    std::vector<std::string> sql{"DELETE FROM children WHERE slot = ?1;", "DELETE FROM child_progress WHERE child = ?1;"};
    std::vector<std::vector<ll::PrefValue>> params{{int64_t{slot}}, {int64_t{slot}}};
    for (const char* table : kRecordTables)
        if (db_ && TableExists(db_, table)) {
            sql.push_back(std::string("DELETE FROM ") + table + " WHERE child = ?1;");
            params.push_back({int64_t{slot}});
        }
    // Add clears no rows of "prefs", so without this the next child to get slot 0 would start with
    // the removed child's grades. It shares the transaction with the rows above: either all of it
    // goes or none.
    if (slot == 0 && db_ && TableExists(db_, "prefs")) {
        sql.push_back(std::string("DELETE FROM prefs WHERE ") + kProgressKeys + ";");
        // The statement has no parameters, but Write indexes params by statement, so it needs an
        // empty entry.
        params.emplace_back();
    }
    Write("removing " + name, sql, params);
    return true;
}

// An unknown child, a child without progress and a missing key all give nullopt, and so does slot
// 0.
std::optional<ll::PrefValue> ChildStore::Get(int slot, std::string_view key) const {
    auto child = progress_.find(slot);
    if (child == progress_.end()) return std::nullopt;
    auto it = child->second.find(key);
    if (it == child->second.end()) return std::nullopt;
    return it->second;
}

// An unknown slot or slot 0 is ignored without a message, which keeps progress_ free of rows that
// ReadRows would refuse at the next start.
void ChildStore::Set(int slot, std::string_view key, const ll::PrefValue& value) {
    if (!children_.count(slot) || slot == 0) return;
    progress_[slot].insert_or_assign(std::string(key), value);
    // REPLACE drops the old row whole, and the column not named here becomes NULL. That is needed
    // when a key changes from number to text: ReadRows looks at int_value first and would
    // otherwise bring the old number back.
    const bool number = std::holds_alternative<int64_t>(value);
    Write(std::string(key),
          {number ? "INSERT OR REPLACE INTO child_progress (child, key, int_value) VALUES (?1, ?2, ?3);"
                  : "INSERT OR REPLACE INTO child_progress (child, key, text_value) VALUES (?1, ?2, ?3);"},
          {{int64_t{slot}, std::string(key), value}});
}

// A key that is not in memory causes no write at all.
void ChildStore::Delete(int slot, std::string_view key) {
    auto child = progress_.find(slot);
    if (child == progress_.end()) return;
    auto it = child->second.find(key);
    if (it == child->second.end()) return;
    child->second.erase(it);
    Write(std::string(key), {"DELETE FROM child_progress WHERE child = ?1 AND key = ?2;"},
          {{int64_t{slot}, std::string(key)}});
}

// Erases the progress and keeps the child. A slot with nothing in memory returns before the file
// is touched.
void ChildStore::Clear(int slot) {
    if (!progress_.erase(slot)) return;
    Write("clearing a child's progress", {"DELETE FROM child_progress WHERE child = ?1;"}, {{int64_t{slot}}});
}

std::map<std::string, ll::PrefValue> ChildStore::Progress(int slot) const {
    auto child = progress_.find(slot);
    if (child == progress_.end()) return {};
    // progress_ compares with std::less<>, which makes it another map type than the one returned,
    // so the entries are copied over. The caller gets a snapshot that later changes do not reach.
    return {child->second.begin(), child->second.end()};
}

}  // namespace letterlanes::children
