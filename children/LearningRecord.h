#pragma once
// The learning record: one row per letter event of every level played, in the table
// "learning_record" of the preference database (child, time, mode, pack, level, word, expected,
// taken, lane). `taken` is the letter the child drove into, empty when the expected one went by.
// Time played is summed per child and local day in "play_time" (child, day, seconds).
//
// A frame never waits for the file: Add keeps the event in memory, EndWord hands the word's events
// to a writer thread, which commits them in one transaction (WAL, synchronous=FULL) on its own
// connection. A batch that cannot be written (the file locked, full or failing) is dropped with one
// log line for the session, and the record says it is incomplete; the game plays on.
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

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

class LearningRecord {
public:
    // Null when the file cannot be used, said once in the log.
    static std::unique_ptr<LearningRecord> Open(const std::string& path);
    // Commits what was handed over, and the events of an unfinished word.
    ~LearningRecord();
    LearningRecord(const LearningRecord&) = delete;
    LearningRecord& operator=(const LearningRecord&) = delete;

    void Add(LetterEvent event);
    // `seconds`: how long the word was played, added to its child's time played that day.
    void EndWord(double seconds = 0);
    // Waits until every word handed over has been committed (or dropped).
    void Drain();
    // False once some events could not be written.
    bool complete() const;

    // A child's rows, oldest first; damaged rows are skipped with one log line each. False with
    // `error` when the file cannot be read.
    static bool Read(const std::string& path, int child, std::vector<LetterEvent>& rows, std::string& error);
    // A child's seconds played by local day ("2027-01-05").
    static bool ReadPlayTime(const std::string& path, int child, std::map<std::string, double>& days, std::string& error);

private:
    LearningRecord() = default;
    void WriterLoop();
    struct Batch {
        std::vector<LetterEvent> events;
        double seconds = 0;
    };
    bool Commit(const Batch& batch, std::string& error);

    sqlite3* db_ = nullptr;          // the writer thread's after Open
    std::vector<LetterEvent> word_;  // the main thread's
    mutable std::mutex mutex_;
    std::condition_variable wake_, drained_;
    std::deque<Batch> queue_;
    bool writing_ = false;
    bool stopping_ = false;
    bool complete_ = true;
    std::string path_;
    std::thread writer_;
};

// One child's record as CSV with a header row; cells that a spreadsheet would read as a formula are
// written with a leading apostrophe. False with `error` when it cannot be read or written.
bool ExportRecordCsv(const std::string& databasePath, int child, const std::string& childName, const std::string& file,
                     std::string& error);

}  // namespace letterlanes::children
