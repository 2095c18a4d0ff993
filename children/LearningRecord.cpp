#include "children/LearningRecord.h"

#include <sqlite3.h>

#include <ctime>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/prefs/SqliteFile.h"

namespace letterlanes::children {

namespace {

using ll::sqlite::Exec;
using ll::sqlite::Text;

constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS learning_record (child INTEGER NOT NULL, time INTEGER NOT NULL, mode INTEGER, "
    "pack TEXT, level INTEGER, word TEXT, expected TEXT, taken TEXT, lane INTEGER);"
    "CREATE INDEX IF NOT EXISTS learning_record_child ON learning_record (child, time);"
    "CREATE TABLE IF NOT EXISTS play_time (child INTEGER NOT NULL, day TEXT NOT NULL, seconds REAL NOT NULL, "
    "PRIMARY KEY (child, day));";

bool IsLetter(const std::string& s) { return s.size() == 1 && s[0] >= 'a' && s[0] <= 'z'; }

void BindText(sqlite3_stmt* st, int index, const std::string& s) {
    sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// A CSV cell: quoted when it holds a comma, quote or line end; a leading = + - @ is kept from being
// read as a formula.
std::string Cell(const std::string& s) {
    std::string out = s;
    if (!out.empty() && (out[0] == '=' || out[0] == '+' || out[0] == '-' || out[0] == '@')) out.insert(0, "'");
    if (out.find_first_of(",\"\r\n") == std::string::npos) return out;
    std::string quoted = "\"";
    for (char c : out) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string IsoTime(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

std::string LocalDay(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

}  // namespace

std::unique_ptr<LearningRecord> LearningRecord::Open(const std::string& path) {
    std::unique_ptr<LearningRecord> record(new LearningRecord());
    record->path_ = path;
    std::string error;
    const bool ok = ll::sqlite::OpenDurable(path, 1000, kCreate, record->db_, error);
    if (!ok) {
        ll::Debug::LogWarning("learning record: " + path + " cannot be used (" + error +
                              "); this session's letters are not recorded");
        sqlite3_close(record->db_);
        record->db_ = nullptr;
        return nullptr;
    }
    record->writer_ = std::thread([r = record.get()] { r->WriterLoop(); });
    return record;
}

LearningRecord::~LearningRecord() {
    EndWord();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (writer_.joinable()) writer_.join();
    sqlite3_close(db_);
}

void LearningRecord::Add(LetterEvent event) { word_.push_back(std::move(event)); }

void LearningRecord::EndWord(double seconds) {
    if (word_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(Batch{std::move(word_), seconds > 0 ? seconds : 0});
    }
    word_.clear();
    wake_.notify_all();
}

void LearningRecord::Drain() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

bool LearningRecord::complete() const {
    std::lock_guard lock(mutex_);
    return complete_;
}

void LearningRecord::WriterLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything written
        Batch batch = std::move(queue_.front());
        queue_.pop_front();
        writing_ = true;
        lock.unlock();
        std::string error;
        const bool ok = Commit(batch, error);
        lock.lock();
        writing_ = false;
        if (!ok) {
            if (complete_)
                ll::Debug::LogError("learning record: " + std::to_string(batch.events.size()) +
                                    " letters could not be saved in " + path_ + " (" + error +
                                    "); the record of this session is incomplete");
            complete_ = false;
        }
        drained_.notify_all();
    }
}

bool LearningRecord::Commit(const Batch& batch, std::string& error) {
    if (!Exec(db_, "BEGIN IMMEDIATE;", error)) return false;
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db_,
                                 "INSERT INTO learning_record (child, time, mode, pack, level, word, expected, taken, "
                                 "lane) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9);",
                                 -1, &st, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < batch.events.size(); ++i) {
        const LetterEvent& e = batch.events[i];
        sqlite3_reset(st);
        sqlite3_bind_int(st, 1, e.child);
        sqlite3_bind_int64(st, 2, e.timeMs);
        sqlite3_bind_int(st, 3, e.mode);
        BindText(st, 4, e.pack);
        sqlite3_bind_int(st, 5, e.level);
        BindText(st, 6, e.word);
        BindText(st, 7, e.expected);
        BindText(st, 8, e.taken);
        sqlite3_bind_int(st, 9, e.lane);
        ok = sqlite3_step(st) == SQLITE_DONE;
    }
    sqlite3_finalize(st);
    st = nullptr;
    if (ok && batch.seconds > 0) {
        ok = sqlite3_prepare_v2(db_,
                                "INSERT INTO play_time (child, day, seconds) VALUES (?1, ?2, ?3) ON CONFLICT (child, "
                                "day) DO UPDATE SET seconds = seconds + excluded.seconds;",
                                -1, &st, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_int(st, 1, batch.events.back().child);
            BindText(st, 2, LocalDay(batch.events.back().timeMs));
            sqlite3_bind_double(st, 3, batch.seconds);
            ok = sqlite3_step(st) == SQLITE_DONE;
        }
        sqlite3_finalize(st);
    }
    if (!ok) error = sqlite3_errmsg(db_);
    if (ok) ok = Exec(db_, "COMMIT;", error);
    if (!ok) {
        std::string ignored;
        Exec(db_, "ROLLBACK;", ignored);
    }
    return ok;
}

bool LearningRecord::Read(const std::string& path, int child, std::vector<LetterEvent>& rows, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, 1000);
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db,
                                 "SELECT time, mode, pack, level, word, expected, taken, lane FROM learning_record "
                                 "WHERE child = ?1 ORDER BY time, rowid;",
                                 -1, &st, nullptr) == SQLITE_OK;
    if (!ok) {
        // A store from before the record holds none.
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        if (message.find("no such table") != std::string::npos) return true;
        error = message;
        return false;
    }
    sqlite3_bind_int(st, 1, child);
    int rc = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        LetterEvent e;
        e.child = child;
        e.timeMs = sqlite3_column_int64(st, 0);
        e.mode = sqlite3_column_int(st, 1);
        e.pack = Text(st, 2);
        e.level = sqlite3_column_int(st, 3);
        e.word = Text(st, 4);
        e.expected = Text(st, 5);
        e.taken = Text(st, 6);
        e.lane = sqlite3_column_int(st, 7);
        const bool numbers = sqlite3_column_type(st, 0) == SQLITE_INTEGER &&
                             sqlite3_column_type(st, 1) == SQLITE_INTEGER &&
                             sqlite3_column_type(st, 3) == SQLITE_INTEGER && sqlite3_column_type(st, 7) == SQLITE_INTEGER;
        if (!numbers || e.word.empty() || !IsLetter(e.expected) || !(e.taken.empty() || IsLetter(e.taken)) ||
            e.lane < 0 || e.lane > 4) {
            ll::Debug::LogWarning("learning record: " + path + ": skipped a damaged row (child " + std::to_string(child) +
                                  ", time " + std::to_string(e.timeMs) + ")");
            continue;
        }
        rows.push_back(std::move(e));
    }
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        ok = false;
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

bool LearningRecord::ReadPlayTime(const std::string& path, int child, std::map<std::string, double>& days,
                                  std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "cannot open";
        sqlite3_close(db);
        return false;
    }
    sqlite3_stmt* st = nullptr;
    bool ok = sqlite3_prepare_v2(db, "SELECT day, seconds FROM play_time WHERE child = ?1;", -1, &st, nullptr) ==
              SQLITE_OK;
    if (ok) {
        sqlite3_bind_int(st, 1, child);
        int rc = 0;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            if (sqlite3_column_type(st, 1) == SQLITE_FLOAT || sqlite3_column_type(st, 1) == SQLITE_INTEGER)
                days[Text(st, 0)] += sqlite3_column_double(st, 1);
        ok = rc == SQLITE_DONE;
    }
    if (!ok) error = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
    return ok;
}

bool ExportRecordCsv(const std::string& databasePath, int child, const std::string& childName, const std::string& file,
                     std::string& error) {
    std::vector<LetterEvent> rows;
    if (!LearningRecord::Read(databasePath, child, rows, error)) return false;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    out << "child,time,mode,pack,level,word,expected,taken,lane\r\n";
    for (const LetterEvent& e : rows)
        out << Cell(childName) << ',' << IsoTime(e.timeMs) << ',' << e.mode << ',' << Cell(e.pack) << ',' << e.level + 1
            << ',' << Cell(e.word) << ',' << e.expected << ',' << e.taken << ',' << e.lane + 1 << "\r\n";
    out.flush();
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace letterlanes::children
