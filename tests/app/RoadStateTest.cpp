// The state's "road" section is enough to play a level: a player that sees only it (where the wanted
// letter lies beside the bus) steers into every letter, and one that reads its sides the wrong way
// round does not.
#include <algorithm>
#include <cmath>

#include "app/StateOut.h"
#include "tests/gameplay/GameplayFixture.h"

namespace letterlanes::testing {
namespace {

struct Played {
    int grade = 0;
    int correct = 0;
    int wrong = 0;
    int framesWithLetters = 0;
    bool ended = false;
};

class RoadStateTest : public GameplayTest {
protected:
    // Plays mode 0 level 1 tilting towards the side the state gives the wanted letter (times `sign`),
    // checking each frame's road against the scene.
    Played Play(float sign) {
        Played out;
        StartLevel(GameMode::First, 0);
        if (::testing::Test::HasFatalFailure()) return out;
        engine->Step();
        out.ended = RunUntil(
            [&] {
                if (engine->sceneName() != "Gameplay") return true;
                const nlohmann::json state = app::CollectState(*engine);
                const nlohmann::json& road = state.at("road");
                const nlohmann::json& letters = road.at("letters");
                const std::string word = director->currentWord;
                const int index = director->_nCurrentLetterIndex;
                if (index >= 0 && static_cast<size_t>(index) < word.size()) {
                    EXPECT_EQ(road.at("wanted"), std::string(1, word[static_cast<size_t>(index)]));
                }
                double lastAngle = 1e9;
                const nlohmann::json* wanted = nullptr;
                for (const nlohmann::json& l : letters) {
                    EXPECT_LE(l.at("angle").get<double>(), lastAngle) << "letters nearest first";
                    lastAngle = l.at("angle").get<double>();
                    if (l.at("wanted").get<bool>()) {
                        EXPECT_EQ(l.at("letter"), road.at("wanted"));
                        if (!wanted) wanted = &l;
                    }
                }
                if (!letters.empty()) ++out.framesWithLetters;
                // The director goes with the scene: its counts are read while it stands.
                out.correct = director->_nTotalCorrectLetter;
                out.wrong = director->_nTotalWrongLetter;
                const float side = wanted ? wanted->at("side").get<float>() : 0.0f;
                car->tiltOverride = std::fabs(side) < 0.02f ? 0.0f : std::clamp(sign * side * 8, -1.0f, 1.0f);
                return false;
            },
            300);
        RunUntil([&] { return engine->sceneName() == "LevelComplete"; }, 3);
        out.grade = gm().nGrade;
        return out;
    }
};

TEST_F(RoadStateTest, APlayerSeeingOnlyTheRoadStateTakesEveryLetter) {
    const Played played = Play(1);
    EXPECT_TRUE(played.ended);
    EXPECT_EQ(played.wrong, 0);
    EXPECT_GT(played.correct, 10);
    EXPECT_EQ(played.grade, 3);
    EXPECT_GT(played.framesWithLetters, 600);
}

TEST_F(RoadStateTest, ReadingTheSidesTheWrongWayRoundMissesLetters) {
    const Played played = Play(-1);
    EXPECT_TRUE(!played.ended || played.grade < 3);
    EXPECT_GT(played.wrong, played.correct);
}

TEST_F(RoadStateTest, NoRoadOutsideALevel) {
    StartLevel(GameMode::First, 0);
    engine->Step();
    EXPECT_TRUE(app::CollectState(*engine).contains("road"));
    ASSERT_TRUE(engine->LoadSceneNow("Title"));
    engine->Step();
    EXPECT_FALSE(app::CollectState(*engine).contains("road"));
}

}  // namespace
}  // namespace letterlanes::testing
