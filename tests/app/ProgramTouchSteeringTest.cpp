// A whole run steered by touch alone: the autoplay bot plays level 2 of mode 0 holding a finger on
// one side of the road (no tilt, no arrow keys) while --record-input writes what the game received;
// that script, replayed through --input in a run without the bot, finishes the level with the best
// grade, stored by the level-complete screen. The script holds nothing but touches (the bot's taps
// on the screens after the level among them).
#include <sstream>

#include "ProgramRunner.h"

namespace {

TEST_F(ProgramTest, AScriptOfHeldTouchesAloneFinishesALevelWithTheBestGrade) {
    const std::string level = "--headless --seed 1 --start-scene Gameplay --mode 0 --level 2 --seconds 60";
    RunResult r = RunProgram(level + " --autoplay --steer touch --record-input " + Path("touches.txt") + " --prefs " +
                             Path("bot.sqlite") + " --state-out " + Path("s.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(State()["prefs"]["SCORE_KEY_MODE0_LEVEL1"], 3) << "the bot did not finish the level";

    std::ifstream script(Path("touches.txt"));
    int downs = 0, lines = 0;
    for (std::string line; std::getline(script, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string time, kind;
        words >> time >> kind;
        EXPECT_TRUE(kind == "down" || kind == "move" || kind == "up") << line;
        downs += kind == "down";
        ++lines;
    }
    EXPECT_GT(downs, 4) << "the level was not steered by holding touches";

    r = RunProgram(level + " --input " + Path("touches.txt") + " --prefs " + Path("replay.sqlite") + " --state-out " +
                   Path("s.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json state = State();
    EXPECT_EQ(state["prefs"]["SCORE_KEY_MODE0_LEVEL1"], 3) << lines << " lines of touches replayed";
    EXPECT_EQ(state["nGrade"], 3);
}

}  // namespace
