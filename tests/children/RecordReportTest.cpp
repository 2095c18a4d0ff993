// The report's figures read from rows written through the record, on clocks of the test's own: the
// year kept and the summaries of what is older, the order of the hardest words, damaged rows, and
// a record that lost letters.
#include "RecordFixture.h"
#include "RecordPrinters.h"
#include "children/RecordReport.h"
#include "engine/core/Log.h"

namespace letterlanes::children {
namespace {

class RecordReportTest : public RecordTest {
protected:
    RecordReport Report() {
        record->Drain();
        RecordReport report;
        std::string error;
        EXPECT_TRUE(ReadReport(path, 1, now, report, error)) << error;
        return report;
    }
};

TEST_F(RecordReportTest, RowsOlderThanAYearAreSummarisedAndTheReportReadsBoth) {
    Play(1, -400, "dog", "b");  // b taken for d, a year and more ago
    Play(1, -400, "dog");
    Level(1, -400, 2);
    Play(1, -2, "dog", "b");
    Play(1, -2, "bed", "d");
    Level(1, -2, 1);
    Play(2, -400, "dog", "p");  // another child's, summarised apart
    record->Drain();
    EXPECT_EQ(Count("learning_record"), 15);

    Reopen();  // the next start summarises
    EXPECT_EQ(Count("learning_record"), 8) << "the year-old rows are summarised";
    EXPECT_EQ(Count("word_played"), 2);
    EXPECT_EQ(Count("level_played"), 1);
    EXPECT_EQ(Count("play_time"), 1);
    EXPECT_EQ(Count("letter_summary"), 4);  // by letter pair: d/b, d/d, o/o, g/g
    RecordReport report = Report();
    EXPECT_TRUE(report.complete);
    ASSERT_EQ(report.mixUps.size(), 2u);
    EXPECT_EQ(report.mixUps[0], (LetterMixUp{"d", "b", 2}));
    EXPECT_EQ(report.mixUps[0].Describe(), "b taken for d");
    EXPECT_EQ(report.mixUps[1], (LetterMixUp{"b", "d", 1}));
    ASSERT_EQ(report.hardestWords.size(), 2u);
    EXPECT_EQ(report.hardestWords[0], (WordSuccess{"bed", 1, 0}));
    EXPECT_EQ(report.hardestWords[1], (WordSuccess{"dog", 3, 1}));
    EXPECT_EQ(report.levels, 2);
    EXPECT_EQ(report.stars, 3);
    EXPECT_DOUBLE_EQ(report.minutes, 4);
    EXPECT_EQ(report.starsPerWeek, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1}));

    // Summarising again adds nothing twice.
    Reopen();
    EXPECT_EQ(Report().hardestWords, report.hardestWords);
    EXPECT_EQ(Report().levels, 2);
}

TEST_F(RecordReportTest, FiguresByWeekAndDayAndTheHardestWordsInOrder) {
    Level(1, 0, 3);
    Level(1, -6, 2);                                                   // this week still
    Level(1, -7, 1);                                                   // last week
    Level(1, -55, 3);                                                  // the eighth week back
    Level(1, -56, 3);                                                  // before the chart
    for (int i = 0; i < 12; ++i) Play(1, 0, "sun", i < 3 ? "x" : "");  // 9 of 12 clean
    Play(1, -1, "map", "-");                                           // missed m: 0 of 1
    Play(1, -1, "owl", "-");                                           // 0 of 2, more often than map
    Play(1, -1, "owl", "-");
    Play(1, -1, "hat");
    Play(1, -1, "hat", "j");  // 1 of 2
    Play(1, -13, "fig");
    Play(1, -14, "fig");  // a day before the fourteen shown
    RecordReport r = Report();
    EXPECT_EQ(r.starsPerWeek, (std::vector<int>{3, 0, 0, 0, 0, 0, 1, 5}));
    ASSERT_EQ(r.hardestWords.size(), 4u);
    EXPECT_EQ(r.hardestWords[0], (WordSuccess{"owl", 2, 0}));
    EXPECT_EQ(r.hardestWords[1].word, "map");
    EXPECT_EQ(r.hardestWords[2].word, "hat");
    EXPECT_EQ(r.hardestWords[3], (WordSuccess{"sun", 12, 9}));
    ASSERT_EQ(r.mixUps.size(), 4u);
    EXPECT_EQ(r.mixUps[0], (LetterMixUp{"s", "x", 3}));
    EXPECT_EQ(r.mixUps[1], (LetterMixUp{"o", "", 2}));
    EXPECT_EQ(r.mixUps[3].Describe(), "m missed");
    ASSERT_EQ(r.minutesPerDay.size(), 14u);
    EXPECT_EQ(r.minutesPerDay.back(), std::make_pair(DayText(Today()), 12.0));
    EXPECT_EQ(r.minutesPerDay[12].second, 5);
    EXPECT_EQ(r.minutesPerDay[0].second, 1);  // thirteen days ago
    EXPECT_DOUBLE_EQ(r.minutes, 19);
}

