// Two children play through the program: the autoplay bot finishes a level of mode 0 as Ann and of
// mode 1 as Ben; each run, and each run after, shows only that child's grades. On the title a tap on
// a child's avatar plays as them.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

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

TEST_F(ChildrenProgramTest, ATapOnAnAvatarOnTheTitlePlaysAsThatChild) {
    // Ann has a grade in mode 0; Ben, who played last, is the current child.
    ASSERT_EQ(Run("--child Ann --mode 0 --start-scene Gameplay --level 1 --autoplay --seconds 100").exitCode, 0);
    const std::string title = " --size 1280x800 --seconds 1";
    ASSERT_EQ(Run(title).exitCode, 0);
    EXPECT_TRUE(State()["screen"]["avatars"].empty()) << "one child needs no row";
    ASSERT_EQ(Run("--child Ben --seconds 0.2").exitCode, 0);
    ASSERT_EQ(Run(title).exitCode, 0);
    nlohmann::json screen = State()["screen"];
    ASSERT_EQ(screen["controller"], "TitleViewController");
    ASSERT_EQ(screen["avatars"].size(), 2u) << screen.dump();
    EXPECT_EQ(screen["avatars"][0]["name"], "Ann");
    EXPECT_EQ(screen["avatars"][0]["current"], false);
    EXPECT_EQ(screen["avatars"][1]["current"], true);
    EXPECT_FALSE(State()["prefs"].contains("SCORE_KEY_MODE0_LEVEL0"));

    const auto rect = screen["buttons"]["avatarButton[0]"]["rect"];
    const double x = (rect[0].get<double>() + rect[2].get<double>() / 2) / 1280;
    const double y = 1 - (rect[1].get<double>() + rect[3].get<double>() / 2) / 800;
    std::ofstream(Path("input.txt")) << "0.5 tap " << x << " " << y << "\n";
    const RunResult r = Run(title + " --input " + Path("input.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    nlohmann::json state = State();
    EXPECT_EQ(state["child"], "Ann");
    EXPECT_EQ(state["currentScene"], "Title");  // the tap switched child and did nothing else
    EXPECT_EQ(state["prefs"].value("SCORE_KEY_MODE0_LEVEL0", -1), 3) << state["prefs"].dump();
    EXPECT_EQ(state["screen"]["avatars"][0]["current"], true);
    EXPECT_EQ(state["screen"]["avatars"][1]["current"], false);

    // The switch is remembered.
    ASSERT_EQ(Run(title).exitCode, 0);
    EXPECT_EQ(State()["child"], "Ann");
}

// Ann and Ben each pick themselves on the title's avatar row (a scripted tap before the bot's first
// tap), and the bot plays on through the menus: the first level not yet graded is each one's own.
TEST_F(ChildrenProgramTest, TwoChildrenPickedOnTheTitlePlayTheirOwnLevelsAndKeepThemAfterARestart) {
    ASSERT_EQ(Run("--child Ann --seconds 0.2").exitCode, 0);
    ASSERT_EQ(Run("--child Ben --seconds 0.2").exitCode, 0);
    // Ben has played the first three levels before, which unlocked the second bus, and wears it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Path("prefs.sqlite").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "INSERT OR REPLACE INTO child_progress (child, key, int_value) VALUES (1, 'CAR_SKIN_KEY', 1), "
                           "(1, 'SCORE_KEY_MODE0_LEVEL0', 3), (1, 'SCORE_KEY_MODE0_LEVEL1', 2), "
                           "(1, 'SCORE_KEY_MODE0_LEVEL2', 3);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    ASSERT_EQ(Run("--size 1280x800 --seconds 0.2").exitCode, 0);
    const nlohmann::json buttons = State()["screen"]["buttons"];
    const auto playAs = [&](int avatar, int seconds) {
        const auto rect = buttons["avatarButton[" + std::to_string(avatar) + "]"]["rect"];
        const double x = (rect[0].get<double>() + rect[2].get<double>() / 2) / 1280;
        const double y = 1 - (rect[1].get<double>() + rect[3].get<double>() / 2) / 800;
        std::ofstream(Path("input.txt")) << "0.5 tap " << x << " " << y << "\n";
        const RunResult r = Run("--size 1280x800 --autoplay --seconds " + std::to_string(seconds) + " --input " +
                                Path("input.txt"));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return State();
    };
    const auto grades = [](const nlohmann::json& state) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : state["prefs"].items())
            if (key.rfind("SCORE_KEY_", 0) == 0) keys.push_back(key + "=" + value.dump());
        return keys;
    };
    using Keys = std::vector<std::string>;

    nlohmann::json ann = playAs(0, 130);
    EXPECT_EQ(ann["child"], "Ann");
    EXPECT_EQ(grades(ann), (Keys{"SCORE_KEY_MODE0_LEVEL0=3"}));
    EXPECT_EQ(ann["prefs"].value("CAR_SKIN_KEY", -1), 0) << "Ben's bus is his own";

    nlohmann::json ben = playAs(1, 90);
    EXPECT_EQ(ben["child"], "Ben");
    EXPECT_EQ(grades(ben), (Keys{"SCORE_KEY_MODE0_LEVEL0=3", "SCORE_KEY_MODE0_LEVEL1=2", "SCORE_KEY_MODE0_LEVEL2=3",
                                 "SCORE_KEY_MODE0_LEVEL3=3"}));
    EXPECT_EQ(ben["prefs"].value("CAR_SKIN_KEY", -1), 1);

    ann = playAs(0, 90);  // Ann's first level is graded: the bot goes on to her second
    EXPECT_EQ(ann["child"], "Ann");
    EXPECT_EQ(grades(ann), (Keys{"SCORE_KEY_MODE0_LEVEL0=3", "SCORE_KEY_MODE0_LEVEL1=3"}));

    // A restart keeps both.
    ASSERT_EQ(Run("--seconds 0.2").exitCode, 0);
    EXPECT_EQ(State()["child"], "Ann");
    EXPECT_EQ(grades(State()), grades(ann));
    ASSERT_EQ(Run("--child Ben --seconds 0.2").exitCode, 0);
    EXPECT_EQ(grades(State()), grades(ben));
    EXPECT_EQ(State()["prefs"].value("CAR_SKIN_KEY", -1), 1);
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
    EXPECT_TRUE(State()["screen"]["avatars"].empty());
}

}  // namespace
