/*
 * Records letters, words, levels and pins from a background thread, and reads them back from the
 * file. The caller's side gathers one word's letters in word_ and moves them into queue_ as a
 * Batch; the writer thread commits each batch in a transaction of its own. mutex_ guards queue_,
 * writing_, stopping_ and incomplete_. word_ has no lock, so letters and word or level ends must
 * come from one thread, while db_ and gaps_ are the writer's as long as it runs. The readers open
 * the file themselves, so call Drain first to see what was just handed over.
 */
#include "children/LearningRecord.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>

#include "children/Days.h"
#include "children/RecordSql.h"
#include "engine/core/Log.h"
#include "engine/prefs/SqliteFile.h"

namespace letterlanes::children {

namespace {

using ll::sqlite::Exec;
using ll::sqlite::Statement;
using ll::sqlite::Text;

// Runs at each open, so every statement must be harmless when its table or index is there already.
// The primary keys do more than forbid duplicates: the ON CONFLICT clauses in CommitWord and
// Summarise name exactly these columns, and SQLite refuses such a clause without a matching unique
// key.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS learning_record (child INTEGER NOT NULL, time INTEGER NOT NULL, mode INTEGER, "
    "pack TEXT, level INTEGER, word TEXT, expected TEXT, taken TEXT, lane INTEGER);"
    "CREATE INDEX IF NOT EXISTS learning_record_child ON learning_record (child, time);"
    "CREATE TABLE IF NOT EXISTS play_time (child INTEGER NOT NULL, day TEXT NOT NULL, seconds REAL NOT NULL, "
    "PRIMARY KEY (child, day));"
    "CREATE TABLE IF NOT EXISTS word_played (child INTEGER NOT NULL, time INTEGER NOT NULL, mode INTEGER, "
    "pack TEXT, level INTEGER, word TEXT, wrong INTEGER);"
    "CREATE INDEX IF NOT EXISTS word_played_child ON word_played (child, time);"
    "CREATE TABLE IF NOT EXISTS level_played (child INTEGER NOT NULL, time INTEGER NOT NULL, mode INTEGER, "
    "pack TEXT, level INTEGER, stars INTEGER);"
    "CREATE TABLE IF NOT EXISTS review_words (child INTEGER NOT NULL, word TEXT NOT NULL, box INTEGER NOT NULL, "
    "due_day INTEGER NOT NULL, last_day INTEGER NOT NULL, pinned INTEGER NOT NULL, PRIMARY KEY (child, word));"
    "CREATE TABLE IF NOT EXISTS letter_summary (child INTEGER NOT NULL, month TEXT NOT NULL, expected TEXT NOT "
    "NULL, taken TEXT NOT NULL, count INTEGER NOT NULL, PRIMARY KEY (child, month, expected, taken));"
    "CREATE TABLE IF NOT EXISTS word_summary (child INTEGER NOT NULL, month TEXT NOT NULL, word TEXT NOT NULL, "
    "plays INTEGER NOT NULL, clean INTEGER NOT NULL, PRIMARY KEY (child, month, word));"
    "CREATE TABLE IF NOT EXISTS month_summary (child INTEGER NOT NULL, month TEXT NOT NULL, levels INTEGER NOT "
    "NULL, stars INTEGER NOT NULL, seconds REAL NOT NULL, PRIMARY KEY (child, month));"
    "CREATE TABLE IF NOT EXISTS record_gaps (child INTEGER NOT NULL, time INTEGER NOT NULL, letters INTEGER NOT "
    "NULL);";

// A CSV cell: quoted when it holds a comma, quote or line end; a leading = + - @ is kept from being
// read as a formula.
std::string Cell(const std::string& s) {
    std::string out = s;
    // "-5" becomes "'-5". This comes before the quoting, so a cell that needs both has the
    // apostrophe inside the quotes.
    if (!out.empty() && (out[0] == '=' || out[0] == '+' || out[0] == '-' || out[0] == '@')) out.insert(0, "'");
    if (out.find_first_of(",\"\r\n") == std::string::npos) return out;
    std::string quoted = "\"";
    // A quote inside is doubled: a"b becomes "a""b".
    for (char c : out) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// UTC in whole seconds, unlike the local days used elsewhere: 1500 gives 1970-01-01T00:00:01Z.
std::string IsoTime(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

int64_t WallClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Returns null when the file cannot be used, so callers must be ready to play without a record. A
// clock can be passed in; with none given it is the system's.
std::unique_ptr<LearningRecord> LearningRecord::Open(const std::string& path, Clock now) {
    std::unique_ptr<LearningRecord> record(new LearningRecord());
    record->path_ = path;
    record->now_ = now ? std::move(now) : Clock(WallClockMs);
    std::string error;
    if (!ll::sqlite::OpenDurable(path, 1000, kCreate, record->db_, error)) {
        ll::Debug::LogWarning("learning record: " + path + " cannot be used (" + error +
                              "); this session's letters are not recorded");
        return nullptr;
    }
    // Set before the thread exists, so a Drain right after Open waits for the summary. Otherwise
    // it would find an empty queue and return too early.
    record->writing_ = true;  // the year's summary, first thing on the writer thread
    // The thread holds a plain pointer to the record, which is why the destructor joins it before
    // anything is torn down.
    record->writer_ = std::thread([r = record.get()] { r->WriterLoop(); });
    return record;
}

// The order matters. A word still open is queued as unfinished, then the writer is told to stop,
// and it leaves its loop once the queue is empty. The database is closed after the join, as the
// writer uses it until then.
LearningRecord::~LearningRecord() {
    AbandonWord();
    {
        // Under the mutex, the change cannot fall between the writer's test of stopping_ and its
        // going to sleep, which would lose the wake-up.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // There is no thread to join when Open gave up before starting it.
    if (writer_.joinable()) writer_.join();
    sqlite3_close(db_);
}

// A letter with another child, mode, pack, level or word means that the word before was left
// without an end, so that one goes off as abandoned first. Two plays of the same word in the same
// level look alike here; an EndWord between them is what keeps them apart.
void LearningRecord::Add(LetterEvent event) {
    if (!word_.empty()) {
        const LetterEvent& open = word_.front();
        if (open.child != event.child || open.mode != event.mode || open.pack != event.pack ||
            open.level != event.level || open.word != event.word)
            AbandonWord();
    }
    word_.push_back(std::move(event));
}

void LearningRecord::Push(Batch batch) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(batch));
    }
    // Notified after the lock is released, so the writer does not wake just to wait for the mutex.
    wake_.notify_all();
}

void LearningRecord::EndWord(double seconds) { HandOverWord(true, seconds); }

void LearningRecord::AbandonWord(double seconds) { HandOverWord(false, seconds); }

// With no letters gathered nothing is queued, so a second EndWord in a row has no effect. A
// negative or NaN time becomes 0, which CommitWord takes as no play time.
void LearningRecord::HandOverWord(bool finished, double seconds) {
    if (word_.empty()) return;
    Batch batch;
    batch.events = std::move(word_);
    batch.finished = finished;
    batch.seconds = seconds > 0 ? seconds : 0;
    // What a moved-from container holds is not promised, so it is emptied by hand before the next
    // word.
    word_.clear();
    Push(std::move(batch));
}

// A word still open counts as finished, and it is queued before the level that it belongs to.
void LearningRecord::EndLevel(LevelResult level) {
    EndWord();
    Batch batch;
    batch.level = std::move(level);
    Push(std::move(batch));
}

// Takes the same queue as the words, so a pin and the plays around it reach the review list in the
// order they happened. The word is lowered to match the key that CommitWord uses.
void LearningRecord::Pin(int child, const std::string& word, bool pinned, int64_t timeMs) {
    Batch batch;
    batch.pin = Batch::Pin{child, LowerAscii(word), pinned, timeMs};
    Push(std::move(batch));
}

// The queue is already empty while its last batch is being written, hence the test of writing_ as
// well. Letters still gathering in word_ are not waited for.
void LearningRecord::Drain() {
    std::unique_lock lock(mutex_);
    drained_.wait(lock, [this] { return queue_.empty() && !writing_; });
}

bool LearningRecord::complete() const {
    std::lock_guard lock(mutex_);
    return incomplete_.empty();
}

bool LearningRecord::complete(int child) const {
    std::lock_guard lock(mutex_);
    return !incomplete_.contains(child);
}

// Add keeps the letters of a batch to one child, so the last one speaks for all. An empty batch
// gives 0.
int LearningRecord::Batch::child() const {
    if (level) return level->child;
    if (pin) return pin->child;
    return events.empty() ? 0 : events.back().child;
}

int64_t LearningRecord::Batch::timeMs() const {
    if (level) return level->timeMs;
    if (pin) return pin->timeMs;
    return events.empty() ? 0 : events.back().timeMs;
}

// Summarises old rows first, then writes batches until told to stop. The mutex is not held during
// either kind of disk work, so the game can queue a word while a slow write is under way.
void LearningRecord::WriterLoop() {
    {
        std::string error;
        if (!Summarise(error))
            ll::Debug::LogWarning("learning record: " + path_ + ": the rows older than a year could not be summarised (" +
                                  error + "); they are kept as they are");
    }
    std::unique_lock lock(mutex_);
    writing_ = false;
    drained_.notify_all();
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and everything written
        Batch batch = std::move(queue_.front());
        queue_.pop_front();
        // Set before the unlock; otherwise Drain could see an empty queue and an idle writer while
        // this batch is still unwritten.
        writing_ = true;
        lock.unlock();
        std::string error;
        const bool ok = Commit(batch, error);
        lock.lock();
        writing_ = false;
        if (!ok) {
            if (incomplete_.empty())
                ll::Debug::LogError("learning record: " + std::to_string(batch.events.size()) +
                                    " letters could not be saved in " + path_ + " (" + error +
                                    "); the record of this session is incomplete");
            // The child is asked for before the batch is moved away below. The mark is not taken
            // back when later batches succeed, so complete() stays false for this child.
            incomplete_.insert(batch.child());
            // The lost letters are not tried again; the batch is kept so that CommitGaps can note
            // who lost how many, and when. The limit stops memory from growing while the file
            // stays unwritable.
            if (gaps_.size() < 1000) gaps_.push_back(std::move(batch));
        }
        // Also after a failure, or Drain would wait for a batch that is not coming back.
        drained_.notify_all();
    }
}

// Writes the notes of earlier failures and this batch in one transaction. False means that nothing
// of either reached the file.
bool LearningRecord::Commit(const Batch& batch, std::string& error) {
    if (!Exec(db_, "BEGIN IMMEDIATE;", error)) return false;
    bool ok = CommitGaps();
    if (ok && !batch.events.empty()) ok = CommitWord(batch);
    if (ok && batch.level) ok = CommitLevel(*batch.level);
    if (ok && batch.pin)
        ok = MoveInReview(batch.pin->child, batch.pin->word, [&](const std::optional<ReviewWord>& before) {
            return AfterPin(before, batch.pin->word, batch.pin->pinned, LocalDay(batch.pin->timeMs));
        });
    // Read before the ROLLBACK, which would replace the message.
    if (!ok) error = sqlite3_errmsg(db_);
    if (ok) ok = Exec(db_, "COMMIT;", error);
    if (!ok) {
        std::string ignored;
        Exec(db_, "ROLLBACK;", ignored);
        return false;
    }
    // Forgotten after the COMMIT and not before: if this batch fails too, the rollback takes the
    // notes out of the file again, and they must still be here for the next try.
    gaps_.clear();
    return true;
}

// Needs at least one letter, which Commit has checked. Letters and play time are written for each
// word, but an abandoned one stops there: it gets no row in word_played and does not move in the
// review list.
bool LearningRecord::CommitWord(const Batch& batch) {
    Statement insert(db_,
                     "INSERT INTO learning_record (child, time, mode, pack, level, word, expected, taken, lane) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9);");
    if (!insert.ok()) return false;
    int wrong = 0;
    for (const LetterEvent& e : batch.events) {
        sqlite3_stmt* st = insert.get();
        // One prepared statement serves all the letters, and it must be reset before it can run
        // again.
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
        if (sqlite3_step(st) != SQLITE_DONE) return false;
        // An empty `taken` differs from the expected letter too, so a missed letter counts as
        // wrong.
        if (e.taken != e.expected) ++wrong;
    }
    const LetterEvent& last = batch.events.back();
    // The time is added to the day's row: 40 seconds there and 25 now make 65. All of it goes to
    // the local day of the last letter, even when the word began before midnight.
    if (batch.seconds > 0) {
        Statement time(db_,
                       "INSERT INTO play_time (child, day, seconds) VALUES (?1, ?2, ?3) ON CONFLICT (child, day) DO "
                       "UPDATE SET seconds = seconds + excluded.seconds;");
        if (!time.ok()) return false;
        sqlite3_bind_int(time.get(), 1, last.child);
        BindText(time.get(), 2, DayText(LocalDay(last.timeMs)));
        sqlite3_bind_double(time.get(), 3, batch.seconds);
        if (sqlite3_step(time.get()) != SQLITE_DONE) return false;
    }
    if (!batch.finished) return true;
    Statement word(db_,
                   "INSERT INTO word_played (child, time, mode, pack, level, word, wrong) VALUES (?1, ?2, ?3, ?4, ?5, "
                   "?6, ?7);");
    if (!word.ok()) return false;
    sqlite3_bind_int(word.get(), 1, last.child);
    sqlite3_bind_int64(word.get(), 2, last.timeMs);
    sqlite3_bind_int(word.get(), 3, last.mode);
    BindText(word.get(), 4, last.pack);
    sqlite3_bind_int(word.get(), 5, last.level);
    BindText(word.get(), 6, last.word);
    sqlite3_bind_int(word.get(), 7, wrong);
    if (sqlite3_step(word.get()) != SQLITE_DONE) return false;
    // "Cat" and "cat" share one place in the review list, while word_played above keeps the word
    // as it was given.
    const std::string key = LowerAscii(last.word);
    return MoveInReview(last.child, key, [&](const std::optional<ReviewWord>& before) {
        return AfterPlay(before, key, wrong == 0, LocalDay(last.timeMs));
    });
}

bool LearningRecord::CommitLevel(const LevelResult& level) {
    Statement st(db_,
                 "INSERT INTO level_played (child, time, mode, pack, level, stars) VALUES (?1, ?2, ?3, ?4, ?5, ?6);");
    if (!st.ok()) return false;
    sqlite3_bind_int(st.get(), 1, level.child);
    sqlite3_bind_int64(st.get(), 2, level.timeMs);
    sqlite3_bind_int(st.get(), 3, level.mode);
    BindText(st.get(), 4, level.pack);
    sqlite3_bind_int(st.get(), 5, level.level);
    sqlite3_bind_int(st.get(), 6, level.stars);
    return sqlite3_step(st.get()) == SQLITE_DONE;
}

bool LearningRecord::CommitGaps() {
    if (gaps_.empty()) return true;
    Statement st(db_, "INSERT INTO record_gaps (child, time, letters) VALUES (?1, ?2, ?3);");
    if (!st.ok()) return false;
    for (const Batch& gap : gaps_) {
        sqlite3_reset(st.get());
        sqlite3_bind_int(st.get(), 1, gap.child());
        sqlite3_bind_int64(st.get(), 2, gap.timeMs());
        // A lost level or pin has no letters and leaves a row with 0.
        sqlite3_bind_int64(st.get(), 3, static_cast<int64_t>(gap.events.size()));
        if (sqlite3_step(st.get()) != SQLITE_DONE) return false;
    }
    return true;
}

// Reads a word's place, lets `change` decide and writes the outcome. `change` gets nullopt for a
// word that is not in the list and returns nullopt to take it out. It has to run inside Commit's
// transaction, whose write lock keeps other writers from changing the row between the read and the
// write.
bool LearningRecord::MoveInReview(
    int child, const std::string& word,
    const std::function<std::optional<ReviewWord>(const std::optional<ReviewWord>&)>& change) {
    std::optional<ReviewWord> before;
    {
        // Column 5 says whether the row is valid. ReviewRow gets the columns before it in the same
        // order as in ReadReview, so change both queries together.
        Statement read(db_, std::string("SELECT word, box, due_day, last_day, pinned, ") + kValidReviewRow +
                                " FROM review_words WHERE child = ?1 AND word = ?2;");
        if (!read.ok()) return false;
        sqlite3_bind_int(read.get(), 1, child);
        BindText(read.get(), 2, word);
        const int rc = sqlite3_step(read.get());
        if (rc == SQLITE_ROW && sqlite3_column_int(read.get(), 5)) before = ReviewRow(read.get());
        else if (rc != SQLITE_ROW && rc != SQLITE_DONE) return false;
        // A damaged place is overwritten by the new one, as if the word were new to review.
    }
    const std::optional<ReviewWord> after = change(before);
    if (!after) {
        // Deleting a word that is not there also ends in SQLITE_DONE, so it counts as success.
        Statement remove(db_, "DELETE FROM review_words WHERE child = ?1 AND word = ?2;");
        if (!remove.ok()) return false;
        sqlite3_bind_int(remove.get(), 1, child);
        BindText(remove.get(), 2, word);
        return sqlite3_step(remove.get()) == SQLITE_DONE;
    }
    Statement write(db_,
                    "INSERT OR REPLACE INTO review_words (child, word, box, due_day, last_day, pinned) VALUES (?1, "
                    "?2, ?3, ?4, ?5, ?6);");
    if (!write.ok()) return false;
    sqlite3_bind_int(write.get(), 1, child);
    BindText(write.get(), 2, word);
    sqlite3_bind_int(write.get(), 3, after->box);
    sqlite3_bind_int64(write.get(), 4, after->dueDay);
    sqlite3_bind_int64(write.get(), 5, after->lastDay);
    sqlite3_bind_int(write.get(), 6, after->pinned ? 1 : 0);
    return sqlite3_step(write.get()) == SQLITE_DONE;
}

// Folds rows older than kKeptMs into monthly totals and deletes them. Each DELETE reuses the FROM
// and WHERE text of the INSERT before it, so exactly the rows that were counted go; damaged ones
// fail the condition and stay. One transaction holds it all, so a failure neither loses rows nor
// leaves them to be counted twice.
bool LearningRecord::Summarise(std::string& error) {
    const int64_t cut = now_() - kKeptMs;
    // Months are the device's local ones, as the days of play_time are.
    const std::string month = "strftime('%Y-%m', time / 1000, 'unixepoch', 'localtime')";
    const std::string letters = std::string(" FROM learning_record WHERE time < ?1 AND ") + kValidLetterRow;
    const std::string words = std::string(" FROM word_played WHERE time < ?1 AND ") + kValidWordRow;
    const std::string levels = std::string(" FROM level_played WHERE time < ?1 AND ") + kValidLevelRow;
    const std::string days = std::string(" FROM play_time WHERE day < ?1 AND ") + kValidDayRow;
    // The order counts: a DELETE before its INSERT would leave nothing to add up. A month can be
    // folded in parts at different starts, so a conflict adds to the row: 5 from the first part
    // and 3 from the next make 8. `wrong = 0` is 1 or 0 in SQLite, so wrong counts of 0, 2 and 0
    // give 3 plays and 2 clean ones.
    const std::string sql[] = {
        "INSERT INTO letter_summary (child, month, expected, taken, count) SELECT child, " + month +
            ", expected, coalesce(taken, ''), count(*)" + letters +
            " GROUP BY 1, 2, 3, 4 ON CONFLICT (child, month, expected, taken) DO UPDATE SET count = count + "
            "excluded.count;",
        "DELETE" + letters + ";",
        "INSERT INTO word_summary (child, month, word, plays, clean) SELECT child, " + month +
            ", lower(word), count(*), sum(wrong = 0)" + words +
            " GROUP BY 1, 2, 3 ON CONFLICT (child, month, word) DO UPDATE SET plays = plays + excluded.plays, "
            "clean = clean + excluded.clean;",
        "DELETE" + words + ";",
        "INSERT INTO month_summary (child, month, levels, stars, seconds) SELECT child, " + month +
            ", count(*), sum(stars), 0" + levels +
            " GROUP BY 1, 2 ON CONFLICT (child, month) DO UPDATE SET levels = levels + excluded.levels, stars = "
            "stars + excluded.stars;",
        "DELETE" + levels + ";",
        "INSERT INTO month_summary (child, month, levels, stars, seconds) SELECT child, substr(day, 1, 7), 0, 0, "
        "sum(seconds)" +
            days + " GROUP BY 1, 2 ON CONFLICT (child, month) DO UPDATE SET seconds = seconds + excluded.seconds;",
        "DELETE" + days + ";",
        "DELETE FROM record_gaps WHERE time < ?1;",
    };
    if (!Exec(db_, "BEGIN IMMEDIATE;", error)) return false;
    // play_time keeps its day as text, so its limit must be text too. Dates written this way sort
    // in calendar order, and the limit's own day is kept.
    const std::string cutDay = DayText(LocalDay(cut));
    bool ok = true;
    for (const std::string& statement : sql) {
        Statement st(db_, statement);
        ok = st.ok();
        // The two play_time statements are recognised by this piece of their text; if the wording
        // of `days` changes, this must follow, or they get the number in milliseconds instead.
        if (ok && statement.find("play_time WHERE day") != std::string::npos) BindText(st.get(), 1, cutDay);
        else if (ok) sqlite3_bind_int64(st.get(), 1, cut);
        ok = ok && sqlite3_step(st.get()) == SQLITE_DONE;
        if (!ok) {
            error = sqlite3_errmsg(db_);
            break;
        }
    }
    if (ok) ok = Exec(db_, "COMMIT;", error);
    if (!ok) {
        std::string ignored;
        Exec(db_, "ROLLBACK;", ignored);
    }
    return ok;
}

// Appends to `rows` without clearing it, and letters read before an error stay in it. Ordering by
// rowid after time keeps letters of the same millisecond in the order they were written.
bool LearningRecord::Read(const std::string& path, int child, std::vector<LetterEvent>& rows, std::string& error) {
    ReadOnlyFile file(path);
    if (!file.ok(error)) return false;
    Statement st(file.db(), std::string("SELECT time, mode, pack, level, word, expected, taken, lane, ") +
                                kValidLetterRow + " FROM learning_record WHERE child = ?1 ORDER BY time, rowid;");
    if (!st.ok()) return file.Missing(error);  // a store from before the record holds none
    sqlite3_bind_int(st.get(), 1, child);
    int rc = 0;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        LetterEvent e;
        e.child = child;
        // Read ahead of the validity test because the report of a damaged row needs the time.
        e.timeMs = sqlite3_column_int64(st.get(), 0);
        if (!sqlite3_column_int(st.get(), 8)) {
            SkipDamaged(path, "learning_record", child, e.timeMs);
            continue;
        }
        e.mode = sqlite3_column_int(st.get(), 1);
        e.pack = Text(st.get(), 2);
        e.level = sqlite3_column_int(st.get(), 3);
        e.word = Text(st.get(), 4);
        e.expected = Text(st.get(), 5);
        e.taken = Text(st.get(), 6);
        e.lane = sqlite3_column_int(st.get(), 7);
        rows.push_back(std::move(e));
    }
    return file.Done(rc, error);
}

