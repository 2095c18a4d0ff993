// The parent area's report panel: opened through the gate on the current child's record, the
// figures as the record gives them, another child's report, the CSV saved into the documents
// folder and named on the page, "Record incomplete" when letters were lost, and the hardest words'
// pin toggles, a finger high on a phone.
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "ScreenFixture.h"
#include "children/ChildPrefs.h"
#include "children/Days.h"
#include "children/RecordExport.h"
#include "children/Review.h"
#include "screens/ParentViewController.h"
#include "screens/TouchTargets.h"
#include "touchkit/UIButton.h"

namespace letterlanes::testing {
namespace {

namespace fs = std::filesystem;

fs::path Folder() {
    return fs::temp_directory_path() /
           ("report-panel-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
}

// Ann and Ben, Ben current, with a record file beside them.
std::unique_ptr<ll::PrefsStore> TwoChildren() {
    fs::remove_all(Folder());
    fs::create_directories(Folder());
    const std::string path = (Folder() / "prefs.sqlite").string();
    auto store = std::make_unique<children::ChildPrefsStore>(std::make_unique<ll::MemoryPrefsStore>(),
                                                             children::ChildStore::Open(path));
    store->SelectOrAdd("Ann");
    store->SelectOrAdd("Ben");
    store->UseRecord(children::LearningRecord::Open(path));
    return store;
}

class ReportPanelTest : public ScreenTest {
protected:
    ReportPanelTest(int width = 1280, int height = 800, float dpi = 160)
        : ScreenTest(TwoChildren(), width, height, dpi) {}
    void SetUp() override {
        ::setenv("XDG_DOCUMENTS_DIR", (Folder() / "Documents").c_str(), 1);
        store = children::ChildrenOf(engine);
        ASSERT_NE(store, nullptr);
        record = store->record();
        ASSERT_NE(record, nullptr);
    }
    void TearDown() override {
        ::unsetenv("XDG_DOCUMENTS_DIR");
        fs::remove_all(Folder());
    }
    // A word spelt by `child` now, with a wrong letter taken before each letter named in `wrong`.
    void Play(int child, const std::string& word, const std::string& wrong = "") {
        for (char c : word) {
            children::LetterEvent e;
            e.child = child, e.timeMs = children::WallClockMs(), e.word = word, e.expected = std::string(1, c);
            if (const auto at = wrong.find(c); at != std::string::npos && at + 1 < wrong.size()) {
                e.taken = std::string(1, wrong[at + 1]);
                record->Add(e);
            }
            e.taken = e.expected;
            record->Add(e);
        }
        record->EndWord(90);
    }
    void OpenReport() {
        Open(Scene::Parent);
        parent = Screen<ParentViewController>();
        ASSERT_NE(parent, nullptr);
        Tap(parent->reportButton);
        ASSERT_FALSE(parent->reportPanel->activeInHierarchy()) << "the gate comes first";
        ASSERT_TRUE(parent->parentGate->ParentGateGameObject->activeSelf());
        Type(*parent->parentGate, parent->parentGate->Answer);
        RunFor(2.0);
        ASSERT_TRUE(parent->reportPanel->activeInHierarchy());
    }
    std::string Shown() {
        nlohmann::json screen;
        parent->FillState(screen);
        std::string all;
        for (const auto& t : screen["report"]["texts"]) all += t.get<std::string>() + "|";
        return all;
    }
    size_t ReportBars() {
        nlohmann::json screen;
        parent->FillState(screen);
        return screen["report"]["bars"].get<size_t>();
    }
    // The rows as --state-out gives them: "word" or "word (pinned)".
    std::vector<std::string> Rows() {
        nlohmann::json screen;
        parent->FillState(screen);
        std::vector<std::string> rows;
        for (const auto& w : screen["report"]["words"])
            rows.push_back(w["word"].get<std::string>() + (w["pinned"].get<bool>() ? " (pinned)" : ""));
        return rows;
    }
    std::string PinLabel(size_t row) { return parent->pinButton.at(row)->GetComponentInChildren<ll::GUIText>()->text; }
    std::vector<std::string> PinnedIn(int child) {
        record->Drain();
        std::vector<children::ReviewWord> words;
        std::string error;
        EXPECT_TRUE(children::LearningRecord::ReadReview(record->path(), child, words, error)) << error;
        std::vector<std::string> pinned;
        for (const auto& w : words)
            if (w.pinned) pinned.push_back(w.word);
        return pinned;
    }
    static bool Due(const std::vector<children::ReviewWord>& due, const std::string& word) {
        return std::any_of(due.begin(), due.end(), [&](const children::ReviewWord& w) { return w.word == word; });
    }
    children::ChildPrefsStore* store = nullptr;
    children::LearningRecord* record = nullptr;
    ParentViewController* parent = nullptr;
};

TEST_F(ReportPanelTest, APinToggleKeepsAHardWordInReviewAndLetsItGo) {
    Play(1, "dog", "db");
    Play(1, "dog", "db");
    Play(1, "Bed", "ex");  // the record keeps words in lower case
    Play(1, "sun", "sz");
    Play(1, "sun");
    OpenReport();
    ASSERT_EQ(Rows(), (std::vector<std::string>{"dog", "bed", "sun"}));
    ASSERT_EQ(parent->pinButton.size(), 3u);
    EXPECT_EQ(PinLabel(1), "Pin");
    EXPECT_FALSE(Due(children::DueForReview(engine), "sun")) << "missed today: due tomorrow";

    Tap(parent->pinButton[2]);  // sun
    EXPECT_EQ(Rows(), (std::vector<std::string>{"dog", "bed", "sun (pinned)"})) << "shown at once";
    EXPECT_EQ(PinLabel(2), "Pinned");
    EXPECT_TRUE(Due(children::DueForReview(engine), "sun")) << "a pinned word is due today";
    Tap(parent->pinButton[1]);  // bed
    EXPECT_EQ(PinnedIn(1), (std::vector<std::string>{"bed", "sun"}));
    EXPECT_EQ(Rows()[1], "bed (pinned)");

    // The pin follows the file: a report opened again shows it, and unpinning lets the word go.
    Tap(parent->closeReportButton);
    OpenReport();
    EXPECT_EQ(Rows(), (std::vector<std::string>{"dog", "bed (pinned)", "sun (pinned)"}));
    Tap(parent->pinButton[2]);
    EXPECT_EQ(Rows()[2], "sun");
    EXPECT_EQ(PinLabel(2), "Pin");
    EXPECT_FALSE(Due(children::DueForReview(engine), "sun"));
    EXPECT_EQ(PinnedIn(1), std::vector<std::string>{"bed"});

    // Another child's report pins for that child.
    Play(0, "cat", "ca");
    Tap(parent->nextChildButton);
    ASSERT_EQ(Rows(), std::vector<std::string>{"cat"});
    Tap(parent->pinButton[0]);
    EXPECT_EQ(PinnedIn(0), std::vector<std::string>{"cat"});
    EXPECT_EQ(PinnedIn(1), std::vector<std::string>{"bed"});
}

// The phone layout: as many rows as fit, each toggle a finger high, over the panel and clear of
// the next row and of the wrist strip.
class PhoneReportTest : public ReportPanelTest {
protected:
    PhoneReportTest() : ReportPanelTest(2400, 1080, 400) {}
};

TEST_F(PhoneReportTest, RowsStayAFingerHighAndAsManyAsFit) {
    for (const char* word : {"ant", "bee", "cow", "dog", "eel", "fox", "gnu", "hen", "ibis", "jay", "kiwi"})
        Play(1, word, std::string(1, word[0]) + "z");
    Play(1, "traffic light", "tz"), Play(1, "traffic light", "tz");  // the hardest, played twice
    OpenReport();
    // A long word's figure goes under it rather than under its toggle; a short one's stays beside it.
    EXPECT_NE(Shown().find("|traffic light:\nright 0 of 2|ant: right 0 of 1|"), std::string::npos) << Shown();
    const size_t n = parent->pinButton.size();
    EXPECT_GE(n, 2u);
    EXPECT_LT(n, 10u) << "ten rows do not fit a phone";
    const float leastPx = kLeastTouchDp * 400 / 160.0f;
    float below = 1e9f;
    for (size_t i = 0; i < n; ++i) {
        const ll::Rect r = UIButton::getButton(parent->pinButton[i])->getRect();
        EXPECT_GE(r.height, leastPx) << i;
        EXPECT_GE(r.width, leastPx) << i;
        EXPECT_LE(r.y + r.height, below) << "row " << i << " overlaps the row above";
        EXPECT_GE(r.y, UIButton::kWristStrip * 1080) << i;
        EXPECT_LE(r.x + r.width, 2400) << i;
        below = r.y;
    }
    // The last row that fit is the one a tap pins.
    Tap(parent->pinButton[n - 1]);
    EXPECT_EQ(PinnedIn(1).size(), 1u);
}

TEST_F(ReportPanelTest, ShowsTheCurrentChildsFiguresAndThenTheNextChilds) {
    Play(1, "dog", "db");  // b taken for d
    Play(1, "dog", "db");
    Play(1, "bed");
    Play(0, "sun", "sz");
    children::LevelResult level;
    level.child = 1, level.timeMs = children::WallClockMs(), level.stars = 2;
    record->EndLevel(level);
    OpenReport();
    const std::string ben = Shown();
    EXPECT_NE(ben.find("Ben's record|"), std::string::npos) << ben;
    EXPECT_NE(ben.find("Letters mixed up most\nb taken for d: 2 times|"), std::string::npos) << ben;
    EXPECT_NE(ben.find("Hardest words|dog: right 0 of 2|"), std::string::npos) << ben;
    EXPECT_EQ(ben.find("Record incomplete"), std::string::npos);
    EXPECT_EQ(ben.find("sun"), std::string::npos) << "Ann's words are hers";
    EXPECT_NE(ben.find("|2|8 weeks ago|this week|"), std::string::npos) << "this week's stars above its bar: " << ben;
    EXPECT_NE(ben.find("|4.5|14 days ago|today|"), std::string::npos) << "three words of 90 s today: " << ben;
    EXPECT_EQ(ReportBars(), 8u + 14u);
    ASSERT_TRUE(parent->nextChildButton->activeInHierarchy());

    Tap(parent->nextChildButton);
    const std::string ann = Shown();
    EXPECT_NE(ann.find("Ann's record|"), std::string::npos) << ann;
    EXPECT_NE(ann.find("z taken for s: 1 time|"), std::string::npos) << ann;
    Tap(parent->nextChildButton);
    EXPECT_NE(Shown().find("Ben's record|"), std::string::npos) << "round again";

    Tap(parent->closeReportButton);
    EXPECT_FALSE(parent->reportPanel->activeInHierarchy());
    EXPECT_TRUE(parent->reportButton->activeInHierarchy());
}

TEST_F(ReportPanelTest, SavesTheChildsRecordInTheDocumentsFolderAndNamesTheFile) {
    Play(1, "cat", "cx");
    OpenReport();
    Tap(parent->exportButton);
    const fs::path file = Folder() / "Documents" /
                          children::RecordFileName("Ben", children::LocalDay(children::WallClockMs()));
    ASSERT_TRUE(fs::exists(file)) << parent->exportText->text;
    EXPECT_EQ(parent->exportText->text, "Saved as " + file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 5) << csv;  // the header and four letters
    EXPECT_NE(csv.find("Ben,"), std::string::npos);

    // A folder that cannot be made says why, on the page.
    ::setenv("XDG_DOCUMENTS_DIR", (file / "inside-a-file").c_str(), 1);
    Tap(parent->exportButton);
    EXPECT_EQ(parent->exportText->text.rfind("Could not save: ", 0), 0u) << parent->exportText->text;
}

TEST_F(ReportPanelTest, SaysTheRecordIsIncompleteWhenLettersWereLost) {
    record->Drain();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((Folder() / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON learning_record BEGIN SELECT RAISE(ABORT, 'disk "
                           "full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    Play(1, "cat");
    OpenReport();
    EXPECT_NE(Shown().find("Record incomplete: some letters could not be saved."), std::string::npos) << Shown();
    Tap(parent->nextChildButton);
    EXPECT_EQ(Shown().find("Record incomplete"), std::string::npos) << "Ann lost nothing";
}

}  // namespace
}  // namespace letterlanes::testing
