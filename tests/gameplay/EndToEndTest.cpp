#include "GameplayFixture.h"
#include "gameplay/autoplay/AutoplayBot.h"

namespace letterlanes::testing {

// What `letterlanes --start-scene Gameplay --mode 0 --level 1 --autoplay` plays: the game's own
// first level of mode 0, instructions first. The bot collects every letter without a wrong pick,
// and the level hands over to the level-complete screen with the best grade.
TEST_F(GameplayTest, AutoplayPlaysTheFirstLevelOfModeZeroToTheBestGrade) {
    SetGameplayAutoplay(true);
    StartLevel(GameMode::First, 0);
    engine->Step();
    const std::vector<std::string> words = director->words;
    ASSERT_FALSE(words.empty());
    size_t letters = 0;
    for (const std::string& w : words)
        letters += static_cast<size_t>(std::count_if(w.begin(), w.end(), [](char c) { return c != ' '; }));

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

// A child who cannot tilt: the bot keeps the device flat and only holds a finger on the left or
// right half of the road; the first level still ends with the best grade.
TEST_F(GameplayTest, SteeringOnlyByTouchFinishesALevelWithTheBestGrade) {
    SetGameplayAutoplay(true);
    StartLevel(GameMode::First, 0);
    engine->Step();
    AutoplayBot* bot = director->GetComponent<AutoplayBot>();
    ASSERT_NE(bot, nullptr);
    bot->steerByTouch = true;
    int touchFrames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The car goes with the gameplay scene: look at it only while that scene stands.
            if (engine->sceneName() == "LevelComplete") return true;
            EXPECT_EQ(ll::Input::acceleration().x, 0.0f);
            EXPECT_EQ(car->tiltOverride.value_or(0), 0.0f);
            touchFrames += car->_steerFinger.has_value();
            return false;
        },
        300));
    EXPECT_EQ(gm().nGrade, 3);
    EXPECT_GT(touchFrames, 60);
}

// Rows of three and memory words: the bot keeps away from the decoys.
TEST_F(GameplayTest, AutoplayAvoidsTheDecoysOfRowsAndMemoryWords) {
    SetGameplayAutoplay(true);
    for (GameMode mode : {GameMode::Second, GameMode::Fourth}) {
        StartLevel(mode, 4);
        ASSERT_TRUE(RunUntil([&] { return gm().currentScene == Scene::LevelComplete; }, 600)) << mode;
        EXPECT_EQ(director->_nTotalWrongLetter, 0) << "mode " << mode;
        EXPECT_EQ(gm().nGrade, 3);
    }
}

}  // namespace letterlanes::testing

namespace letterlanes::testing {

// The bot's choice on its own: x positions of the car and of letters (lanes 0.26 apart), road angles
// from -45 (just made) through 0 (under the car).
TEST(AutoplayChoice, GoesForTheLetterWaitsForDecoysBesideItAndDodgesDecoysAhead) {
    using L = AutoplayBot::RoadLetter;
    struct Case {
        const char* what;
        float carX;
        std::vector<L> letters;
        float expected;
    };
    const std::vector<Case> cases = {
        {"straight for the correct letter", 0, {{0.52f, -40, true}, {0.0f, -40, false}, {-0.52f, -40, false}}, 0.5f},
        {"a passing decoy between car and target: wait", 0, {{-0.52f, -40, true}, {-0.26f, 2, false}}, 0.0f},
        {"a decoy beside the car but not in the way", 0, {{-0.52f, -40, true}, {0.26f, 2, false}}, -0.5f},
        {"nothing to collect, a decoy coming in our lane: step aside", 0, {{0.0f, -30, false}}, -0.22f},
        {"a decoy before the correct one in its lane: dodge first",
         0.26f,
         {{0.26f, -40, true}, {0.26f, -10, false}},
         0.04f},
        {"letters behind the car do not matter", 0, {{0.0f, 30, false}, {0.26f, -40, true}}, 0.26f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(AutoplayBot::ChooseTarget(c.carX, c.letters, -0.5f, 0.5f), c.expected, 0.03f) << c.what;
}

}  // namespace letterlanes::testing
