// Two children play through the program: the autoplay bot finishes a level of mode 0 as Ann and of
// mode 1 as Ben; each run, and each run after, shows only that child's grades.
#include <gtest/gtest.h>

#include "ProgramRunner.h"

namespace {

class ChildrenProgramTest : public ProgramTest {
protected:
    RunResult Run(const std::string& args) {
        return RunProgram("--headless --seed 1 --prefs " + Path("prefs.sqlite") + " --state-out " + Path("s.json") + " " +
                          args);
    }
};

TEST_F(ChildrenProgramTest, EachChildSeesOnlyTheirOwnGradesAfterARestart) {
    const std::string level = " --start-scene Gameplay --level 1 --autoplay --seconds 100";
    RunResult r = Run("--child Ann --mode 0" + level);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(State()["child"], "Ann");
    EXPECT_EQ(State()["prefs"].value("SCORE_KEY_MODE0_LEVEL0", -1), 3);

    r = Run("--child Ben --mode 1" + level);
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json ben = State();
    EXPECT_EQ(ben["child"], "Ben");
    EXPECT_EQ(ben["prefs"].value("SCORE_KEY_MODE1_LEVEL0", -1), 3);
    EXPECT_FALSE(ben["prefs"].contains("SCORE_KEY_MODE0_LEVEL0")) << ben["prefs"].dump();

    // Without --child the game goes on with the child who played last.
    ASSERT_EQ(Run("--seconds 1").exitCode, 0);
    EXPECT_EQ(State()["child"], "Ben");
    EXPECT_EQ(State()["prefs"], ben["prefs"]);

    ASSERT_EQ(Run("--child ann --seconds 1").exitCode, 0);
    nlohmann::json ann = State();
    EXPECT_EQ(ann["child"], "Ann");
    EXPECT_EQ(ann["prefs"].value("SCORE_KEY_MODE0_LEVEL0", -1), 3);
    EXPECT_FALSE(ann["prefs"].contains("SCORE_KEY_MODE1_LEVEL0")) << ann["prefs"].dump();
}

TEST_F(ChildrenProgramTest, ARefusedNameStopsTheRunAndSaysWhy) {
    RunResult r = Run("--child '' --seconds 1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--child: Type the child's name first."), std::string::npos) << r.output;
    r = Run("--child abcdefghijklmnopqrstu --seconds 1");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("at most 20"), std::string::npos) << r.output;
    // A store without children runs as before: no child is named.
    ASSERT_EQ(Run("--seconds 1").exitCode, 0);
    EXPECT_TRUE(State()["child"].is_null());
}

}  // namespace