bool LearningRecord::ReadPlayTime(const std::string& path, int child, std::map<std::string, double>& days,
                                  std::string& error) {
    ReadOnlyFile file(path);
    if (!file.ok(error)) return false;
    Statement st(file.db(), std::string("SELECT day, seconds, ") + kValidDayRow + " FROM play_time WHERE child = ?1;");
    if (!st.ok()) return file.Missing(error);
    sqlite3_bind_int(st.get(), 1, child);
    int rc = 0;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        // Added to what the caller's map already holds for that day, not put in its place.
        // play_time has no time of day, so a damaged row is reported with 0.
        if (sqlite3_column_int(st.get(), 2)) days[Text(st.get(), 0)] += sqlite3_column_double(st.get(), 1);
        else SkipDamaged(path, "play_time", child, 0);
    }
    return file.Done(rc, error);
}

bool LearningRecord::ReadReview(const std::string& path, int child, std::vector<ReviewWord>& words, std::string& error) {
    ReadOnlyFile file(path);
    if (!file.ok(error)) return false;
    Statement st(file.db(), std::string("SELECT word, box, due_day, last_day, pinned, ") + kValidReviewRow +
                                " FROM review_words WHERE child = ?1 ORDER BY word;");
    if (!st.ok()) return file.Missing(error);
    sqlite3_bind_int(st.get(), 1, child);
    int rc = 0;
    while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
        if (sqlite3_column_int(st.get(), 5)) words.push_back(ReviewRow(st.get()));
        else SkipDamaged(path, "review_words", child, 0);
    }
    return file.Done(rc, error);
}

// The record is read before the file is opened, so a failed read leaves an earlier export as it
// was. From the opening on the old content is gone.
bool ExportRecordCsv(const std::string& databasePath, int child, const std::string& childName, const std::string& file,
                     std::string& error) {
    std::vector<LetterEvent> rows;
    if (!LearningRecord::Read(databasePath, child, rows, error)) return false;
    // Binary keeps the "\r\n" written below as it is on systems that translate line ends.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    out << "child,time,mode,pack,level,word,expected,taken,lane\r\n";
    // Level and lane are stored counting from 0 and shown counting from 1: level 0 is written as
    // 1.
    for (const LetterEvent& e : rows)
        out << Cell(childName) << ',' << IsoTime(e.timeMs) << ',' << e.mode << ',' << Cell(e.pack) << ',' << e.level + 1
            << ',' << Cell(e.word) << ',' << e.expected << ',' << e.taken << ',' << e.lane + 1 << "\r\n";
    // Pushes buffered rows out now, so that a full disk shows in the test below and not unseen
    // when the stream closes.
    out.flush();
    if (!out) {
        error = "cannot write " + file;
        return false;
    }
    return true;
}

}  // namespace letterlanes::children
