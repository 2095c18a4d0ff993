// The child player from the command line: --player child with --reaction and --steer; names and
// times it cannot take are refused at once with status 2, naming the flag.
#include "ProgramRunner.h"

namespace {

TEST_F(ProgramTest, TheChildPlayerFinishesALevelWithKeysAndRefusesValuesItCannotTake) {
    const RunResult r = RunProgram(
        "--headless --seed 1 --start-scene Gameplay --mode 0 --level 2 --seconds 120 "
        "--autoplay --player child --reaction 0.8 --steer keys --prefs " +
        Path("p.sqlite") + " --state-out " + Path("s.json"));
    // Fatal on purpose: the next check reads the state this run writes, which means nothing if the
    // run failed.
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The argument counts levels from 1 and the stored key from 0, so --level 2 is saved under
    // LEVEL1.
    EXPECT_EQ(State()["prefs"]["SCORE_KEY_MODE0_LEVEL1"], 3) << "the child player did not finish the level";

    struct Case {
        const char* args;
        const char* mentions;
    };
    // Each row has one fault. A nan compares false with both bounds, so a plain "below 0 or above
    // 5" test would let it through. The last row's 0.5 is in range and is refused only because
    // --player child is absent.
    for (const Case& c :
         {Case{"--autoplay --player grown-up", "--player"},
          Case{"--autoplay --player child --reaction -0.1", "--reaction"},
          Case{"--autoplay --player child --reaction nan", "--reaction"},
          Case{"--autoplay --player child --reaction 5.01", "--reaction"},
          Case{"--autoplay --player child --steer feet", "--steer"}, Case{"--autoplay --reaction 0.5", "--reaction"}}) {
        const RunResult bad = RunProgram(std::string("--headless --seconds 0.1 --prefs ") + Path("p.sqlite") + " " +
                                         c.args);
        EXPECT_EQ(bad.exitCode, 2) << c.args << "\n" << bad.output;
        EXPECT_NE(bad.output.find(c.mentions), std::string::npos) << c.args << "\n" << bad.output;
    }
    // Both ends are accepted; with -0.1 and 5.01 refused above, this pins the range as 0 to 5
    // inclusive.
    for (const char* ends : {"--reaction 0", "--reaction 5"}) {
        const RunResult ok = RunProgram(std::string("--headless --seconds 0.1 --autoplay --player child --prefs ") +
                                        Path("p.sqlite") + " " + ends);
        EXPECT_EQ(ok.exitCode, 0) << ends << "\n" << ok.output;
    }
}

}  // namespace
