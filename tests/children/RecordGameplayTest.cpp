// The learning record of a level played with planted wrong letters and a missed one: the rows
// written, when they reach the file, and the CSV a parent exports.
#include <sqlite3.h>

#include "GameplayFixture.h"
#include "RecordPrinters.h"
#include "children/ChildPrefs.h"
#include "children/Days.h"
#include "children/RecordReport.h"
#include "engine/prefs/SqlitePrefsStore.h"

namespace letterlanes::testing {
namespace {

using children::LetterEvent;

class RecordGameplayTest : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        UseLevels({{"Mode1_Level3", "0,Cat\n0,Go"}});
        path = (assetDir.parent_path() / (assetDir.filename().string() + ".sqlite")).string();
        auto store = std::make_unique<children::ChildPrefsStore>(ll::SqlitePrefsStore::Open(path),
                                                                 children::ChildStore::Open(path));
        store->SelectOrAdd("Ann");
        store->SelectOrAdd("Ben");
        store->UseRecord(children::LearningRecord::Open(path));
        record = store->record();
        prefs = std::move(store);
    }
    void TearDown() override {
        GameplayTest::TearDown();
        for (const char* end : {"", "-wal", "-shm", ".lock", ".csv"}) std::filesystem::remove(path + end);
    }
    std::vector<LetterEvent> Rows(int child = 1) {
        record->Drain();
        std::vector<LetterEvent> rows;
        std::string error;
        EXPECT_TRUE(children::LearningRecord::Read(path, child, rows, error)) << error;
        return rows;
    }
    // Takes the word's letters as they come, one a frame, until the word is spelt.
    void TakeTheRest() {
        const int word = director->_nCurrentWordIndex;
        while (director->_nCurrentWordIndex == word &&
               director->_nCurrentLetterIndex < static_cast<int>(director->words[static_cast<size_t>(word)].size())) {
            engine->Step();
            if (ll::GameObject* letter = director->_currentLetterObject.get()) director->GetLetter(letter);
        }
    }
    static LetterEvent Event(const char* word, const char* expected, const char* taken, int lane) {
        LetterEvent e;
        e.child = 1, e.mode = 0, e.level = 2, e.word = word, e.expected = expected, e.taken = taken, e.lane = lane;
        return e;
    }
    std::string path;
    children::LearningRecord* record = nullptr;
};

TEST_F(RecordGameplayTest, WrongAndMissedLettersAreRecordedAndEachWordIsCommittedAtItsEnd) {
    StartLevel(GameMode::First, 2);
    engine->Step();
    ASSERT_EQ(director->_nCurrentWordIndex, 0);
    const double started = director->_fWordStartTime;
    // Two wrong letters planted in the outer lanes before the C is taken.
    director->GetLetter(director->CreateLetter('X', 0));
    director->GetLetter(director->CreateLetter('Q', 4));
    ASSERT_TRUE(RunUntil([&] { return director->_currentLetterObject.get() != nullptr; }, 5));
    const int lane = director->_currentLetterObject->GetComponent<LetterController>()->lane;
    director->GetLetter(director->_currentLetterObject.get());
    // The A goes by untaken.
    ASSERT_TRUE(RunUntil([&] { return director->_currentLetterObject.get() != nullptr; }, 5));
    ll::GameObject* missed = director->_currentLetterObject.get();
    const int missedLane = missed->GetComponent<LetterController>()->lane;
    ASSERT_TRUE(RunUntil([&] { return director->_currentLetterObject.get() != missed; }, 20));
    EXPECT_EQ(director->_nTotalWrongLetter, 3);
    EXPECT_TRUE(Rows().empty());  // nothing reaches the file before the word ends
    TakeTheRest();
    ASSERT_TRUE(RunUntil([&] { return director->_nCurrentWordIndex == 1; }, 6));

    std::vector<LetterEvent> rows = Rows();
    ASSERT_EQ(rows.size(), 6u);
    for (LetterEvent& e : rows) {
        EXPECT_GT(e.timeMs, 1'700'000'000'000);
        e.timeMs = 0;
    }
    EXPECT_EQ(rows[0], Event("Cat", "c", "x", 0));
    EXPECT_EQ(rows[1], Event("Cat", "c", "q", 4));
    EXPECT_EQ(rows[2], Event("Cat", "c", "c", lane));
    EXPECT_EQ(rows[3], Event("Cat", "a", "", missedLane));
    EXPECT_EQ(rows[4].taken, "a");
    EXPECT_EQ(rows[5].taken, "t");

    TakeTheRest();
    ASSERT_TRUE(RunUntil([&] { return director->_nCurrentWordIndex == 2; }, 6));
    EXPECT_EQ(Rows().size(), 8u);
    EXPECT_TRUE(Rows(0).empty());  // Ann's record is her own
    EXPECT_TRUE(record->complete());
    // Both words' time, from the first's start to the level's end, on today's row.
    std::map<std::string, double> days;
    std::string readError;
    ASSERT_TRUE(children::LearningRecord::ReadPlayTime(path, 1, days, readError)) << readError;
    ASSERT_EQ(days.size(), 1u);
    EXPECT_NEAR(days.begin()->second, Now() - started, 1.5 / 60);
    EXPECT_GT(days.begin()->second, 5);

    std::string error;
    ASSERT_TRUE(children::ExportRecordCsv(path, 1, "=Ben, the 2nd", path + ".csv", error)) << error;
    std::ifstream in(path + ".csv", std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(csv.rfind("child,time,mode,pack,level,word,expected,taken,lane\r\n", 0), 0u) << csv;
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 9);
    EXPECT_NE(csv.find("\"'=Ben, the 2nd\","), std::string::npos) << csv;
    EXPECT_NE(csv.find(",0,,3,Cat,c,q,5\r\n"), std::string::npos) << csv;
    EXPECT_NE(csv.find(",0,,3,Cat,a,," + std::to_string(missedLane + 1) + "\r\n"), std::string::npos) << csv;

    // Removing Ben takes his record with him.
    auto* children = children::ChildrenOf(*engine);
    ASSERT_NE(children, nullptr);
    ASSERT_TRUE(children->Remove(1));
    EXPECT_TRUE(Rows().empty());
    days.clear();
    ASSERT_TRUE(children::LearningRecord::ReadPlayTime(path, 1, days, readError));
    EXPECT_TRUE(days.empty());
}

