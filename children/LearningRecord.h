#pragma once
// The learning record: one row per letter event of every level played, in the table
// "learning_record" of the preference database (child, time, mode, pack, level, word, expected,
// taken, lane). `taken` is the letter the child drove into, empty when the expected one went by.
// Time played is summed per child and local day in "play_time" (child, day, seconds). Each word
// played is also a row of "word_played" (its wrong or missed letters counted), each level finished
// a row of "level_played" (its stars), and each word's place in review (Leitner boxes, Review.h) is
// in "review_words", all updated in the word's own transaction.
//
// Rows are kept for a year: at open, older letters, words, levels and days are folded into
// "letter_summary" (child, month, letter wanted, letter taken, count), "word_summary" (child, month,
// word, plays, clean plays) and "month_summary" (child, month, levels, stars, seconds) and deleted;
// the report reads the summaries alongside the rows.
//
// A frame never waits for the file: Add keeps the event in memory, EndWord hands the word's events
// to a writer thread, which commits them in one transaction (WAL, synchronous=FULL) on its own
// connection. A batch that cannot be written (the file locked, full or failing) is dropped with one
// log line for the session, and the record says it is incomplete; the game plays on. The loss is
// written to "record_gaps" (child, time, letters) with the next batch that can be, so a report in a
// later session still says so.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "children/Review.h"

struct sqlite3;

namespace letterlanes::children {

struct LetterEvent {
    int child = 0;       // the child's slot
    int64_t timeMs = 0;  // Unix time in milliseconds
    int mode = 0;
    std::string pack;  // the theme's name in the themed mode, else empty
    int level = 0;     // 0-based
    std::string word;
    std::string expected;  // one lower-case letter
    std::string taken;     // one lower-case letter, or empty when missed
    int lane = 0;          // 0 to 4, of the letter taken (or of the one missed)
    bool operator==(const LetterEvent&) const = default;
};

// A level finished, with the stars (1 to 3) it gave.
struct LevelResult {
    int child = 0;
    int64_t timeMs = 0;
    int mode = 0;
    std::string pack;
    int level = 0;
    int stars = 0;
};

// The tables that hold a child's record, every row keyed by "child": removing a child empties them.
inline constexpr const char* kRecordTables[] = {"learning_record", "play_time",     "word_played",
                                                "level_played",    "review_words",  "letter_summary",
                                                "word_summary",    "month_summary", "record_gaps"};
inline constexpr int64_t kKeptMs = 365 * 86'400'000LL;  // rows older than this are summarised

// Unix time in milliseconds.
using Clock = std::function<int64_t()>;
int64_t WallClockMs();

class LearningRecord {
public:
    // Null when the file cannot be used, said once in the log. `now` dates the year kept.
    static std::unique_ptr<LearningRecord> Open(const std::string& path, Clock now = WallClockMs);
    // Commits what was handed over, and the letters of an unfinished word (AbandonWord).
    ~LearningRecord();
    LearningRecord(const LearningRecord&) = delete;
    LearningRecord& operator=(const LearningRecord&) = delete;

    void Add(LetterEvent event);
    // A word spelt to its end. `seconds`: how long it was played, added to its child's time played
    // that day. It counts as a play of the word and moves the word's review box.
    void EndWord(double seconds = 0);
    // A word left before its end (the level left, the game closed): its letters are kept, but it is
    // no play of the word, so it moves no box and counts in no word's success. A letter of another
    // word (or level) abandons the word before it, so one word's letters never join the next's.
    void AbandonWord(double seconds = 0);
    void EndLevel(LevelResult level);
    // A parent pins a word to keep it in review (or lets it go), on the local day of `timeMs`.
    void Pin(int child, const std::string& word, bool pinned, int64_t timeMs);
    // Waits until every word handed over has been committed (or dropped).
    void Drain();
    const std::string& path() const { return path_; }
    // False once some events could not be written (of that child).
    bool complete() const;
    bool complete(int child) const;
    // The record's clock (the wall clock unless Open was given another).
    int64_t Now() const { return now_(); }

    // A child's rows, oldest first; damaged rows are skipped with one log line each. False with
    // `error` when the file cannot be read.
    static bool Read(const std::string& path, int child, std::vector<LetterEvent>& rows, std::string& error);
    // A child's seconds played by local day ("2027-01-05").
    static bool ReadPlayTime(const std::string& path, int child, std::map<std::string, double>& days, std::string& error);
    // A child's words in review, damaged rows skipped with a line each.
    static bool ReadReview(const std::string& path, int child, std::vector<ReviewWord>& words, std::string& error);

private:
    LearningRecord() = default;
    void WriterLoop();
    // One transaction's work: a word's letters and time, a level's stars, or a pin.
    struct Batch {
        std::vector<LetterEvent> events;
        bool finished = true;  // false: a word left before its end, letters only
        double seconds = 0;
        std::optional<LevelResult> level;
        struct Pin {
            int child = 0;
            std::string word;
            bool pinned = false;
            int64_t timeMs = 0;
        };
        std::optional<Pin> pin;
        int child() const;
        int64_t timeMs() const;
    };
    void Push(Batch batch);
    void HandOverWord(bool finished, double seconds);
    bool Commit(const Batch& batch, std::string& error);
    bool CommitWord(const Batch& batch);
    bool CommitLevel(const LevelResult& level);
    bool CommitGaps();
    // Reads the word's place in review, applies `change` and writes (or deletes) it.
    bool MoveInReview(int child, const std::string& word,
                      const std::function<std::optional<ReviewWord>(const std::optional<ReviewWord>&)>& change);
    bool Summarise(std::string& error);

    sqlite3* db_ = nullptr;          // the writer thread's after Open
    std::vector<LetterEvent> word_;  // the main thread's
    mutable std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::deque<Batch> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    std::set<int> incomplete_;  // children whose letters were lost this session
    // Lost batches not yet written to record_gaps (the writer thread's).
    std::vector<Batch> gaps_;
    Clock now_;
    std::string path_;
    std::thread writer_;
};

// One child's record as CSV with a header row; cells that a spreadsheet would read as a formula are
// written with a leading apostrophe. False with `error` when it cannot be read or written.
bool ExportRecordCsv(const std::string& databasePath, int child, const std::string& childName, const std::string& file,
                     std::string& error);

}  // namespace letterlanes::children
