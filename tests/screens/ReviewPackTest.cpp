// The Review pack: shown on the theme selection from five words due, its one level made of the due
// words (the longest waiting first, five at most), played by the autoplay bot and moving each word's
// box, its grade kept apart from the shipped packs', and back to the packs afterwards.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "RecordPrinters.h"
#include "ScreenFixture.h"
#include "children/ChildPrefs.h"
#include "children/Days.h"
#include "gameplay/GameManagerController.h"
#include "mywords/MyWords.h"
#include "screens/LevelCompleteViewController.h"
#include "screens/ThemeSelectionViewController.h"

namespace letterlanes::testing {
namespace {

using children::ReviewWord;

std::string StorePath() {
    return (std::filesystem::temp_directory_path() /
            ("review-pack-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".sqlite"))
        .string();
}
void RemoveStore() {
    for (const char* end : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(StorePath() + end);
}

// Noon today, so that whole days counted from it never cross a midnight.
int64_t Noon() {
    const int64_t wall = children::WallClockMs();
    int64_t start = wall - wall % 3'600'000;
    while (children::LocalDay(start - 1) == children::LocalDay(wall)) start -= 3'600'000;
    return start + 12 * 3'600'000;
}

// The record's clock, noon of a day weeks ahead; a test moves it by whole days.
int64_t recordNow = 0;

// Ann (slot 0, the first child) and Ben, Ann playing, with a learning record in the file.
std::unique_ptr<ll::PrefsStore> AnnAndBen() {
    RemoveStore();
    recordNow = Noon() + 40 * children::kDayMs;  // not today, so a time taken from the wall clock shows
    auto store = std::make_unique<children::ChildPrefsStore>(std::make_unique<ll::MemoryPrefsStore>(),
                                                             children::ChildStore::Open(StorePath()));
    store->SelectOrAdd("Ann");
    store->SelectOrAdd("Ben");
    store->Select(0);
    store->UseRecord(children::LearningRecord::Open(StorePath(), [] { return recordNow; }));
    return store;
}

class ReviewPackTest : public ScreenTest {
protected:
    ReviewPackTest() : ScreenTest(AnnAndBen()) {}
    void SetUp() override {
        children = children::ChildrenOf(engine);
        ASSERT_NE(children, nullptr);
        ASSERT_NE(children->record(), nullptr);
        today = children::LocalDay(recordNow);
    }
    void TearDown() override {
        SetGameplayAutoplay(false);
        RemoveStore();
    }
    // Words in review as an earlier session left them.
    void Plant(int child, const std::vector<ReviewWord>& words) {
        children->record()->Drain();  // the year's summary at open writes first
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
        sqlite3_busy_timeout(db, 5000);
        for (const ReviewWord& w : words) {
            const std::string sql = "INSERT INTO review_words (child, word, box, due_day, last_day, pinned) VALUES (" +
                                    std::to_string(child) + ", '" + w.word + "', " + std::to_string(w.box) + ", " +
                                    std::to_string(w.dueDay) + ", " + std::to_string(w.lastDay) + ", " +
                                    std::to_string(w.pinned ? 1 : 0) + ");";
            ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        }
        sqlite3_close(db);
    }
    std::vector<ReviewWord> Review(int child) {
        children->record()->Drain();
        std::vector<ReviewWord> words;
        std::string error;
        EXPECT_TRUE(children::LearningRecord::ReadReview(StorePath(), child, words, error)) << error;
        return words;
    }
    ThemeSelectionViewController* Packs() {
        Open(Scene::ThemeSelection, [](GlobalManager& gm) { gm.currentGameMode = GameMode::Themed; });
        return Screen<ThemeSelectionViewController>();
    }
    // Six words due for Ann, waiting since different days (bike in the last box, pinned), and two
    // that are not due yet.
    void PlantAnnsWords() {
        Plant(0, {{"taxi", 2, today - 1, today - 3},
                  {"bus", 1, today - 4, today - 5},
                  {"traffic light", 3, today, today - 4},
                  {"ferris wheel", 1, today, today - 1},
                  {"car", 1, today + 1, today},
                  {"tram", 1, today - 2, today - 3},
                  {"bike", 5, today - 3, today - 19, true},
                  {"police car", 2, today + 2, today}});
    }

    children::ChildPrefsStore* children = nullptr;
    int64_t today = 0;
};

TEST_F(ReviewPackTest, ThePackShowsFromFiveDueWordsOfTheCurrentChild) {
    // Four due for Ann (one of them pinned, due whatever its day), five for Ben.
    Plant(0, {{"bus", 1, today, today - 1},
              {"car", 2, today - 3, today - 5},
              {"taxi", 1, today - 1, today - 2},
              {"tram", 3, today + 4, today, true},
              {"bike", 1, today + 1, today}});
    Plant(1, {{"bus", 1, today, today - 1},
              {"car", 1, today, today - 1},
              {"taxi", 1, today, today - 1},
              {"tram", 1, today, today - 1},
              {"bike", 1, today, today - 1}});
    ThemeSelectionViewController* packs = Packs();
    ASSERT_NE(packs, nullptr);
    EXPECT_FALSE(packs->reviewButton->activeInHierarchy());
    EXPECT_EQ(State()["screen"]["reviewDue"], 4);
    EXPECT_EQ(packs->AutoplayTarget(), packs->freeThemeButton);  // Countries unless asked
    // A tap where the hidden button would be does nothing.
    Tap(packs->reviewButton);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::ThemeSelection);

    ASSERT_TRUE(children->Select(1));
    packs = Packs();
    ASSERT_TRUE(packs->reviewButton->activeInHierarchy());
    EXPECT_EQ(State()["screen"]["reviewDue"], 5);
    // With My words hidden, Review takes its place in the middle of the row.
    EXPECT_FALSE(packs->myWordsButton->activeInHierarchy());
    EXPECT_FLOAT_EQ(packs->reviewButton->transform().localPosition.x, 0);

    // A fifth word of Ann's comes due tomorrow.
    ASSERT_TRUE(children->Select(0));
    recordNow += children::kDayMs;
    EXPECT_TRUE(Packs()->reviewButton->activeInHierarchy());
}

TEST_F(ReviewPackTest, ItsLevelIsTheDueWordsLongestWaitingFirstAndPlayingItMovesTheirBoxes) {
    PlantAnnsWords();
    ThemeSelectionViewController* packs = Packs();
    ASSERT_TRUE(packs->reviewButton->activeInHierarchy());
    SetGameplayAutoplay(true);
    Tap(packs->reviewButton);
    GlobalManager& gm = GlobalManager::Main();
    EXPECT_EQ(gm.currentTheme, GlobalManager::Theme::Review);
    EXPECT_EQ(gm.currentLevel, 0);
    EXPECT_EQ(LastPlayed(), "Sfx/button_mode");
    ExpectLoadAfter(Scene::Gameplay, 0.5);

    engine.Step();
    auto* director = Screen<GameManagerController>();
    ASSERT_NE(director, nullptr);
    // Six are due; the five waiting longest make the level (of the two due today, ferris wheel comes
    // first by name; traffic light waits), as the shipped words are written. Not due: car,
    // police car.
    EXPECT_EQ(director->words, (std::vector<std::string>{"Bus", "Bike", "Tram", "Taxi", "Ferris Wheel"}));
    EXPECT_EQ(director->wordMode, std::vector<WordMode>(5, WordMode::SingleLetters));

    const double end = engine.time() + 240;
    while (engine.time() < end && gm.currentScene != Scene::LevelComplete) engine.Step();
    ASSERT_EQ(gm.currentScene, Scene::LevelComplete);
    EXPECT_EQ(director->_nTotalWrongLetter, 0);

    // Each word spelt cleanly when due moved up a box and comes back after that box's days; the
    // pinned bike, spelt right from the last box, is kept in review, still pinned; the words not
    // played are where they were.
    EXPECT_EQ(Review(0), (std::vector<ReviewWord>{{"bike", 5, today + 16, today, true},
                                                  {"bus", 2, today + 2, today},
                                                  {"car", 1, today + 1, today},
                                                  {"ferris wheel", 2, today + 2, today},
                                                  {"police car", 2, today + 2, today},
                                                  {"taxi", 3, today + 4, today},
                                                  {"traffic light", 3, today, today - 4},
                                                  {"tram", 2, today + 2, today}}));
    EXPECT_TRUE(Review(1).empty());

    // The grade is the review's own key; the shipped packs' keys stay as they were.
    RunFor(3);
    ASSERT_NE(Screen<LevelCompleteViewController>(), nullptr);
    EXPECT_EQ(gm.GetScore(GlobalManager::Theme::Review, 0), 3);
    const auto prefs = children->shared().All();
    std::vector<std::string> grades;
    for (const auto& [key, value] : prefs)
        if (key.rfind("SCORE_KEY_", 0) == 0) grades.push_back(key);
    EXPECT_EQ(grades, std::vector<std::string>{"SCORE_KEY_THEME9_LEVEL0"});

    // Play on: back to the packs, where two words are still due (traffic light, and bike by its
    // pin), too few for the pack.
    Tap(Screen<LevelCompleteViewController>()->playButton);
    ExpectLoadAfter(Scene::ThemeSelection, 0.5);
    EXPECT_EQ(gm.currentLevel, 0);
    EXPECT_FALSE(Screen<ThemeSelectionViewController>()->reviewButton->activeInHierarchy());
    EXPECT_EQ(State()["screen"]["reviewDue"], 2);
}

// A word only a parent's list holds is played with the voice made for it, as My words plays it; the
// shipped words keep theirs. Review then stands beside My words.
TEST_F(ReviewPackTest, AWordOfAParentsListUsesItsMadeVoiceBesideTheShippedOnes) {
    const std::filesystem::path cache = std::filesystem::temp_directory_path() /
                                        ("ll-review-media-" + std::to_string(::getpid()));
    mywords::MyWords& myWords = mywords::MyWords::Main();
    myWords.SetCacheDir(cache);
    ASSERT_TRUE(myWords.Save(0, {{"grandma", 0}, {"nana", 2}}));
    Plant(0, {{"bus", 1, today - 2, today - 3},
              {"grandma", 1, today - 1, today - 2},
              {"taxi", 1, today, today - 1},
              {"tram", 1, today, today - 1},
              {"bike", 1, today, today - 1}});
    ThemeSelectionViewController* packs = Packs();
    ASSERT_TRUE(packs->reviewButton->activeInHierarchy());
    ASSERT_TRUE(packs->myWordsButton->activeInHierarchy());
    const float step = packs->reviewButton->transform().localPosition.x;
    EXPECT_GT(step, 0);
    EXPECT_FLOAT_EQ(packs->myWordsButton->transform().localPosition.x, -step);

    Tap(packs->reviewButton);
    ExpectLoadAfter(Scene::Gameplay, 0.5);
    auto* director = Screen<GameManagerController>();
    ASSERT_NE(director, nullptr);
    EXPECT_EQ(director->words, (std::vector<std::string>{"Bus", "grandma", "Bike", "Taxi", "Tram"}));
    EXPECT_EQ(director->madeMedia, (std::vector<bool>{false, true, false, false, false}));
    myWords.media().WaitIdle();
    const auto made = myWords.media().Find("grandma");
    // One a frame: effects started in the same frame replace each other.
    director->_nCurrentWordIndex = 1;
    director->PlayWordVoice();
    engine.Step();
    director->_nCurrentWordIndex = 0;
    director->PlayWordVoice();
    engine.Step();
    // A build without a synthesiser plays the word without a voice, as My words does.
    if (!made.voice.empty()) {
        EXPECT_EQ(PlayedCount(made.voice.string()), 1);
    }
    EXPECT_EQ(PlayedCount("Voice/grandma"), 0);
    EXPECT_EQ(PlayedCount("Voice/bus"), 1);
    myWords.SetCacheDir(cache);  // waits for the maker to stop
    std::filesystem::remove_all(cache);
}

TEST_F(ReviewPackTest, AReviewWithNothingDueGoesBackToThePacks) {
    Open(Scene::Gameplay, [](GlobalManager& gm) {
        gm.currentGameMode = GameMode::Themed;
        gm.currentTheme = GlobalManager::Theme::Review;
        gm.currentLevel = 0;
    });
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::ThemeSelection);
    engine.Step();
    EXPECT_NE(Screen<ThemeSelectionViewController>(), nullptr);
}

}  // namespace
}  // namespace letterlanes::testing
