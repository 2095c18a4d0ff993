#include "GameplayFixture.h"

namespace letterlanes::testing {

// What `letterlanes --start-scene Gameplay --mode 0 --level 1 --autoplay` plays: the game's own
// first level of mode 0, instructions first. The bot collects every letter without a wrong pick,
// and the level hands over to the level-complete screen with the best grade.
TEST_F(GameplayTest, AutoplayPlaysTheFirstLevelOfModeZeroToTheBestGrade) {
    SetGameplayAutoplay(true);
    StartLevel(0, 0);
    engine->Step();
    const std::vector<std::string> words = director->words;
    ASSERT_FALSE(words.empty());
    size_t letters = 0;
    for (const std::string& w : words) letters += static_cast<size_t>(std::count_if(w.begin(), w.end(), [](char c) { return c != ' '; }));

    ASSERT_TRUE(RunUntil([&] { return gm().currentScene == Scene::LevelComplete; }, 300));
    nlohmann::json state;
    FillGameplayState(state);
    const nlohmann::json& g = state.at("gameplay");
    EXPECT_EQ(g.at("wordIndex"), words.size());
    EXPECT_EQ(g.at("counter"), words.size());
    EXPECT_EQ(g.at("totalCorrect"), letters);
    EXPECT_EQ(g.at("totalWrong"), 0);
    EXPECT_EQ(g.at("showInstruction"), false);
    EXPECT_EQ(g.at("pause"), false);
    EXPECT_EQ(g.at("generalSpeed"), 3.0);

    ASSERT_TRUE(RunUntil([&] { return engine->sceneName() == "LevelComplete"; }, 3));
    EXPECT_EQ(gm().nGrade, 3);
    nlohmann::json after;
    FillGameplayState(after);
    EXPECT_FALSE(after.contains("gameplay"));  // no director outside the gameplay scene
}

// Rows of three and memory words: the bot keeps away from the decoys.
TEST_F(GameplayTest, AutoplayAvoidsTheDecoysOfRowsAndMemoryWords) {
    SetGameplayAutoplay(true);
    for (int mode : {1, 3}) {
        StartLevel(mode, 4);
        ASSERT_TRUE(RunUntil([&] { return gm().currentScene == Scene::LevelComplete; }, 600)) << mode;
        EXPECT_EQ(director->_nTotalWrongLetter, 0) << "mode " << mode;
        EXPECT_EQ(gm().nGrade, 3);
    }
}

}  // namespace letterlanes::testing