// The autoplay bot plays a level of three words; four wrong letters are planted in front of it: x and
// q before the c of Cat, b and p before the d of Dog. The report counts exactly those.
TEST_F(RecordGameplayTest, ALevelPlayedByTheBotWithPlantedLettersGivesTheReportsFigures) {
    UseLevels({{"Mode1_Level3", "0,Cat\n0,Go\n0,Dog"}});
    SetGameplayAutoplay(true);
    StartLevel(GameMode::First, 2);
    engine->Step();
    const std::map<int, std::string> plant{{0, "XQ"}, {2, "BP"}};
    int planted = -1;
    ASSERT_TRUE(RunUntil(
        [&] {
            const int word = director->_nCurrentWordIndex;
            if (word != planted && plant.contains(word) && director->_nCurrentLetterIndex == 0 &&
                director->_currentLetterObject.get()) {
                int lane = 0;
                for (char c : plant.at(word)) director->GetLetter(director->CreateLetter(c, lane++));
                planted = word;
            }
            return gm().currentScene == Scene::LevelComplete;
        },
        300));
    EXPECT_EQ(director->_nTotalWrongLetter, 4);
    EXPECT_EQ(gm().nGrade, 2);  // 8 right of 12

    EXPECT_EQ(Rows().size(), 12u);
    children::RecordReport r;
    std::string error;
    ASSERT_TRUE(children::ReadReport(path, 1, children::WallClockMs(), r, error)) << error;
    EXPECT_TRUE(r.complete);
    using children::LetterMixUp;
    EXPECT_EQ(r.mixUps, (std::vector<LetterMixUp>{{"c", "q", 1}, {"c", "x", 1}, {"d", "b", 1}, {"d", "p", 1}}));
    EXPECT_EQ(r.mixUps[2].Describe(), "b taken for d");
    using children::WordSuccess;
    EXPECT_EQ(r.hardestWords, (std::vector<WordSuccess>{{"cat", 1, 0}, {"dog", 1, 0}}));
    EXPECT_EQ(r.starsPerWeek.back(), 2);
    EXPECT_EQ(r.levels, 1);
    EXPECT_GT(r.minutesPerDay.back().second, 0.05);
    EXPECT_DOUBLE_EQ(r.minutesPerDay.back().second, r.minutes);
    // Cat and Dog wait in box 1 for tomorrow; Go, spelt right, is not in review.
    std::vector<children::ReviewWord> review;
    ASSERT_TRUE(children::LearningRecord::ReadReview(path, 1, review, error)) << error;
    const int64_t today = children::LocalDay(children::WallClockMs());
    EXPECT_EQ(review, (std::vector<children::ReviewWord>{{"cat", 1, today + 1, today}, {"dog", 1, today + 1, today}}));
    EXPECT_TRUE(children::DueWords(review, today).empty());
    EXPECT_EQ(children::DueWords(review, today + 1).size(), 2u);
    // Ann played nothing.
    ASSERT_TRUE(children::ReadReport(path, 0, children::WallClockMs(), r, error)) << error;
    EXPECT_TRUE(r.mixUps.empty());
    EXPECT_EQ(r.levels, 0);

    // Removing Ben takes every row of his record.
    ASSERT_TRUE(children::ChildrenOf(*engine)->Remove(1));
    ASSERT_TRUE(children::ReadReport(path, 1, children::WallClockMs(), r, error)) << error;
    EXPECT_TRUE(r.mixUps.empty() && r.hardestWords.empty());
    EXPECT_EQ(r.levels, 0);
    review.clear();
    ASSERT_TRUE(children::LearningRecord::ReadReview(path, 1, review, error)) << error;
    EXPECT_TRUE(review.empty());
}

TEST_F(RecordGameplayTest, DamagedRowsAreSkippedWithALineEach) {
    record->Drain();  // the year's summary at open is done
    const std::string t = std::to_string(children::WallClockMs());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    const std::string rows = "INSERT INTO learning_record VALUES (1, " + t + ", 0, '', 0, 'cat', 'c', 'c', 2);" +
                             "INSERT INTO learning_record VALUES (1, " + t +
                             ", 0, '', 0, 'cat', 'A', 'c', 2);" +  // not a letter
                             "INSERT INTO learning_record VALUES (1, " + t +
                             ", 0, '', 0, 'cat', 'a', 'c', 9);" +  // no such lane
                             "INSERT INTO learning_record VALUES (1, 'x', 0, '', 0, 'cat', 'a', 'c', 1);" +  // no time
                             "INSERT INTO learning_record VALUES (1, " + t + ", 0, '', 0, 'cat', 't', '', 1);";
    ASSERT_EQ(sqlite3_exec(db, rows.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    ll::ScopedLogCapture log;
    const auto read = Rows();
    EXPECT_EQ(log.Count("skipped a damaged row"), 3u);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].expected, "t");
}

}  // namespace
}  // namespace letterlanes::testing
