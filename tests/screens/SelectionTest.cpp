// The mode, theme and level selection screens: locks from the stored progress, where each button
// leads and when, the parental gate's hold on them, and what a damaged store shows.
#include "ScreenFixture.h"
#include "screens/LevelSelectionViewController.h"
#include "screens/ModeSelectionViewController.h"
#include "screens/ThemeSelectionViewController.h"

namespace letterlanes::testing {
namespace {

using Theme = GlobalManager::Theme;

// Grades go in through the preference store under their raw keys, as play would have left them.
// The tests store a grade first and then open the screen whose locks and pictures they check.
class SelectionTest : public ScreenTest {
protected:
    GlobalManager& gm() { return GlobalManager::Main(); }
    void Store(const std::string& key, int value) { engine.prefs().Set(key, ll::PrefValue(int64_t{value})); }
    // Opens the screen's gate and answers it wrongly: once its panel has closed the gate still
    // holds for half a second, while taps reach the screen again.
    void ReleaseGate(MenuViewController& screen) {
        // An ASSERT_ in a helper returns from the helper alone, so a failure here is recorded but
        // the calling test runs on.
        ASSERT_NE(screen.parentGate, nullptr);
        ParentGate& gate = *screen.parentGate;
        gate.OpenParentGate([](bool) {});
        engine.Step();
        // Three digits that can't be the answer: "000", or "111" when the answer happens to be
        // "000".
        Type(gate, gate.Answer == "000" ? "111" : "000");
        // Runs just past the closing of the panel. The extra 0.05 s is kept small because it comes
        // out of the half second that the caller's taps have to fit into.
        RunFor(ParentGate::kCloseDelay + 0.05);
        ASSERT_FALSE(ParentGate::PanelShowing());
        ASSERT_TRUE(ParentGate::GateOpened());
    }
};

// ---- mode selection -----------------------------------------------------------------------------

TEST_F(SelectionTest, ModesOpenWithTheLastLevelOfTheModeBefore) {
    Open(Scene::ModeSelection);
    auto* screen = Screen<ModeSelectionViewController>();
    ASSERT_EQ(screen->GetNumModes(), 4);
    // On an empty store the first two modes are open. The other two wait for a grade in the mode
    // before them.
    const bool freshOpen[] = {true, true, false, false};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(MenuViewController::IsLocked(screen->lockButton[i]), !freshOpen[i]) << i;
        EXPECT_EQ(UIButton::getButton(screen->modeButton[i])->isEnable(), freshOpen[i]) << i;
    }
    // Which of the three clips plays is left open, but only one may. Played() keeps growing for
    // the whole test, so the count is taken before the screen is opened a second time.
    const std::vector<std::string> played = Played();
    EXPECT_TRUE(std::count(played.begin(), played.end(), "Sfx/difficulty1") +
                    std::count(played.begin(), played.end(), "Sfx/difficulty2") +
                    std::count(played.begin(), played.end(), "Sfx/difficulty3") ==
                1);

    // A locked mode ignores taps; an open one leads to its level list.
    Tap(screen->modeButton[2]);
    // Longer than the 0.5 s an open mode waits before loading, so a load wrongly requested by the
    // tap would have happened by now.
    RunFor(1);
    EXPECT_EQ(engine.sceneName(), "ModeSelection");
    Tap(screen->modeButton[1]);
    EXPECT_EQ(gm().currentGameMode, GameMode::Second);
    EXPECT_EQ(LastPlayed(), "Sfx/button_mode");
    ExpectLoadAfter(Scene::LevelSelection, 0.5);

