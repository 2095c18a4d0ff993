// Review by Leitner boxes: the rule on its own, and the record keeping each word's box as words are
// played, on days of the test's own choosing.
#include "RecordFixture.h"
#include "RecordPrinters.h"

namespace letterlanes::children {
namespace {

TEST(ReviewRuleTest, BoxesMoveAsTheyShould) {
    const auto at = [](int box, int64_t due, bool pinned = false) {
        return std::optional<ReviewWord>(ReviewWord{"cat", box, due, 0, pinned});
    };
    struct Case {
        const char* what;
        std::optional<ReviewWord> before;
        bool clean;
        int64_t day;
        std::optional<ReviewWord> after;
    };
    const Case cases[] = {
        {"a word spelt right that was never missed stays out", std::nullopt, true, 10, std::nullopt},
        {"a miss puts a new word in box 1, back tomorrow", std::nullopt, false, 10, ReviewWord{"cat", 1, 11, 10}},
        {"a miss sends box 4 back to box 1", at(4, 12), false, 10, ReviewWord{"cat", 1, 11, 10}},
        {"due in box 1, right: box 2, two days", at(1, 10), true, 10, ReviewWord{"cat", 2, 12, 10}},
        {"overdue in box 3, right: box 4, eight days", at(3, 5), true, 10, ReviewWord{"cat", 4, 18, 10}},
        {"box 4 right: box 5, sixteen days", at(4, 10), true, 10, ReviewWord{"cat", 5, 26, 10}},
        {"right before it is due: it stays", at(2, 12), true, 11, ReviewWord{"cat", 2, 12, 11}},
        {"box 5 right when due: learnt, it leaves", at(5, 10), true, 10, std::nullopt},
        {"pinned in box 5: it stays in box 5", at(5, 10, true), true, 10, ReviewWord{"cat", 5, 26, 10, true}},
        {"pinned and missed: box 1, still pinned", at(3, 20, true), false, 10, ReviewWord{"cat", 1, 11, 10, true}},
    };
    for (const Case& c : cases) EXPECT_EQ(AfterPlay(c.before, "cat", c.clean, c.day), c.after) << c.what;

    EXPECT_EQ(AfterPin(std::nullopt, "cat", true, 10), (ReviewWord{"cat", 1, 10, 10, true}));
    EXPECT_EQ(AfterPin(std::nullopt, "cat", false, 10), std::nullopt);
    EXPECT_EQ(AfterPin(at(3, 20, true), "cat", false, 10), at(3, 20));
}

TEST(ReviewRuleTest, DueWordsArePinnedOrPastTheirDayAndFiveShowThePack) {
    std::vector<ReviewWord> words{{"dog", 2, 12, 0}, {"cat", 1, 9, 0}, {"sun", 3, 30, 0, true}, {"hat", 4, 13, 0}};
    std::vector<std::string> due;
    for (const ReviewWord& w : DueWords(words, 12)) due.push_back(w.word);
    EXPECT_EQ(due, (std::vector<std::string>{"cat", "dog", "sun"}));
    EXPECT_FALSE(ReviewPackShown(DueWords(words, 12)));
    words.push_back({"map", 1, 12, 0});
    EXPECT_FALSE(ReviewPackShown(DueWords(words, 12)));
    EXPECT_TRUE(ReviewPackShown(DueWords(words, 13)));  // hat is due too
}

class ReviewRecordTest : public RecordTest {
protected:
    void Spell(const std::string& word, int day, bool clean) { Play(1, day, word, clean ? "" : "-"); }
    std::vector<std::string> DueOn(int day) {
        record->Drain();
        std::vector<ReviewWord> words;
        std::string error;
        EXPECT_TRUE(LearningRecord::ReadReview(path, 1, words, error)) << error;
        std::vector<std::string> due;
        for (const ReviewWord& w : DueWords(words, Today() + day)) due.push_back(w.word);
        return due;
    }
};

TEST_F(ReviewRecordTest, CatMissedThreeDaysAgoAndSpeltRightTwoDaysAgoIsDueTodayAndMovesOnAsTheBoxesSay) {
    const std::vector<std::string> cat{"cat"}, none;
    Spell("Cat", -3, false);  // box 1, back in a day
    EXPECT_EQ(DueOn(-3), none);
    EXPECT_EQ(DueOn(-2), cat);
    Spell("cat", -2, true);  // box 2, back in two days
    EXPECT_EQ(DueOn(-1), none);
    EXPECT_EQ(DueOn(0), cat);
    Spell("cat", 0, true);  // box 3: four days
    EXPECT_EQ(DueOn(3), none);
    EXPECT_EQ(DueOn(4), cat);
    Spell("cat", 1, true);  // right again before it is due: still day 4
    EXPECT_EQ(DueOn(3), none);
    EXPECT_EQ(DueOn(4), cat);
    Spell("cat", 4, true);  // box 4: eight days
    EXPECT_EQ(DueOn(11), none);
    EXPECT_EQ(DueOn(12), cat);
    Spell("cat", 12, false);  // a miss: box 1 again
    EXPECT_EQ(DueOn(13), cat);
    // Right on each due day from box 1 climbs 1, 2, 4, 8 and 16 days and then leaves review.
    int day = 13;
    for (int days : {2, 4, 8, 16}) {
        Spell("cat", day, true);
        EXPECT_EQ(DueOn(day + days - 1), none) << "box after " << day;
        EXPECT_EQ(DueOn(day + days), cat) << "box after " << day;
        day += days;
    }
    Spell("cat", day, true);
    EXPECT_EQ(DueOn(day + 100), none);
}

TEST_F(ReviewRecordTest, APinnedWordIsAlwaysDueAndStaysAfterBeingLearnt) {
    record->Pin(1, "Sun", true, now);
    EXPECT_EQ(DueOn(0), std::vector<std::string>{"sun"});
    int day = 0;
    for (int days : {1, 2, 4, 8, 16, 16}) {
        Spell("sun", day, true);
        EXPECT_EQ(DueOn(day + 1), std::vector<std::string>{"sun"});
        day += days;
    }
    record->Pin(1, "sun", false, now);
    EXPECT_EQ(DueOn(day - 1), std::vector<std::string>{});
    EXPECT_EQ(DueOn(day), std::vector<std::string>{"sun"});  // still in box 5 on its schedule
    Spell("sun", day, true);
    EXPECT_EQ(DueOn(day + 1000), std::vector<std::string>{});  // learnt, once unpinned
}

TEST_F(ReviewRecordTest, AWordLeftBeforeItsEndKeepsItsLettersButIsNoPlayAndJoinsNoOtherWord) {
    Spell("cat", -3, false);  // box 1, due from day -2
    Spell("sun", -3, false);
    LetterEvent e;
    e.child = 1, e.timeMs = now, e.word = "cat", e.expected = "c", e.taken = "c";
    record->Add(e);  // the level is left after cat's first letter, right so far
    e.word = "dog", e.expected = "d", e.taken = "x";
    record->Add(e);  // dog's wrong letter, then the level is left: no play, so dog stays out of review
    e.word = "hat";
    for (const char* letter : {"h", "a", "t"}) {
        e.expected = e.taken = letter;
        record->Add(e);  // hat spelt clean: the two letters left before are not its own
    }
    record->EndWord(30);
    e.word = "sun", e.expected = "s", e.taken = "s";
    record->Add(e);
    record.reset();  // the game closes in the middle of sun
    record = LearningRecord::Open(path, [this] { return now; });
    ASSERT_NE(record, nullptr);
    // Neither cat nor sun moved up by a word left unfinished; dog and hat are not in review.
    EXPECT_EQ(DueOn(0), (std::vector<std::string>{"cat", "sun"}));
    EXPECT_EQ(DueOn(1), (std::vector<std::string>{"cat", "sun"}));
    std::vector<LetterEvent> rows;
    std::string error;
    ASSERT_TRUE(LearningRecord::Read(path, 1, rows, error)) << error;
    std::vector<std::string> letters;
    for (const LetterEvent& r : rows) letters.push_back(r.word + ":" + r.expected + r.taken);
    EXPECT_EQ(letters, (std::vector<std::string>{"cat:c", "cat:cc", "cat:aa", "cat:tt", "sun:s", "sun:ss", "sun:uu",
                                                 "sun:nn", "cat:cc", "dog:dx", "hat:hh", "hat:aa", "hat:tt", "sun:ss"}));
    EXPECT_EQ(Count("word_played"), 3);  // cat and sun three days ago, and hat
}

}  // namespace
}  // namespace letterlanes::children
