// The program with the services emulator behind it (a real JVM).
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
}

}  // namespace