    // Levels count from 0, so LEVEL8 is the ninth. A grade of 1 there opens mode 2, while mode 3
    // stays locked because mode 2 has no grades.
    Store("SCORE_KEY_MODE1_LEVEL8", 1);
    Open(Scene::ModeSelection);
    screen = Screen<ModeSelectionViewController>();
    EXPECT_FALSE(MenuViewController::IsLocked(screen->lockButton[2]));
    EXPECT_TRUE(MenuViewController::IsLocked(screen->lockButton[3]));
}

TEST_F(SelectionTest, ModeSelectionButtonsAndTheirTargets) {
    struct Case {
        const char* what;
        // A pointer to member, because each case opens the screen anew and its button can only be
        // picked from that screen, with screen->*c.button.
        ll::GameObject* ModeSelectionViewController::*button;
        Scene scene;
        double delay;
        GameMode mode;
        // Null for the pre-school mode, which ends on one of two voices instead of a fixed click.
        const char* sfx;
    };
    using M = ModeSelectionViewController;
    const Case cases[] = {
        {"back", &M::backButton, Scene::Garage, 0.5, GameMode::First, "Sfx/button_back"},
        {"pre-school", &M::preschoolButton, Scene::Gameplay, 2.0, GameMode::PreSchool, nullptr},
        {"Christmas", &M::xmasButton, Scene::LevelSelection, 0.5, GameMode::Christmas, "Sfx/button_mode"},
        {"themes", &M::themesButton, Scene::ThemeSelection, 0.5, GameMode::Themed, "Sfx/button_mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Put back each round, so that the mode a case expects can't be left over from the case
        // before. For the back button, First means that the mode was not touched.
        gm().currentGameMode = GameMode::First;
        // Also put back each round, since the pre-school tap sets the level to 0.
        gm().currentLevel = 3;
        Open(Scene::ModeSelection);
        auto* screen = Screen<ModeSelectionViewController>();
        Tap(screen->*c.button);
        if (c.sfx) EXPECT_EQ(LastPlayed(), c.sfx);
        // The pre-school mode's click and good-luck voice come in one frame: the voice is heard.
        else EXPECT_TRUE(LastPlayed() == "Sfx/goodluck1" || LastPlayed() == "Sfx/goodluck2") << LastPlayed();
        EXPECT_EQ(gm().currentGameMode, c.mode);
        ExpectLoadAfter(c.scene, c.delay);
    }
    EXPECT_EQ(gm().currentLevel, 3) << "only the pre-school mode sets the level (to its first)";
    // Starts from a level other than 0, so the 0 checked below can only come from the tap.
    gm().currentLevel = 5;
    Open(Scene::ModeSelection);
    Tap(Screen<ModeSelectionViewController>()->preschoolButton);
    EXPECT_EQ(gm().currentLevel, 0);
}

TEST_F(SelectionTest, AnOpenGateLeavesOnlyTheModeLoopsLogLines) {
    Open(Scene::ModeSelection);
    auto* screen = Screen<ModeSelectionViewController>();
    ReleaseGate(*screen);
    // Capture starts after the gate has been answered, so the counts below cover the five taps
    // alone.
    ll::ScopedLogCapture log;
    for (ll::GameObject* b :
         {screen->backButton, screen->preschoolButton, screen->xmasButton, screen->themesButton, screen->modeButton[0]})
        Tap(b);
    // Five taps take ten frames. The gate must still hold after them, or the taps would not have
    // been tested against it.
    EXPECT_TRUE(ParentGate::GateOpened());
    // Outlasts both the rest of the hold and the 0.5 s load delay, so a request that was merely
    // postponed would show.
    RunFor(1);
    EXPECT_EQ(engine.sceneName(), "ModeSelection");
    EXPECT_EQ(gm().currentScene, Scene::ModeSelection);
    // The lines count taps, not buttons that react: five taps give five lines for mode 0 and five
    // for mode 3, whichever button was hit.
    EXPECT_EQ(log.Count("IsEnabled:[0]True"), 5u);
    EXPECT_EQ(log.Count("IsEnabled:[3]True"), 5u);
}

// ---- theme selection ----------------------------------------------------------------------------

TEST_F(SelectionTest, EveryPackLeadsToItsLevelList) {
    for (int theme = 0; theme < GlobalManager::kThemeCount; ++theme) {
        SCOPED_TRACE(theme);
        gm().currentGameMode = GameMode::Themed;
        gm().currentTheme = Theme::Sports;
        Open(Scene::ThemeSelection);
        auto* screen = Screen<ThemeSelectionViewController>();
        // The free pack, theme 0, has a button of its own and is not among these seven. Theme n is
        // therefore themeButton[n - 1]: theme 3 is at index 2.
        ASSERT_EQ(screen->GetNumThemes(), 7);
        Tap(theme == 0 ? screen->freeThemeButton : screen->themeButton[static_cast<size_t>(theme - 1)]);
        EXPECT_EQ(static_cast<int>(gm().currentTheme), theme);
        ExpectLoadAfter(Scene::LevelSelection, 0.5);
    }
    EXPECT_EQ(PlayedCount("Sfx/button_mode"), GlobalManager::kThemeCount);

    Open(Scene::ThemeSelection);
    Tap(Screen<ThemeSelectionViewController>()->backButton);
    EXPECT_EQ(LastPlayed(), "Sfx/button_back");
    ExpectLoadAfter(Scene::ModeSelection, 0.5);
}

TEST_F(SelectionTest, TheGateHoldsBackAndThePacksButNotTheFreePack) {
    gm().currentGameMode = GameMode::Themed;
    Open(Scene::ThemeSelection);
    auto* screen = Screen<ThemeSelectionViewController>();
    ReleaseGate(*screen);
    Tap(screen->backButton);
    Tap(screen->themeButton[3]);
    // One check covers both taps, because a request shows in currentScene at once, before its
    // load.
    EXPECT_EQ(gm().currentScene, Scene::ThemeSelection);
    // Moves the theme off Countries, so that the free pack's tap has something to change.
    gm().currentTheme = Theme::Sports;
    Tap(screen->freeThemeButton);
    EXPECT_EQ(gm().currentTheme, Theme::Countries);
    EXPECT_EQ(gm().currentScene, Scene::LevelSelection);
}

// ---- level selection ----------------------------------------------------------------------------

class LevelSelectionTest : public SelectionTest {
protected:
    LevelSelectionViewController* OpenLevels(GameMode mode, Theme theme = Theme::Countries) {
        gm().currentGameMode = mode;
        gm().currentTheme = theme;
        Open(Scene::LevelSelection);
        return Screen<LevelSelectionViewController>();
    }
    // Using at() makes a missing key throw and fail the test. The list is returned by value, so it
    // outlives a temporary State() passed in.
    static nlohmann::json Levels(const nlohmann::json& state) { return state.at("screen").at("levels"); }
};

TEST_F(LevelSelectionTest, GradesLocksAndPreviewCarsFollowTheStoredProgress) {
    auto* screen = OpenLevels(GameMode::First);
    ASSERT_EQ(screen->GetNumLevels(), 9);
    nlohmann::json s = State();
    for (int L = 0; L < 9; ++L) {
        EXPECT_EQ(Levels(s)[L]["locked"], L != 0) << L;
        EXPECT_EQ(Levels(s)[L]["grade"], "") << L;
    }
    const nlohmann::json cars = s["screen"]["previewCars"];
    for (int i = 0; i < 3; ++i) {
        // The preview cars are textures 2, 3 and 4; number 1 is the basic car that the Christmas
        // and themed lists show.
        EXPECT_EQ(cars[i]["texture"], "Texture/bus_a_facial_" + std::to_string(i + 2)) << i;
        EXPECT_EQ(cars[i]["greyed"], true) << i;
    }
    EXPECT_EQ(s["screen"]["title"], "Images/Interfaces/LevelSelection/title_mode0");
    EXPECT_EQ(PlayedCount("Sfx/select_stage"), 1);

    // A grade of 0 still shows (the first picture) and opens the next level; level 2 won the first car.
    Store("SCORE_KEY_MODE0_LEVEL0", 3);
    Store("SCORE_KEY_MODE0_LEVEL1", 0);
    // Level 2's grade opens level 3, which has no grade itself, so level 4 stays locked. The
    // second car stays grey.
    Store("SCORE_KEY_MODE0_LEVEL2", 2);
    OpenLevels(GameMode::First);
    s = State();
    EXPECT_EQ(Levels(s)[0]["grade"], "Images/Interfaces/Common/rating_3");
    EXPECT_EQ(Levels(s)[1]["grade"], "Images/Interfaces/Common/rating_0");
    EXPECT_EQ(Levels(s)[3]["locked"], false);
    EXPECT_EQ(Levels(s)[3]["grade"], "");
    EXPECT_EQ(Levels(s)[4]["locked"], true);
    EXPECT_EQ(s["screen"]["previewCars"][0]["greyed"], false);
    EXPECT_EQ(s["screen"]["previewCars"][1]["greyed"], true);
    // Another mode's list is its own.
    OpenLevels(GameMode::Second);
    // Mode 0 has a grade for its level 0, yet level 1 is locked here.
    EXPECT_EQ(Levels(State())[1]["locked"], true);
}

TEST_F(LevelSelectionTest, ChristmasAndThemedListsShowTheBasicCarAndTheirOwnPictures) {
    struct Case {
        GameMode mode;
        Theme theme;
        const char* background;
        const char* title;
    };
    Store("SCORE_KEY_THEME6_LEVEL0", 1);
    // The Sports case must stay last: the checks after the loop read the screen it leaves open.
    const Case cases[] = {
        {GameMode::Christmas, Theme::Countries, "Images/Interfaces/LevelSelection/bg_xmas",
         "Images/Interfaces/LevelSelection/title_mode4"},
        {GameMode::Themed, Theme::Sports, "Images/Interfaces/LevelSelection/bg_full",
         "Images/Interfaces/LevelSelection/title_theme6"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        OpenLevels(c.mode, c.theme);
        const nlohmann::json s = State();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(s["screen"]["previewCars"][i]["texture"], "Texture/bus_a_facial_1");
            EXPECT_EQ(s["screen"]["previewCars"][i]["greyed"], false);
        }
        EXPECT_EQ(s["screen"]["background"], c.background);
        EXPECT_EQ(s["screen"]["title"], c.title);
    }
    // The themed list reads the pack in currentTheme.
    EXPECT_EQ(Levels(State())[0]["grade"], "Images/Interfaces/Common/rating_1");
    EXPECT_EQ(Levels(State())[1]["locked"], false);
    // The grade was stored for theme 6, Sports, so another pack still shows an ungraded first
    // level and a locked second one.
    OpenLevels(GameMode::Themed, Theme::City);
    EXPECT_EQ(Levels(State())[0]["grade"], "");
    EXPECT_EQ(Levels(State())[1]["locked"], true);
}

TEST_F(LevelSelectionTest, AnOpenLevelStartsAfterTwoSecondsALockedOneNever) {
    // This grade opens level 1 of the third mode. Level 4 stays locked, since level 3 has none.
    Store("SCORE_KEY_MODE2_LEVEL0", 2);
    Store("SCORE_KEY_MODE1_LEVEL8", 2);
    auto* screen = OpenLevels(GameMode::Third);
    Tap(screen->levelButton[4]);
    // Longer than the two seconds an open level takes to start.
    RunFor(3);
    EXPECT_EQ(engine.sceneName(), "LevelSelection");
    Tap(screen->levelButton[1]);
    EXPECT_EQ(gm().currentLevel, 1);
    EXPECT_TRUE(LastPlayed() == "Sfx/goodluck1" || LastPlayed() == "Sfx/goodluck2") << LastPlayed();
    ExpectLoadAfter(Scene::Gameplay, 2.0);
}

TEST_F(LevelSelectionTest, BackLeadsToTheThemesInTheThemedMode) {
    for (GameMode mode : {GameMode::First, GameMode::Christmas, GameMode::Themed}) {
        SCOPED_TRACE(mode);
        Tap(OpenLevels(mode)->backButton);
        EXPECT_EQ(LastPlayed(), "Sfx/button_back");
        ExpectLoadAfter(mode == GameMode::Themed ? Scene::ThemeSelection : Scene::ModeSelection, 0.5);
    }
}

TEST_F(LevelSelectionTest, ADamagedGradeShowsNothingAndABadModeFallsBackToTheModeList) {
    // One value above the range -1..3 and one below it.
    Store("SCORE_KEY_MODE0_LEVEL0", 7);
    Store("SCORE_KEY_MODE0_LEVEL1", -4);
    ll::ScopedLogCapture log;
    OpenLevels(GameMode::First);
    const nlohmann::json s = State();
    EXPECT_EQ(Levels(s)[0]["grade"], "");
    EXPECT_EQ(Levels(s)[1]["grade"], "");
    EXPECT_EQ(log.Count("grade 7 is outside -1..3"), 1u);
    EXPECT_EQ(log.Count("grade -4 is outside -1..3"), 1u);
    EXPECT_EQ(ll::Prefs::GetInt("SCORE_KEY_MODE0_LEVEL0", 0), 7) << "nothing is rewritten";

    // Numbers no mode has, as a damaged state would carry them.
    for (int number : {9, -3}) {
        const auto mode = static_cast<GameMode>(number);
        // The returned screen is ignored, as the level list sends the player on to the mode list.
        // Open's two frames are enough for that request; the load needs the further step below.
        OpenLevels(mode);
        EXPECT_EQ(gm().currentScene, Scene::ModeSelection) << mode;
        engine.Step();
        EXPECT_EQ(engine.sceneName(), "ModeSelection") << mode;
    }
    EXPECT_EQ(log.Count("game mode 9 is outside -1..5"), 1u);
    // The mode is valid this time, so only the theme number can cause the fallback.
    gm().currentGameMode = GameMode::Themed;
    gm().currentTheme = static_cast<Theme>(11);
    Open(Scene::LevelSelection);
    engine.Step();
    EXPECT_EQ(engine.sceneName(), "ModeSelection");
    EXPECT_EQ(log.Count("theme 11 is outside 0..7"), 1u);
}

}  // namespace
}  // namespace letterlanes::testing
