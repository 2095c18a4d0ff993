// The title's row of avatars: one per child once there are two, a tap plays as that child and
// wears their bus, the highlight follows the current child.
#include <algorithm>
#include <filesystem>

#include "ScreenFixture.h"
#include "children/ChildPrefs.h"
#include "screens/TitleViewController.h"
#include "screens/TouchTargets.h"

namespace letterlanes::testing {
namespace {

// One file per test (a parameterised test's name holds a slash).
std::string StorePath() {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // A parameterised name such as "TheRowStaysInsideTheScreenAtAFingersSize/0" would otherwise
    // point into a folder that does not exist; it ends in "-0" instead. The name comes from the
    // running test, so the fixture's constructor and TearDown get the same path.
    std::replace(name.begin(), name.end(), '/', '-');
    return (std::filesystem::temp_directory_path() / ("avatar-row-" + name + ".sqlite")).string();
}

// Ann (slot 0) has nothing yet; Ben has finished the first three levels of mode 0 and wears the
// bus they unlock.
std::unique_ptr<ll::PrefsStore> AnnAndBen(const std::string& path) {
    // SQLite keeps its write-ahead log and shared memory beside the database, so all of them go
    // together with the lock file. This has to happen before Open, or children left by an earlier
    // run would be read back.
    for (const char* end : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(path + end);
    auto store = std::make_unique<children::ChildPrefsStore>(std::make_unique<ll::MemoryPrefsStore>(),
                                                             children::ChildStore::Open(path));
    // SelectOrAdd also makes the child current, and Set writes for the current child. Ben is added
    // last, so the scores and the bus below are his; Select(0) then hands the game back to Ann.
    store->SelectOrAdd("Ann");
    store->SelectOrAdd("Ben");
    for (int level = 0; level < 3; ++level) store->Set("SCORE_KEY_MODE0_LEVEL" + std::to_string(level), ll::PrefValue(3));
    store->Set("CAR_SKIN_KEY", ll::PrefValue(1));
    store->Select(0);
    return store;
}

class AvatarRowTest : public ScreenTest {
protected:
    // The store is filled before the base fixture gets it, so the title opens with both children
    // already there.
    AvatarRowTest() : ScreenTest(AnnAndBen(StorePath())) {}
    void SetUp() override {
        Open(Scene::Title);
        title = Screen<TitleViewController>();
        // A failed ASSERT in SetUp makes googletest skip the test body, so the tests can use both
        // pointers without checking them.
        ASSERT_NE(title, nullptr);
        children = children::ChildrenOf(engine);
        ASSERT_NE(children, nullptr);
    }
    void TearDown() override {
        for (const char* end : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(StorePath() + end);
    }
    float HighlightX() const { return title->avatarHighlight->transform().localPosition.x; }
    float AvatarX(size_t k) const { return title->avatarButton.at(k)->transform().localPosition.x; }

    TitleViewController* title = nullptr;
    children::ChildPrefsStore* children = nullptr;
};

TEST_F(AvatarRowTest, ATapPlaysAsThatChildWearingTheirBusAndMovesTheHighlight) {
    ASSERT_EQ(title->avatarButton.size(), 2u);
    EXPECT_TRUE(title->avatarRow->activeInHierarchy());
    EXPECT_TRUE(title->avatarHighlight->activeInHierarchy());
    EXPECT_EQ(HighlightX(), AvatarX(0));
    EXPECT_EQ(GlobalManager::Main().GetCurrentCarSkin(), 0);
    // Ann is current and wears bus 0, yet Ben's button shows bus 1: the row does not take its
    // pictures from the current child.
    EXPECT_EQ(title->avatarButton[1]->GetComponent<ll::GUITexture>()->texture, GlobalManager::GetCarSkinThumbnail(1));

    Tap(title->avatarButton[1]);
    EXPECT_EQ(children->currentSlot(), 1);
    EXPECT_EQ(GlobalManager::Main().GetCurrentCarSkin(), 1);
    // Levels count from 0, so level 2 is the last of the three Ben has finished, stored with a
    // score of 3.
    EXPECT_EQ(GlobalManager::Main().GetScore(GameMode::First, 2), 3);
    EXPECT_EQ(HighlightX(), AvatarX(1));
    EXPECT_EQ(LastPlayed(), "Sfx/button_selectbus");
    EXPECT_EQ(engine.sceneName(), "Title");

    Tap(title->avatarButton[0]);
    EXPECT_EQ(children->currentSlot(), 0);
    EXPECT_EQ(GlobalManager::Main().GetCurrentCarSkin(), 0);
    // Ann has no score stored for this level, which reads as -1. A 3 here would mean that Ben's
    // progress had leaked into hers.
    EXPECT_EQ(GlobalManager::Main().GetScore(GameMode::First, 2), -1);
    EXPECT_EQ(HighlightX(), AvatarX(0));
}

TEST_F(AvatarRowTest, ATapOnTheGatesPanelNeverSwitchesChild) {
    title->parentGate->OpenParentGate([](bool) {});
    // The tap lands where Ben's avatar is, but the open gate must take it, so Ann in slot 0 stays
    // current.
    Tap(title->avatarButton[1]);
    EXPECT_EQ(children->currentSlot(), 0);
}

// Six children on a 4:3 screen and on phone layouts: the row, its frame included, stays inside the
// screen, and every avatar is at least a finger's size.
std::unique_ptr<ll::PrefsStore> SixChildren(const std::string& path) {
    for (const char* end : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(path + end);
    auto store = std::make_unique<children::ChildPrefsStore>(std::make_unique<ll::MemoryPrefsStore>(),
                                                             children::ChildStore::Open(path));
    for (const char* name : {"Ann", "Ben", "Cleo", "Dan", "Eve", "Finn"}) store->SelectOrAdd(name);
    return store;
}

struct Layout {
    int width, height;
    float dpi;
};
// googletest finds this by argument-dependent lookup and uses it to print the parameter, for
// example "1024x768_160dpi", so it must stay in the namespace of Layout.
void PrintTo(const Layout& l, std::ostream* os) { *os << l.width << "x" << l.height << "_" << l.dpi << "dpi"; }

class SixAvatarsTest : public ScreenTest, public ::testing::WithParamInterface<Layout> {
protected:
    // googletest sets the parameter before it builds the fixture, so GetParam can already be read
    // in this initialiser.
    SixAvatarsTest() : ScreenTest(SixChildren(StorePath()), GetParam().width, GetParam().height, GetParam().dpi) {}
    void TearDown() override {
        for (const char* end : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(StorePath() + end);
    }
};

TEST_P(SixAvatarsTest, TheRowStaysInsideTheScreenAtAFingersSize) {
    Open(Scene::Title);
    auto* title = Screen<TitleViewController>();
    ASSERT_NE(title, nullptr);
    ASSERT_EQ(title->avatarButton.size(), 6u);
    const auto [w, h, dpi] = GetParam();
    // One dp is one pixel at 160 dpi, so the least height grows with the density: twice
    // kLeastTouchDp in pixels at 320 dpi and 2.5 times at 400.
    const float leastPx = kLeastTouchDp * dpi / 160;
    std::vector<ll::GameObject*> shown = title->avatarButton;
    shown.push_back(title->avatarHighlight);
    float lastRight = 0;  // the avatars are side by side, never over each other
    for (ll::GameObject* o : shown) {
        SCOPED_TRACE(o->name());
        const ll::Rect r = o->GetComponent<ll::GUITexture>()->ScreenRect();
        // The highlight frames one of the avatars, so it necessarily overlaps it and is left out
        // of the side-by-side and size checks. It must still lie inside the screen.
        if (o != title->avatarHighlight) {
            // This relies on avatarButton being ordered from left to right: each left edge is
            // compared with the right edge of the avatar before it.
            EXPECT_GE(r.x, lastRight);
            lastRight = r.xMax();
        }
        EXPECT_GE(r.x, 0);
        EXPECT_LE(r.xMax(), static_cast<float>(w));
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.yMax(), static_cast<float>(h));
        if (o != title->avatarHighlight) {
            EXPECT_GE(r.height, leastPx);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, SixAvatarsTest,
                         ::testing::Values(Layout{1024, 768, 160}, Layout{1280, 720, 320}, Layout{2400, 1080, 400}));

}  // namespace
}  // namespace letterlanes::testing
