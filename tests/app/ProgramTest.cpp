// Runs the letterlanes program as a user would and reads what it leaves behind.
#include <fstream>

#include "ProgramRunner.h"

namespace {

TEST_F(ProgramTest, OneHeadlessSecondEndsOnTheTitle) {
    const RunResult r = RunProgram("--headless --seconds 1 --state-out " + Path("s.json") + " --prefs " + Path("p.sqlite"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto s = State();
    EXPECT_EQ(s["scene"], "Title");
    EXPECT_EQ(s["currentScene"], "Title");
    EXPECT_EQ(s["lastScene"], "None");
    EXPECT_EQ(s["prefs"]["versionChecked"], 1);
    EXPECT_EQ(s["frames"], 60);
}

TEST_F(ProgramTest, PreferencesPersistBetweenRuns) {
    const std::string prefs = " --prefs " + Path("p.sqlite");
    ASSERT_EQ(RunProgram("--headless --frames 2" + prefs).exitCode, 0);
    const RunResult r = RunProgram("--headless --frames 2 --state-out " + Path("s.json") + prefs);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(State()["prefs"]["versionChecked"], 1);
    EXPECT_TRUE(std::filesystem::exists(Path("p.sqlite")));
}

TEST_F(ProgramTest, BadArgumentsAndFilesAreRefusedWithAClearMessage) {
    {
        std::ofstream script(Path("input.txt"));
        script << "0.5 tap 0.5 0.5\n1.0 wiggle\n";
    }
    struct Case {
        std::string args;
        const char* mentions;
    };
    for (const Case& c : {Case{"--headless --size 12by7", "--size"}, Case{"--headless --mode 9", "--mode"},
                          Case{"--headless --input " + Path("input.txt"), "input.txt:2"},
                          Case{"--headless --level 3", "--start-scene"},
                          Case{"--headless --theme City", "--autoplay"}}) {
        const RunResult r = RunProgram(c.args);
        EXPECT_NE(r.exitCode, 0) << c.args;
        EXPECT_NE(r.output.find(c.mentions), std::string::npos) << c.args << "\n" << r.output;
    }
}

TEST_F(ProgramTest, StartSceneSetsTheManagersChoice) {
    const RunResult r = RunProgram("--headless --frames 3 --start-scene LevelSelection --mode 5 --level 4 --theme Sports"
                            " --state-out " + Path("s.json") + " --prefs " + Path("p.sqlite"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto s = State();
    EXPECT_EQ(s["currentScene"], "LevelSelection");
    EXPECT_EQ(s["currentGameMode"], 5);
    EXPECT_EQ(s["currentLevel"], 3);
    EXPECT_EQ(s["currentTheme"], "Sports");
}

TEST_F(ProgramTest, TheScreenSectionGivesRectanglesThatScriptedTapsHit) {
    const std::string common = " --headless --size 1280x800 --prefs " + Path("p.sqlite") + " --state-out " + Path("s.json");
    ASSERT_EQ(RunProgram("--seconds 1" + common).exitCode, 0);
    const auto first = State();
    ASSERT_EQ(first["screen"]["controller"], "TitleViewController");
    const auto rect = first["screen"]["buttons"]["startButton"]["rect"];
    // Rectangles are pixels from the top-left corner; script positions are fractions from the bottom-left.
    const double x = (rect[0].get<double>() + rect[2].get<double>() / 2) / 1280;
    const double y = 1 - (rect[1].get<double>() + rect[3].get<double>() / 2) / 800;
    {
        std::ofstream script(Path("input.txt"));
        script << "1.0 tap " << x << " " << y << "\n";
    }
    const RunResult r = RunProgram("--seconds 1.2 --input " + Path("input.txt") + common);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto s = State();
    EXPECT_EQ(s["currentScene"], "Garage");
    EXPECT_EQ(s["lastScene"], "Title");
    EXPECT_EQ(s["screen"]["gate"]["open"], false);
    EXPECT_EQ(s["screen"]["gate"]["keys"].size(), 10u);
}

TEST_F(ProgramTest, QuittingFromTheTitlesConfirmationEndsWithStatusZeroAndWritesTheState) {
    const std::string common = " --headless --size 1280x800 --prefs " + Path("p.sqlite") + " --state-out " + Path("s.json");
    ASSERT_EQ(RunProgram("--frames 2" + common).exitCode, 0);
    const auto rect = State()["screen"]["buttons"]["_ConfirmBack"]["rect"];
    const double x = (rect[0].get<double>() + rect[2].get<double>() / 2) / 1280;
    const double y = 1 - (rect[1].get<double>() + rect[3].get<double>() / 2) / 800;
    {
        std::ofstream script(Path("input.txt"));
        script << "1.0 key down escape\n1.1 key up escape\n1.5 tap " << x << " " << y << "\n";
    }
    const RunResult r = RunProgram("--seconds 10 --input " + Path("input.txt") + common);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto s = State();
    EXPECT_LT(s["time"].get<double>(), 2.0);
    EXPECT_EQ(s["screen"]["quitConfirmation"], true);
}

}  // namespace
