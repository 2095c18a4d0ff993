// The parent area's children panel: opened through the gate; adds children with default names
// and unused pictures up to six; a picture tap cycles the stored picture; a name tap renames on
// the keys or the keyboard (a refused name says why and stays unstored); Remove asks twice.
#include <algorithm>
#include <filesystem>

#include "ScreenFixture.h"
#include "children/ChildPrefs.h"
#include "screens/ParentViewController.h"
#include "screens/TitleViewController.h"

namespace letterlanes::testing {
namespace {

// The path holds the running test's name, so it can be worked out again at any point of the test
// and two different tests never share a store.
std::string StorePath() {
    return (std::filesystem::temp_directory_path() /
            ("children-panel-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
             ".sqlite"))
        .string();
}

void RemoveStore() {
    for (const char* end : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(StorePath() + end);
}

// Files left by a run that stopped before TearDown are removed first; otherwise their children
// would join Ann, and the exact lists the tests compare would fail.
std::unique_ptr<ll::PrefsStore> OneChild() {
    RemoveStore();
    auto store = std::make_unique<children::ChildPrefsStore>(std::make_unique<ll::MemoryPrefsStore>(),
                                                             children::ChildStore::Open(StorePath()));
    store->SelectOrAdd("Ann");
    return store;
}

// Each test starts in the parent area with Ann as the one child, in slot 0. Checks on names and
// pictures read the store rather than the panel's labels, so they prove what was kept and not just
// what is shown.
class ChildrenPanelTest : public ScreenTest {
protected:
    ChildrenPanelTest() : ScreenTest(OneChild()) {}
    void SetUp() override {
        Open(Scene::Parent);
        parent = Screen<ParentViewController>();
        ASSERT_NE(parent, nullptr);
        store = children::ChildrenOf(engine);
        ASSERT_NE(store, nullptr);
    }
    void TearDown() override { RemoveStore(); }
    // Through the gate, answered right.
    void OpenPanel() {
        Tap(parent->childrenButton);
        ASSERT_TRUE(parent->parentGate->ParentGateGameObject->activeSelf());
        // The gate's question may differ from one opening to the next, so the right answer is read
        // from the gate itself.
        Type(*parent->parentGate, parent->parentGate->Answer);
        RunFor(2.0);  // the gate lets go
        ASSERT_TRUE(parent->childrenPanel->activeInHierarchy());
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const children::Child& c : store->children().Children()) names.push_back(c.name);
        return names;
    }
    std::vector<int> Pictures() const {
        std::vector<int> pictures;
        for (const children::Child& c : store->children().Children()) pictures.push_back(c.picture);
        return pictures;
    }

    // The panel open with Ann and "Child 2", the second's name in the entry.
    void RenameSecond() {
        OpenPanel();
        Tap(parent->addChildButton);
        ASSERT_EQ(parent->nameButton.size(), 2u);
        Tap(parent->nameButton[1]);
        ASSERT_TRUE(parent->renamePanel->activeInHierarchy());
        // The list of children and the name entry take turns: while a name is being edited, the
        // row is hidden.
        ASSERT_FALSE(parent->childrenRow->activeInHierarchy());
    }
    void EraseAll() {
        // Thirty taps are more than the longest text typed here, 21 letters. The surplus taps meet
        // an empty entry and must do no harm.
        for (int i = 0; i < 30; ++i) Tap(parent->deleteKey);
    }
    void TapKeys(const std::string& letters) {
        // Takes lower-case a to z and the space: 'b' is key 1. Any other character gives an index
        // outside letterKey, and at() throws.
        for (char c : letters) Tap(c == ' ' ? parent->spaceKey : parent->letterKey.at(static_cast<size_t>(c - 'a')));
    }
    void TypeOnKeyboard(const std::string& text) {
        engine.input().FeedText(text);
        // The text is only queued until a frame runs, so the step must come before the entry is
        // read.
        engine.Step();
    }
    std::string Typed() const { return State()["screen"]["children"]["rename"]["typed"]; }
    std::string Message() const { return State()["screen"]["children"]["rename"]["message"]; }

    ParentViewController* parent = nullptr;
    children::ChildPrefsStore* store = nullptr;
};

TEST_F(ChildrenPanelTest, TheGateStandsBeforeThePanel) {
    Tap(parent->childrenButton);
    // The answer could itself be 000, so the wrong one is chosen against it.
    const std::string wrong = parent->parentGate->Answer == "000" ? "111" : "000";
    Type(*parent->parentGate, wrong);
    // The same wait as after a right answer in OpenPanel, so a panel that was merely slow to open
    // would be caught.
    RunFor(2.0);
    EXPECT_FALSE(parent->childrenPanel->activeInHierarchy());
    EXPECT_EQ(Names(), std::vector<std::string>{"Ann"});
}

TEST_F(ChildrenPanelTest, AddGivesDefaultNamesAndUnusedPicturesUpToSixAndTheTitleShowsTheRow) {
    OpenPanel();
    ASSERT_EQ(parent->childButton.size(), 1u);
    Tap(parent->addChildButton);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Child 2"}));
    EXPECT_EQ(Pictures(), (std::vector<int>{0, 1}));
    EXPECT_EQ(parent->childButton.size(), 2u);
    // A name taken by a child named by hand is skipped.
    ASSERT_TRUE(store->children().Add("child 3", 2).ok());
    // The lower-case "child 3" blocks the default name "Child 3", so names are compared without
    // regard to case. Three taps make Child 4, 5 and 6; the fourth already finds six children and
    // adds nothing.
    for (int k = 0; k < 4; ++k) Tap(parent->addChildButton);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Child 2", "child 3", "Child 4", "Child 5", "Child 6"}));
    // The child added by hand took picture 2, so the next ones get 3, 4 and 5, the lowest still
    // unused.
    EXPECT_EQ(Pictures(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(parent->childButton.size(), 6u);
    EXPECT_EQ(parent->addChildText->text, "Six children: the most");

    // The seventh add is refused.
    Tap(parent->addChildButton);
    EXPECT_EQ(store->children().Children().size(), 6u);

    Tap(parent->closeChildrenButton);
    EXPECT_FALSE(parent->childrenPanel->activeInHierarchy());
    Tap(parent->backButton);
    RunFor(1.5);
    auto* title = Screen<TitleViewController>();
    ASSERT_NE(title, nullptr);
    // The title is opened anew here, and its row must show the children added in the parent area.
    EXPECT_EQ(title->avatarButton.size(), 6u);
    EXPECT_TRUE(title->avatarRow->activeInHierarchy());
}

// With no child named yet, the player so far becomes "Child 1" beside the new one.
TEST_F(ChildrenPanelTest, TheFirstAddNamesThePlayerSoFarToo) {
    // Ann is removed before the panel opens, so it starts with an empty list.
    ASSERT_TRUE(store->Remove(0));
    OpenPanel();
    EXPECT_TRUE(parent->childButton.empty());
    Tap(parent->addChildButton);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Child 1", "Child 2"}));
    EXPECT_EQ(Pictures(), (std::vector<int>{0, 1}));
    // Adding a child does not switch to it: the player so far keeps slot 0, now under the name
    // "Child 1".
    EXPECT_EQ(store->currentSlot(), 0);
}

TEST_F(ChildrenPanelTest, APictureTapCyclesThroughTheThirteenBuses) {
    OpenPanel();
    Tap(parent->childButton.at(0));
    EXPECT_EQ(store->children().InSlot(0)->picture, 1);
    EXPECT_EQ(parent->childButton.at(0)->GetComponent<ll::GUITexture>()->texture, GlobalManager::GetCarSkinThumbnail(1));
    // The first tap went from picture 0 to 1; eleven more reach 12, the last of the thirteen, and
    // the twelfth wraps to 0. The button is looked up for each tap, so the loop holds even if the
    // panel builds its buttons again.
    for (int k = 0; k < 12; ++k) Tap(parent->childButton.at(0));
    EXPECT_EQ(store->children().InSlot(0)->picture, 0);  // 13 taps: round to the first again
}

TEST_F(ChildrenPanelTest, RemoveNeedsASecondTapSoonAndAnythingElseDisarmsIt) {
    OpenPanel();
    Tap(parent->addChildButton);
    Tap(parent->addChildButton);
    ASSERT_EQ(Names(), (std::vector<std::string>{"Ann", "Child 2", "Child 3"}));

    Tap(parent->removeButton.at(1));  // armed, red
    EXPECT_EQ(Names().size(), 3u);
    const ll::GUITexture* look = parent->removeButton.at(1)->GetComponent<ll::GUITexture>();
    // Armed is told by the colour: red at least 0.3 above green. Disarmed, the two lie within 0.1,
    // so a half-changed tint passes neither check.
    EXPECT_GT(look->color.r, look->color.g + 0.3f);

    Tap(parent->childButton.at(0));  // anything else disarms
    look = parent->removeButton.at(1)->GetComponent<ll::GUITexture>();
    EXPECT_LT(look->color.r, look->color.g + 0.1f);
    // Since the button was disarmed, this counts as a first tap again: it arms and removes
    // nothing.
    Tap(parent->removeButton.at(1));
    EXPECT_EQ(Names().size(), 3u);

    RunFor(ParentViewController::kRemoveArmedSeconds + 0.5);  // too late: disarmed
    // The arming from the tap before has run out, so this too is a first tap.
    Tap(parent->removeButton.at(1));
    EXPECT_EQ(Names().size(), 3u);

    // The button at 1 is still armed from the tap above. Arming the one at 2 takes that away, so
    // the next tap on 1 arms it once more and the tap after that removes.
    Tap(parent->removeButton.at(2));  // arming another one disarms the first
    Tap(parent->removeButton.at(1));
    EXPECT_EQ(Names().size(), 3u);

    Tap(parent->removeButton.at(1));  // the second tap in time
    // The children left keep their names: Child 3 moves up in the list but is not renumbered.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Child 3"}));
    EXPECT_EQ(parent->childButton.size(), 2u);
}

TEST_F(ChildrenPanelTest, ANameTypedOnTheKeysAndTheKeyboardIsStoredAndKeptAcrossARestart) {
    RenameSecond();
    EXPECT_EQ(Typed(), "Child 2");
    EraseAll();
    EXPECT_EQ(Typed(), "");
    // The keys start each word with a capital; the keyboard types as typed.
    TapKeys("ben ");
    TypeOnKeyboard("Jo\xC3\xAB");
    EXPECT_EQ(Typed(), "Ben Jo\xC3\xAB");
    // The last letter is the two bytes C3 AB in UTF-8. Removing a single byte would leave a broken
    // character; the whole letter goes, leaving "Ben Jo". The e that follows is inside a word, so
    // it stays small.
    PressKey(ll::KeyCode::Backspace);  // the whole two-byte letter
    TapKeys("e");
    EXPECT_EQ(Typed(), "Ben Joe");
    Tap(parent->renameDoneButton);
    EXPECT_FALSE(parent->renamePanel->activeInHierarchy());
    EXPECT_TRUE(parent->childrenRow->activeInHierarchy());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Ben Joe"}));
    ASSERT_EQ(parent->nameButton.size(), 2u);
    EXPECT_EQ(parent->nameButton[1]->GetComponentInChildren<ll::GUIText>()->text, "Ben Joe");
    // Return finishes too.
    Tap(parent->nameButton[0]);
    // The entry opens with the stored name and typing adds to its end: "Ann" and "na" give
    // "Annna".
    TypeOnKeyboard("na");
    PressKey(ll::KeyCode::Return);
    EXPECT_FALSE(parent->renamePanel->activeInHierarchy());

    // A second store opened on the same file stands in for a restart: what it shows must have been
    // written to disk, not just held by the first store.
    const std::shared_ptr<children::ChildStore> reopened = children::ChildStore::Open(StorePath());
    ASSERT_NE(reopened->InSlot(1), nullptr);
    EXPECT_EQ(reopened->InSlot(0)->name, "Annna");
    EXPECT_EQ(reopened->InSlot(1)->name, "Ben Joe");
}

TEST_F(ChildrenPanelTest, ARefusedNameShowsTheRuleAndKeepsTheOldNameAndCancelDropsTheTyping) {
    RenameSecond();
    // The two blanks count as no name at all. The long one runs from a to u, 21 letters, one over
    // the limit. "ANN" clashes with Ann whatever the case, and the message repeats it as typed.
    const struct {
        std::string typed;
        std::string message;
    } cases[] = {
        {"", "Type the child's name first."},
        {"  ", "Type the child's name first."},
        {"abcdefghijklmnopqrstu", "A name is at most 20 letters long."},
        {"Ab\tc", "A name cannot hold tabs, line breaks or other control characters."},
        {"ANN", "There is a child called ANN already."},
    };
    for (const auto& c : cases) {
        // A refused text stays in the entry, so it must be cleared before the next case is typed.
        EraseAll();
        TypeOnKeyboard(c.typed);
        Tap(parent->renameDoneButton);
        EXPECT_TRUE(parent->renamePanel->activeInHierarchy()) << c.typed;
        EXPECT_EQ(Message(), c.message) << c.typed;
        EXPECT_EQ(Typed(), c.typed) << "the typing stays to be mended";
        EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Child 2"})) << c.typed;
    }
    // Typing again clears the refusal; Cancel keeps the old name.
    TapKeys("z");
    EXPECT_EQ(Message(), "Type the name, then tap Done");
    Tap(parent->renameCancelButton);
    EXPECT_FALSE(parent->renamePanel->activeInHierarchy());
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "Child 2"}));
    // A 20-letter name is taken.
    Tap(parent->nameButton[1]);
    // The entry starts from the stored name again, not from the text dropped by Cancel.
    EXPECT_EQ(Typed(), "Child 2");
    EraseAll();
    // The letters a to t are exactly 20, the longest name accepted.
    TypeOnKeyboard("abcdefghijklmnopqrst");
    Tap(parent->renameDoneButton);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ann", "abcdefghijklmnopqrst"}));
}

}  // namespace
}  // namespace letterlanes::testing
