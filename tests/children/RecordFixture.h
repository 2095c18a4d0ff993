#pragma once
// A learning record in a file of the test's own, on a clock the test sets (noon today, local time,
// unless it moves it), and words and levels played on days counted from today.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <memory>
#include <string>

#include "children/Days.h"
#include "children/LearningRecord.h"

namespace letterlanes::children {

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("ll-record-" + std::to_string(::getpid()) + "-" +
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "prefs.sqlite").string();
        Reopen();
    }
    void TearDown() override {
        record.reset();
        std::filesystem::remove_all(dir);
    }
    // A new session: the record opened again, its year's summary done.
    void Reopen() {
        record.reset();
        record = LearningRecord::Open(path, [this] { return now; });
        ASSERT_NE(record, nullptr);
        record->Drain();
    }
    // Noon today, so that whole days away never cross a midnight by a summer hour.
    static int64_t Noon() {
        const int64_t wall = WallClockMs();
        int64_t start = wall - wall % 3'600'000;
        while (LocalDay(start - 1) == LocalDay(wall)) start -= 3'600'000;
        return start + 12 * 3'600'000;
    }
    int64_t Today() const { return LocalDay(now); }
    // A word played `day` days from today (one minute of play), `wrong` giving for each letter what the
    // bus took in its place: ' ' the right one, '-' none (it went by), else a wrong letter before it.
    void Play(int child, int64_t day, const std::string& word, const std::string& wrong = "") {
        LetterEvent e;
        e.child = child, e.timeMs = now + day * kDayMs, e.word = word;
        for (size_t i = 0; i < word.size(); ++i) {
            e.expected = std::string(1, static_cast<char>(std::tolower(static_cast<unsigned char>(word[i]))));
            if (i < wrong.size() && wrong[i] != ' ') {
                e.taken = wrong[i] == '-' ? "" : std::string(1, wrong[i]);
                record->Add(e);
            }
            e.taken = e.expected;
            record->Add(e);
        }
        record->EndWord(60);
    }
    void Level(int child, int64_t day, int stars) {
        LevelResult level;
        level.child = child, level.timeMs = now + day * kDayMs, level.stars = stars;
        record->EndLevel(level);
    }
    // SQL run past the record, as a damaged or older file would hold it.
    void Raw(const std::string& sql) {
        record->Drain();
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }
    // Child 1's rows in `table`.
    int64_t Count(const std::string& table) {
        record->Drain();
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, ("SELECT count(*) FROM " + table + " WHERE child = 1;").c_str(), -1, &st, nullptr);
        const int64_t n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        sqlite3_close(db);
        return n;
    }

    std::filesystem::path dir;
    std::string path;
    int64_t now = Noon();
    std::unique_ptr<LearningRecord> record;
};

}  // namespace letterlanes::children
