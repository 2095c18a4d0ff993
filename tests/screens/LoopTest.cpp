// The play loop under the autoplay bot.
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
    void TearDown() override {
        SetGameplayAutoplay(false);
        SetMenuAutoplay(false);
    }
};

// With a mode and a pack asked for, the bot picks them at the selection screens.
TEST_F(LoopTest, TheBotPicksTheModeAndPackItWasAskedFor) {
    SetAutoplayChoice({5, GlobalManager::Theme::Sports});
    Open(Scene::ModeSelection);
    std::vector<std::string> scenes;
    while (engine.time() < 20 && engine.sceneName() != "Gameplay") {
        engine.Step();
        if (scenes.empty() || scenes.back() != engine.sceneName()) scenes.push_back(engine.sceneName());
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"ModeSelection", "ThemeSelection", "LevelSelection", "Gameplay"}));
    GlobalManager& gm = GlobalManager::Main();
    EXPECT_EQ(gm.currentGameMode, 5);
    EXPECT_EQ(gm.currentTheme, GlobalManager::Theme::Sports);
    EXPECT_EQ(gm.currentLevel, 0);
}

}  // namespace
}  // namespace letterlanes::testing
