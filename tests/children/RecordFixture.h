#pragma once
// A learning record in a file of the test's own, on a clock the test sets (noon today, local time,
// unless it moves it), and words and levels played on days counted from today.
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>

#include "children/Days.h"
#include "children/LearningRecord.h"
#include "tests/engine/prefs/StoreFileTest.h"

namespace letterlanes::children {

class RecordTest : public ll::sqlite::StoreFileTest {
protected:
    void SetUp() override {
        StoreFileTest::SetUp();
        Reopen();
    }
    void TearDown() override {
        record.reset();
        StoreFileTest::TearDown();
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
        StoreFileTest::Raw(sql);
    }
    // Child 1's rows in `table`.
    int64_t Count(const std::string& table) {
        record->Drain();
        return StoreFileTest::Count("SELECT count(*) FROM " + table + " WHERE child = 1;");
    }

    int64_t now = Noon();
    std::unique_ptr<LearningRecord> record;
};

}  // namespace letterlanes::children
