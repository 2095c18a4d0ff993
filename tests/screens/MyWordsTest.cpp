// "My words": the editor page (typing on the keys and the keyboard, what it refuses, saving with the
// grade rule, leaving with unsaved changes), the way in through the parent area's gate, the ninth
// pack in the theme selection, its level list, and a level read from the store.
#include <unistd.h>

#include <filesystem>

#include "ScreenFixture.h"
#include "gameplay/GameManagerController.h"
#include "mywords/MyWords.h"
#include "screens/LevelSelectionViewController.h"
#include "screens/MyWordsViewController.h"
#include "screens/ParentViewController.h"
#include "screens/ThemeSelectionViewController.h"

namespace letterlanes::testing {
namespace {

using mywords::WordList;

class MyWordsTest : public ScreenTest {
protected:
    using ScreenTest::ScreenTest;
    // Voices and cards of the test's words are made in a folder of its own.
    void SetUp() override {
        cache_ = std::filesystem::temp_directory_path() / ("ll-mywords-" + std::to_string(::getpid()));
        myWords().SetCacheDir(cache_);
    }
    void TearDown() override {
        SetMenuAutoplay(false);
        SetGameplayAutoplay(false);
        myWords().SetCacheDir(cache_);  // waits for the maker of the old folder to stop
        std::filesystem::remove_all(cache_);
    }
    std::filesystem::path cache_;
    mywords::MyWords& myWords() { return mywords::MyWords::Main(); }
    MyWordsViewController& Editor() {
        if (!Screen<MyWordsViewController>()) Open(Scene::MyWords);
        return *Screen<MyWordsViewController>();
    }
    // Taps the on-screen keys for `text` (letters and spaces).
    void TapKeys(const std::string& text) {
        MyWordsViewController& e = Editor();
        for (char c : text) Tap(c == ' ' ? e.spaceKey : e.letterKey.at(static_cast<size_t>(c - 'a')));
    }
    void TypeOnKeyboard(const std::string& text) {
        engine.input().FeedText(text);
        engine.Step();
    }
    std::vector<std::string> DraftWords() {
        std::vector<std::string> out;
        for (const auto& w : Editor().draft()) out.push_back(w.text);
        while (!out.empty() && out.back().empty()) out.pop_back();
        return out;
    }
    void Grade(int list, int grade) {
        engine.prefs().Set(mywords::MyWords::GradeKey(list), ll::PrefValue(int64_t{grade}));
    }
    bool HasGrade(int list) { return engine.prefs().Get(mywords::MyWords::GradeKey(list)).has_value(); }
};

TEST_F(MyWordsTest, AListTypedOnTheKeysIsSavedWithItsModes) {
    MyWordsViewController& e = Editor();
    TapKeys("cat");
    EXPECT_EQ(LastPlayed(), "Voice/t");  // each key says its letter
    Tap(e.slotButton[1]);
    TypeOnKeyboard("Ice  Cream");  // the physical keyboard; folded to "ice cream"
    Tap(e.wordModeButton);
    EXPECT_EQ(e.message(), WordModeHelp(1)) << "each mode says what it does";
    Tap(e.wordModeButton);  // word 2: memory word
    EXPECT_EQ(e.message(), WordModeHelp(2));
    Tap(e.slotButton[2]);
    TapKeys("sunx");
    Tap(e.deleteKey);
    EXPECT_TRUE(e.dirty());
    Tap(e.saveButton);
    EXPECT_EQ(myWords().store().List(0), (WordList{{"cat", 0}, {"ice cream", 2}, {"sun", 0}}));
    EXPECT_FALSE(e.dirty());
    EXPECT_EQ(e.message(), "List 1 saved: 3 words");
    // Saved is good news, not drawn in the colour of a refusal.
    const ll::Color saved = e.messageText->color;
    Tap(e.slotButton[3]);
    TapKeys("q");
    Tap(e.saveButton);
    ASSERT_NE(e.message().find("too short"), std::string::npos) << e.message();
    EXPECT_NE(e.messageText->color, saved);
    Tap(e.deleteKey);

    // The whole list's mode at once, in another list.
    Tap(e.listButton[4]);
    EXPECT_EQ(e.openList(), 4);
    TypeOnKeyboard("red\ngreen\nblue");
    Tap(e.listModeButton);
    Tap(e.saveButton);
    EXPECT_EQ(myWords().store().List(4), (WordList{{"red", 1}, {"green", 1}, {"blue", 1}}));
    // Tabs of lists that hold words are drawn in full, the others faint.
    auto alpha = [&](int i) { return e.listButton[static_cast<size_t>(i)]->GetComponent<ll::GUITexture>()->color.a; };
    EXPECT_GT(alpha(0), alpha(1));
    EXPECT_EQ(alpha(0), alpha(4));
    EXPECT_EQ(State()["screen"]["myWords"]["lists"][4][1]["text"], "green");
}

// What the keys cannot make stays in the slot as it was typed, with its message, and the list
// cannot be saved until it is mended: nothing is stored that was not typed.
TEST_F(MyWordsTest, WhatTheKeysCannotMakeStaysAsTypedAndIsNotSaved) {
    struct Case {
        std::string typed;
        std::vector<std::string> words;  // the slots afterwards
        std::string message;             // part of the message shown
    };
    const std::string x64(64, 'x');
    const Case cases[] = {
        {"caf\xc3\xa9", {"caf\xc3\xa9"}, "\"\xc3\xa9\" is not one"},
        {"r2d2", {"r2d2"}, "\"2\" is not one"},
        {"stra\xc3\x9f"
         "e",
         {"stra\xc3\x9f"
          "e"},
         "\"\xc3\x9f\" is not one"},
        {"\xc4\xb0stanbul", {"\xc4\xb0stanbul"}, "\"\xc4\xb0\" is not one"},
        {"abcdefghijklmnopqrs", {"abcdefghijklmnopqrs"}, "at most 16 letters"},
        {std::string(10000, 'x'), {x64}, "at most 16 letters"},
        {"\xff\x01ok", {"\xef\xbf\xbd\xef\xbf\xbdok"}, "letters a to z"},
    };
    for (const Case& c : cases) {
        Open(Scene::MyWords);
        TypeOnKeyboard(c.typed);
        EXPECT_EQ(DraftWords(), c.words) << c.typed.substr(0, 30);
        EXPECT_NE(Editor().message().find(c.message), std::string::npos) << Editor().message();
        Tap(Editor().saveButton);
        EXPECT_EQ(Editor().message().rfind("Word 1: ", 0), 0u) << Editor().message();
        EXPECT_EQ(Editor().selectedSlot(), 0);
        EXPECT_FALSE(myWords().store().AnyFilled()) << c.typed.substr(0, 30);
    }
}

TEST_F(MyWordsTest, APasteIsSplitIntoWordsAndFoldedOnlyExactly) {
    struct Case {
        std::string typed;
        std::vector<std::string> words;  // the slots afterwards
        std::string message;             // part of the message shown
    };
    const Case cases[] = {
        {"\xef\xbc\xb3un", {"sun"}, ""},  // a full-width S
        {"  big   dog ", {"big dog "}, ""},
        {"one, two;three\tfour\r\nfive", {"one", "two", "three", "four", "five"}, ""},
        {"a,b,c,d,e,f,g,h,i,j,k,l", {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, "rest was not taken"},
    };
    for (const Case& c : cases) {
        Open(Scene::MyWords);
        TypeOnKeyboard(c.typed);
        EXPECT_EQ(DraftWords(), c.words) << c.typed.substr(0, 30);
        EXPECT_NE(Editor().message().find(c.message), std::string::npos) << Editor().message();
        EXPECT_FALSE(myWords().store().AnyFilled());
    }
}

// A pasted list with one word of each kind of fault: none of it is stored until every word is
// mended, and then exactly what is shown.
TEST_F(MyWordsTest, APastedListIsSavedOnlyOnceEveryWordIsMended) {
    MyWordsViewController& e = Editor();
    TypeOnKeyboard("na\xc3\xafve, caf\xc3\xa9, c4t, abcdefghijklmnopq");
    EXPECT_EQ(DraftWords(), (std::vector<std::string>{"na\xc3\xafve", "caf\xc3\xa9", "c4t", "abcdefghijklmnopq"}));
    // Each such word is marked in its slot.
    auto mark = [&](size_t slot) { return e.slotModeText[slot]->text; };
    EXPECT_EQ(mark(0), "Letters a-z only");
    EXPECT_EQ(mark(2), "Letters a-z only");
    EXPECT_EQ(mark(3), "Too long");
    Tap(e.saveButton);
    EXPECT_EQ(e.message(), "Word 1: Only the letters a to z: \"\xc3\xaf\" is not one");
    EXPECT_FALSE(myWords().store().AnyFilled());
    auto mend = [&](int slot, int deletes, const std::string& typed) {
        Tap(e.slotButton[static_cast<size_t>(slot)]);
        for (int i = 0; i < deletes; ++i) Tap(e.deleteKey);
        TypeOnKeyboard(typed);
    };
    mend(0, 5, "naive");  // one delete takes the whole ï
    Tap(e.saveButton);
    EXPECT_EQ(e.message(), "Word 2: Only the letters a to z: \"\xc3\xa9\" is not one");
    mend(1, 1, "e");
    mend(2, 2, "at");
    Tap(e.saveButton);
    EXPECT_EQ(e.message(), "Word 4: \"abcdefghijklmnop...\" is too long: a word has 2 to 16 letters");
    EXPECT_EQ(e.selectedSlot(), 3);
    EXPECT_FALSE(myWords().store().AnyFilled());
    mend(3, 1, "");
    Tap(e.saveButton);
    EXPECT_EQ(e.message(), "List 1 saved: 4 words");
    for (size_t slot = 0; slot < 4; ++slot) EXPECT_EQ(mark(slot), "One by one");
    EXPECT_EQ(mywords::WordsOf(myWords().store().List(0)),
              (std::vector<std::string>{"naive", "cafe", "cat", "abcdefghijklmnop"}));
}

TEST_F(MyWordsTest, SaveStoresNothingWhileAWordIsWrong) {
    MyWordsViewController& e = Editor();
    TypeOnKeyboard("cat\ndog\ncat");
    Tap(e.saveButton);
    EXPECT_NE(e.message().find("\"cat\" is in this list twice"), std::string::npos);
    Tap(e.slotButton[2]);
    Tap(e.deleteKey);
    Tap(e.deleteKey);  // "c"
    Tap(e.saveButton);
    EXPECT_EQ(e.message(), "Word 3: \"c\" is too short: a word has 2 to 16 letters");
    EXPECT_EQ(e.selectedSlot(), 2);
    EXPECT_FALSE(myWords().store().AnyFilled());
    // Empty slots are dropped: the list closes up.
    Tap(e.deleteKey);
    Tap(e.slotButton[6]);
    TapKeys("owl");
    Tap(e.saveButton);
    EXPECT_EQ(mywords::WordsOf(myWords().store().List(0)), (std::vector<std::string>{"cat", "dog", "owl"}));
}

TEST_F(MyWordsTest, AListKeepsItsGradeOnlyWhileItsWordsStayTheSame) {
    myWords().Save(0, {{"cat", 0}, {"dog", 0}});
    myWords().Save(1, {{"sun", 0}});
    Grade(0, 3);
    Grade(1, 2);
    MyWordsViewController& e = Editor();
    Tap(e.listModeButton);  // modes only
    Tap(e.saveButton);
    EXPECT_TRUE(HasGrade(0));
    TypeOnKeyboard("\nemu");  // a word more
    Tap(e.saveButton);
    EXPECT_FALSE(HasGrade(0));
    EXPECT_TRUE(HasGrade(1));
}

TEST_F(MyWordsTest, LeavingOrSwitchingWithUnsavedChangesAsksForASecondTap) {
    MyWordsViewController& e = Editor();
    TapKeys("fox");
    Tap(e.listButton[1]);
    EXPECT_EQ(e.openList(), 0);
    EXPECT_NE(e.message().find("not saved"), std::string::npos);
    Tap(e.backButton);  // another request: warned again
    EXPECT_EQ(engine.sceneName(), "MyWords");
    Tap(e.backButton);
    EXPECT_EQ(LastPlayed(), "Sfx/button_back");
    ExpectLoadAfter(Scene::Parent, 0.5);
    EXPECT_FALSE(myWords().store().AnyFilled());
}

// The bot waits while a parent types, saves once typing has paused, then goes back.
TEST_F(MyWordsTest, AutoplaySavesAnEditedListThenLeaves) {
    SetMenuAutoplay(true);
    MyWordsViewController& e = Editor();
    RunFor(3);
    EXPECT_EQ(engine.sceneName(), "MyWords");  // nothing typed, nothing stored: it waits
    TypeOnKeyboard("owl");
    RunFor(1.2);
    TypeOnKeyboard("s");
    RunFor(1.2);
    EXPECT_FALSE(myWords().store().AnyFilled());  // still typing
    RunFor(2);
    EXPECT_EQ(mywords::WordsOf(myWords().store().List(0)), (std::vector<std::string>{"owls"}));
    EXPECT_FALSE(e.dirty());
    RunFor(3);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Parent);
}

// A phone (640 x 360 dp): the list pane, and the keyboard pane a tapped slot opens.
class MyWordsPhoneTest : public MyWordsTest {
protected:
    MyWordsPhoneTest() : MyWordsTest(1280, 720, 320) {}
    std::string Pane() { return State()["screen"]["myWords"]["pane"]; }
};

TEST_F(MyWordsPhoneTest, ASlotOpensTheKeyboardPaneAndDoneOrBackReturnsToTheList) {
    MyWordsViewController& e = Editor();
    ASSERT_TRUE(e.phoneLayout());
    EXPECT_EQ(Pane(), "list");
    EXPECT_FALSE(e.letterKey[0]->activeInHierarchy());
    EXPECT_TRUE(e.slotButton[2]->activeInHierarchy());
    EXPECT_EQ(e.message(), "Tap a box to type a word, then tap Save");  // the keys are not on this pane

    Tap(e.slotButton[2]);
    EXPECT_EQ(Pane(), "keyboard");
    EXPECT_EQ(e.selectedSlot(), 2);
    EXPECT_EQ(e.message(), "Type the word on the keys, then tap Done") << "this pane has Done, not boxes or Save";
    EXPECT_FALSE(e.saveButton->activeInHierarchy());
    TapKeys("cat");
    TypeOnKeyboard("S");  // the physical keyboard types here too
    Tap(e.deleteKey);
    EXPECT_EQ(e.typedText->text, "cat|");
    // The keys stand over the whole width: q at the left edge, p at the right, both on screen.
    const ll::Vec2 q = Centre(*e.letterKey['q' - 'a']), p = Centre(*e.letterKey['p' - 'a']);
    EXPECT_LT(q.x, 1280 * 0.1f);
    EXPECT_GT(p.x, 1280 * 0.9f);
    Tap(e.doneButton);
    EXPECT_EQ(Pane(), "list");
    EXPECT_EQ(e.draft()[2].text, "cat");

    // Typing in the list pane goes into the selected slot; the back key leaves the keyboard pane first.
    TypeOnKeyboard("s");
    EXPECT_EQ(e.draft()[2].text, "cats");
    Tap(e.slotButton[3]);
    PressKey(ll::KeyCode::Escape);
    EXPECT_EQ(Pane(), "list");
    EXPECT_EQ(engine.sceneName(), "MyWords");
    Tap(e.saveButton);
    EXPECT_EQ(mywords::WordsOf(myWords().store().List(0)), (std::vector<std::string>{"cats"}));
}

TEST_F(MyWordsPhoneTest, AutoplayLeavesTheKeyboardPaneThenSaves) {
    SetMenuAutoplay(true);
    MyWordsViewController& e = Editor();
    Tap(e.slotButton[0]);
    TypeOnKeyboard("owl");
    RunFor(3.5);
    EXPECT_EQ(Pane(), "list");  // Done first: the save button is on the list pane
    RunFor(2.5);
    EXPECT_EQ(mywords::WordsOf(myWords().store().List(0)), (std::vector<std::string>{"owl"}));
    RunFor(3);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::Parent);
}

TEST_F(MyWordsTest, ATabletShowsTheOnePage) {
    MyWordsViewController& e = Editor();
    EXPECT_EQ(State()["screen"]["myWords"]["pane"], "page");
    Tap(e.slotButton[1]);
    EXPECT_EQ(State()["screen"]["myWords"]["pane"], "page");
    EXPECT_TRUE(e.letterKey[0]->activeInHierarchy());
    EXPECT_TRUE(e.saveButton->activeInHierarchy());
    EXPECT_FALSE(e.doneButton->activeInHierarchy());
}

TEST_F(MyWordsTest, TheEditorIsBehindTheParentAreasGate) {
    Open(Scene::Parent);
    auto* parent = Screen<ParentViewController>();
    ASSERT_NE(parent->parentGate, nullptr);
    for (bool right : {false, true}) {
        Tap(parent->myWordsButton);
        ParentGate& gate = *parent->parentGate;
        ASSERT_TRUE(gate.isOpen());
        Type(gate, right ? gate.Answer : (gate.Answer == "000" ? "111" : "000"));
        RunFor(2);
        EXPECT_EQ(engine.sceneName(), right ? "MyWords" : "Parent");
    }
}

TEST_F(MyWordsTest, TheNinthPackShowsOnceAListIsFilledAndOpensItsFilledLists) {
    auto theme = [&] {
        Open(Scene::ThemeSelection, [](GlobalManager& gm) { gm.currentGameMode = GameMode::Themed; });
        return Screen<ThemeSelectionViewController>();
    };
    EXPECT_FALSE(theme()->myWordsButton->activeSelf());
    myWords().Save(3, {{"cat", 0}});
    myWords().Save(6, {{"dog", 1}});
    Grade(3, 2);
    ThemeSelectionViewController* screen = theme();
    ASSERT_TRUE(screen->myWordsButton->activeSelf());
    Tap(screen->myWordsButton);
    EXPECT_EQ(GlobalManager::Main().currentTheme, GlobalManager::Theme::MyWords);
    ExpectLoadAfter(Scene::LevelSelection, 0.5);
    RunFor(0.1);
    const nlohmann::json levels = State()["screen"]["levels"];
    for (int L = 0; L < 9; ++L) EXPECT_EQ(levels[L]["locked"], L != 3 && L != 6) << L;
    EXPECT_EQ(levels[3]["grade"], "Images/Interfaces/Common/rating_2");
    EXPECT_EQ(State()["screen"]["title"], "Images/Interfaces/LevelSelection/title_theme8");
}

TEST_F(MyWordsTest, ALevelReadsItsWordsFromTheStore) {
    myWords().Save(2, {{"owl", 1}, {"big cat", 2}});
    ll::ScopedLogCapture log;
    Open(Scene::Gameplay, [](GlobalManager& gm) {
        gm.currentGameMode = GameMode::Themed;
        gm.currentTheme = GlobalManager::Theme::MyWords;
        gm.currentLevel = 2;
    });
    auto* director = engine.FindObjectOfType<GameManagerController>();
    ASSERT_NE(director, nullptr);
    EXPECT_FALSE(director->levelFailed);
    EXPECT_EQ(director->words, (std::vector<std::string>{"owl", "big cat"}));
    EXPECT_EQ(director->wordMode, (std::vector<WordMode>{WordMode::RowOfThree, WordMode::Memory}));
    // The letters keep their shipped voices.
    ASSERT_NE(director->letterVoicesht["o"], nullptr);
    EXPECT_EQ(director->letterVoicesht["o"]->path, "Voice/o");

    // An empty list cannot be played: back to the level list.
    Open(Scene::Gameplay, [](GlobalManager& gm) { gm.currentLevel = 5; });
    RunFor(0.2);
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
    EXPECT_EQ(log.Count("my words list 6 holds no words"), 1u);
}

// Where no voice or card can be made (here: a cache folder that cannot be written), the words are
// played without them, each said once in the log, and the level still ends.
TEST_F(MyWordsTest, WordsWithoutMediaArePlayedToTheEnd) {
    myWords().SetCacheDir("/proc/no-such-folder/cache");
    myWords().Save(0, {{"elk", 0}, {"gnu", 0}});
    myWords().media().WaitIdle();
    ll::ScopedLogCapture log;
    SetGameplayAutoplay(true);
    Open(Scene::Gameplay, [](GlobalManager& gm) {
        gm.currentGameMode = GameMode::Themed;
        gm.currentTheme = GlobalManager::Theme::MyWords;
        gm.currentLevel = 0;
    });
    RunFor(40);
    SetGameplayAutoplay(false);
    EXPECT_EQ(GlobalManager::Main().currentScene, Scene::LevelComplete);
    for (const char* word : {"\"elk\" has no voice", "\"elk\" has no card", "\"gnu\" has no voice"})
        EXPECT_EQ(log.Count(word), 1u) << word;
}

}  // namespace
}  // namespace letterlanes::testing
