// The program with the services emulator behind it (a real JVM).
#include <algorithm>

#include "ProgramRunner.h"

namespace {

TEST_F(ProgramTest, ARefusedServicesConfigurationIsLoggedAndTheGameRunsOn) {
    {
        std::ofstream bad(Path("services.json"));
        bad << R"({"events": {"mainmenu": {"outcome": "popup"}}})";
    }
    const RunResult r = RunProgram("--headless --seconds 1 --sdk-config " + Path("services.json") + " --log " +
                                   Path("log.txt") + " --state-out " + Path("s.json") + " --prefs " + Path("p.sqlite"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(State()["scene"], "Title");
    std::ifstream log(Path("log.txt"));
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(text.find("services.json"), std::string::npos) << text;
    EXPECT_NE(text.find("outcome"), std::string::npos) << text;
    EXPECT_EQ(text.find("services are off"), std::string::npos) << text;
}

// The service controller comes with the start-up scene, registers its callbacks and keeps the
// cargo across the level; the level-complete screen raises the after-level interstitial (always, at
// a rate of 1) and the bot plays on into the next level. The emulator's deliveries land on the same
// frames at any frame rate.
TEST_F(ProgramTest, TheServiceControllerLivesThroughAnAutoplayedLevel) {
    {
        std::ofstream config(Path("services.json"));
        config << R"({"cargo": {"StageSelectRate": 1},
                      "events": {"stageselect": {"outcome": "shown", "dismissAfterSeconds": 2}}})";
    }
    auto serviceLines = [&](const char* fps) {
        const RunResult r = RunProgram(
            std::string("--headless --seed 1 --fps ") + fps +
            " --start-scene Gameplay --mode 0 --level 1 --autoplay --seconds 120 --sdk-config " + Path("services.json") +
            " --log " + Path(fps) + " --state-out " + Path("s.json") + " --prefs " +
            Path((std::string("p") + fps + ".sqlite").c_str()));
        EXPECT_EQ(r.exitCode, 0) << r.output;
        std::ifstream log(Path(fps));
        std::vector<std::string> lines;
        for (std::string line; std::getline(log, line);) {
            EXPECT_EQ(line.find("JNI bridge call failed"), std::string::npos) << line;
            if (line.starts_with("Vantor5") || line.starts_with(">>>") || line.starts_with("SDK emulator") ||
                line.starts_with("percentage:") || line.ends_with("how interstitial"))
                lines.push_back(line);
        }
        return lines;
    };
    // The configuration loads on the bridge's thread as the machine comes up, while the controller's
    // set-up starts on the main thread: the two lines come in either order, but the load is done
    // before the registration's first call proceeds. The line is checked there and taken out.
    const std::string loaded = "SDK emulator configuration loaded: " + Path("services.json");
    auto withoutTheLoad = [&](std::vector<std::string> lines) {
        const auto at = std::find(lines.begin(), lines.end(), loaded);
        const auto registered = std::find(lines.begin(), lines.end(), "Vantor5>>>> Finish setup vantor");
        EXPECT_TRUE(at < registered) << ::testing::PrintToString(lines);
        if (at != lines.end()) lines.erase(at);
        return lines;
    };
    const std::vector<std::string> at60 = withoutTheLoad(serviceLines("60"));
    // The first level is finished and the second one under way.
    EXPECT_EQ(State()["scene"], "Gameplay");
    EXPECT_EQ(State()["currentLevel"], 1);
    EXPECT_EQ(State()["prefs"]["SCORE_KEY_MODE0_LEVEL0"], 3);
    EXPECT_EQ(at60,
              (std::vector<std::string>{
                  "Vantor5>>>> Setup Vantor", "Vantor5>>>> Finish setup vantor",
                  "Vantor5>>>>>> onDetectEnvarsCargoChange ++++++++++++",
                  // the rate's threshold and the draw, then the takeover's stages (start before load)
                  ">>>>>> VantorController: LoadInterstitialAdAtFinishStage", "percentage:0 - RanNum:1",
                  "Show interstitial", ">>>VAN 5 -Event reported: stageselect",
                  "Vantor5>>>>>> OnTakeoverRequestStart ++++++++++++", "Vantor5>>>>>> OnTakeoverLoaded ++++++++++++",
                  "Vantor5>>>>>> OnTakeoverDismiss ++++++++++++", "Vantor5>>>>>> OnTakeoveRequestEnd ++++++++++++"}));
    EXPECT_EQ(withoutTheLoad(serviceLines("24")), at60);
}

}  // namespace
