// The whole play loop under the autoplay bot, from the title: the garage, mode 0, each open level
// in turn, the level-complete screen's play button to the next one, until all nine levels of mode 0
// are finished, which wins the three cars that mode awards.
#include "ScreenFixture.h"
#include "screens/AutoplayChoice.h"

namespace letterlanes::testing {
namespace {

class LoopTest : public ScreenTest {
protected:
    void SetUp() override {
        SetGameplayAutoplay(true);
        SetMenuAutoplay(true);
        SetAutoplayChoice({});
    }
    int FinishedLevels(GameMode mode) {
        int n = 0;
        for (int level = 0; level <= GlobalManager::kLastLevel; ++level)
            n += GlobalManager::Main().GetScore(mode, level) >= 0;
        return n;
    }
    void TearDown() override {
        SetGameplayAutoplay(false);
        SetMenuAutoplay(false);
    }
};

TEST_F(LoopTest, TheBotPlaysEveryLevelOfModeZeroFromTheTitle) {
    ASSERT_TRUE(engine.LoadSceneNow("Startup"));  // its start-up component asks for the title
    std::vector<std::string> scenes = {engine.sceneName()};
    const double limit = 1500;  // game seconds; the nine levels take about ten minutes
    while (engine.time() < limit && FinishedLevels(GameMode::First) < 9) {
        engine.Step();
        if (scenes.empty() || scenes.back() != engine.sceneName()) scenes.push_back(engine.sceneName());
    }
    ASSERT_EQ(FinishedLevels(GameMode::First), 9) << "after " << engine.time() << " s";
    GlobalManager& gm = GlobalManager::Main();
    for (int level = 0; level <= GlobalManager::kLastLevel; ++level)
        EXPECT_EQ(gm.GetScore(GameMode::First, level), 3) << level;
    for (int skin = 1; skin <= 3; ++skin) EXPECT_TRUE(gm.IsSkinUnlock(skin)) << skin;
    EXPECT_FALSE(gm.IsSkinUnlock(4));
    EXPECT_TRUE(gm.IsLevelUnlock(GameMode::Second, 0));
    EXPECT_FALSE(gm.IsLevelUnlock(GameMode::Third, 0));
    EXPECT_EQ(FinishedLevels(GameMode::Second), 0);

    // Title, garage, modes, then level list, level and level complete for each of the nine.
    const std::vector<std::string> start = {"Startup", "Title", "Garage", "ModeSelection"};
    ASSERT_GE(scenes.size(), start.size() + 9 * 3);
    EXPECT_EQ(std::vector<std::string>(scenes.begin(), scenes.begin() + 4), start);
    for (size_t i = 0; i < 9; ++i) {
        const size_t at = start.size() + 3 * i;
        EXPECT_EQ(scenes[at], "LevelSelection") << i;
        EXPECT_EQ(scenes[at + 1], "Gameplay") << i;
        EXPECT_EQ(scenes[at + 2], "LevelComplete") << i;
    }
}

// With a mode and a pack asked for, the bot picks them at the selection screens.
TEST_F(LoopTest, TheBotPicksTheModeAndPackItWasAskedFor) {
    SetAutoplayChoice({GameMode::Themed, GlobalManager::Theme::Sports});
    Open(Scene::ModeSelection);
    std::vector<std::string> scenes;
    while (engine.time() < 20 && engine.sceneName() != "Gameplay") {
        engine.Step();
        if (scenes.empty() || scenes.back() != engine.sceneName()) scenes.push_back(engine.sceneName());
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"ModeSelection", "ThemeSelection", "LevelSelection", "Gameplay"}));
    GlobalManager& gm = GlobalManager::Main();
    EXPECT_EQ(gm.currentGameMode, GameMode::Themed);
    EXPECT_EQ(gm.currentTheme, GlobalManager::Theme::Sports);
    EXPECT_EQ(gm.currentLevel, 0);
}

}  // namespace
}  // namespace letterlanes::testing