TEST_F(RecordReportTest, TheTenMostFrequentMixUps) {
    const std::string alphabet = "abcdefghijkl";
    for (size_t i = 0; i < alphabet.size(); ++i)
        for (size_t n = 0; n <= i; ++n) Play(1, 0, std::string(1, alphabet[i]), "z");
    const RecordReport r = Report();
    ASSERT_EQ(r.mixUps.size(), 10u);
    EXPECT_EQ(r.mixUps.front(), (LetterMixUp{"l", "z", 12}));
    EXPECT_EQ(r.mixUps.back(), (LetterMixUp{"c", "z", 3}));
}

TEST_F(RecordReportTest, DamagedRowsAreSkippedWithALineEachAndTheReportStillComes) {
    Play(1, 0, "cat", "k");
    Level(1, 0, 3);
    Raw("INSERT INTO learning_record VALUES (1, 5, 0, '', 0, 'cat', 'cc', 'k', 2);"
        "INSERT INTO word_played VALUES (1, 'soon', 0, '', 0, 'cat', 1);"
        "INSERT INTO level_played VALUES (1, 7, 0, '', 0, 9);"
        "INSERT INTO play_time VALUES (1, 'yesterday', 5);"
        "INSERT INTO letter_summary VALUES (1, '2020-01', 'c', 'k', 'many');"
        "INSERT INTO review_words VALUES (1, 'owl', 7, 0, 0, 0);");
    ll::ScopedLogCapture log;
    const RecordReport r = Report();
    std::vector<ReviewWord> words;
    std::string error;
    ASSERT_TRUE(LearningRecord::ReadReview(path, 1, words, error)) << error;
    EXPECT_EQ(words.size(), 1u) << "cat, and not the damaged owl";
    EXPECT_EQ(log.Count("skipped a damaged row"), 6u);
    EXPECT_EQ(log.Count("learning record"), 6u);
    ASSERT_EQ(r.mixUps.size(), 1u);
    EXPECT_EQ(r.mixUps[0], (LetterMixUp{"c", "k", 1}));
    EXPECT_EQ(r.levels, 1);
    ASSERT_EQ(r.hardestWords.size(), 1u);
    EXPECT_EQ(r.hardestWords[0].plays, 1);
    // A damaged place in review is replaced when the word is next played.
    words.clear();
    Play(1, 0, "owl", "-");
    record->Drain();
    ASSERT_TRUE(LearningRecord::ReadReview(path, 1, words, error)) << error;
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1], (ReviewWord{"owl", 1, Today() + 1, Today()}));
}

TEST_F(RecordReportTest, LettersThatCouldNotBeSavedMakeTheReportIncompleteInLaterSessionsToo) {
    Play(1, 0, "cat");
    // The file refuses this child's next word, as a full or failing disk would.
    Raw("CREATE TRIGGER refuse BEFORE INSERT ON learning_record WHEN NEW.word = 'dog' BEGIN SELECT RAISE(ABORT, "
        "'disk full'); END;");
    ll::ScopedLogCapture log;
    Play(1, 0, "dog", "b");
    Play(1, 0, "dog");
    record->Drain();
    EXPECT_EQ(log.Count("could not be saved"), 1u);
    EXPECT_FALSE(record->complete(1));
    EXPECT_TRUE(record->complete(2));
    EXPECT_EQ(Count("word_played"), 1) << "the failed words leave nothing behind";
    Raw("DROP TRIGGER refuse;");
    Play(1, 0, "sun");  // writes the gap
    Reopen();
    EXPECT_TRUE(record->complete(1));
    const RecordReport r = Report();
    EXPECT_FALSE(r.complete);
    EXPECT_EQ(r.hardestWords.size(), 0u);
    EXPECT_EQ(Count("word_played"), 2);
    RecordReport other;
    std::string error;
    ASSERT_TRUE(ReadReport(path, 2, now, other, error));
    EXPECT_TRUE(other.complete);

    // A file that cannot be read gives an empty, incomplete report and says why.
    record.reset();
    std::filesystem::remove_all(dir);
    RecordReport none;
    EXPECT_FALSE(ReadReport(path, 1, now, none, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(none.complete);
    EXPECT_TRUE(none.mixUps.empty());
}

}  // namespace
}  // namespace letterlanes::children
