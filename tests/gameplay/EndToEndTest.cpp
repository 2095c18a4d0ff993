#include "GameplayFixture.h"

namespace letterlanes::testing {

// The bot plays the game's own first level of mode 0 to its end; it steers well enough for the
// best grade, and the level hands over to the level-complete screen.
TEST_F(GameplayTest, AutoplayFinishesModeZeroLevelOneWithTheBestGrade) {
    SetGameplayAutoplay(true);
    StartLevel(0, 1);
    const size_t words = [&] {
        engine->Step();
        return director->words.size();
    }();
    ASSERT_GT(words, 0u);
    ASSERT_TRUE(RunUntil([&] { return engine->sceneName() == "LevelComplete"; }, 300));
    EXPECT_EQ(gm().nGrade, 3);
    EXPECT_EQ(gm().currentScene, Scene::LevelComplete);
}

}  // namespace letterlanes::testing
