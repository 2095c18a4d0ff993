// What a run says on the terminal and what it keeps in its log file.
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "ProgramRunner.h"
#include "app/RunLog.h"
#include "engine/core/Log.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

size_t Count(const std::string& text, const std::string& needle) {
    size_t n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
}

class ProgramLogTest : public ProgramTest {
protected:
    // The program with a home of its own and no XDG folders set, so its defaults apply.
    RunResult RunAtHome(const std::string& args, const std::string& more = "") {
        return RunProgram(args + " --prefs " + Path("p.sqlite"),
                          "export HOME=" + home().string() + "; unset XDG_STATE_HOME XDG_DATA_HOME" + more);
    }
    fs::path home() const { return dir_ / "home"; }
    fs::path logs() const { return home() / ".local/state/letterlanes"; }
};

// Without a Java machine every service call fails; the terminal gets one line saying why, the
// player log gets everything.
TEST_F(ProgramLogTest, APlainRunSaysInOneLineThatTheServicesAreOffAndLogsTheRest) {
    const RunResult r = RunAtHome("--headless --seconds 1");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto lines = LinesOf(r.output);
    ASSERT_EQ(lines.size(), 1u) << r.output;
    EXPECT_NE(lines[0].find("services are off"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("--sdk-config"), std::string::npos) << lines[0];

    const std::string log = ReadFile(logs() / "letterlanes.log");
    EXPECT_EQ(Count(log, "services are off"), 1u) << log;
    EXPECT_GE(Count(log, "VANTOR_UNITY_BRIDGE: JNI bridge call failed: "), 5u) << log;
    EXPECT_NE(log.find("Vantor5>>>> Setup Vantor"), std::string::npos) << log;
    EXPECT_NE(log.find("DisableScreenSleep"), std::string::npos) << log;
}

// Each start moves the logs before it up one number and drops the sixth; $XDG_STATE_HOME moves
// the folder.
TEST_F(ProgramLogTest, PlayerLogsAreKeptForTheLastFiveRuns) {
    for (int run = 1; run <= 7; ++run) {
        ASSERT_EQ(RunAtHome("--headless --frames 2").exitCode, 0);
        std::ofstream(logs() / "letterlanes.log", std::ios::app) << "# run " << run << "\n";
    }
    std::set<std::string> kept;
    for (const auto& entry : fs::directory_iterator(logs())) kept.insert(entry.path().filename().string());
    EXPECT_EQ(kept, (std::set<std::string>{"letterlanes.log", "letterlanes.log.1", "letterlanes.log.2",
                                           "letterlanes.log.3", "letterlanes.log.4"}));
    EXPECT_NE(ReadFile(logs() / "letterlanes.log").find("# run 7"), std::string::npos);
    for (int n = 1; n <= 4; ++n) {
        const std::string log = ReadFile(logs() / ("letterlanes.log." + std::to_string(n)));
        EXPECT_NE(log.find("# run " + std::to_string(7 - n) + "\n"), std::string::npos) << n << ":\n" << log;
        EXPECT_EQ(Count(log, "# run"), 1u) << n;
        EXPECT_EQ(Count(log, "Vantor5>>>> Setup Vantor"), 1u) << n;
    }

    const fs::path state = dir_ / "state";
    ASSERT_EQ(RunAtHome("--headless --frames 2", "; export XDG_STATE_HOME=" + state.string()).exitCode, 0);
    EXPECT_TRUE(fs::exists(state / "letterlanes/letterlanes.log"));
}

TEST_F(ProgramLogTest, LogStartsItsFileAfreshAndLeavesThePlayerLogsAlone) {
    std::ofstream(Path("log.txt")) << "a line from an earlier run\n";
    const RunResult r = RunAtHome("--headless --frames 2 --log " + Path("log.txt"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const std::string log = ReadFile(Path("log.txt"));
    EXPECT_EQ(log.find("earlier run"), std::string::npos) << log;
    EXPECT_EQ(log.find("services are off"), 0u) << log;
    EXPECT_FALSE(fs::exists(logs()));
}

// A home where no folder can be made (a file in its place): one line says so, the game plays on.
TEST_F(ProgramLogTest, WithoutAPlaceForTheLogTheRunSaysSoAndPlaysOn) {
    std::ofstream(home()) << "not a folder";
    const RunResult r = RunAtHome("--headless --frames 2 --state-out " + Path("s.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto lines = LinesOf(r.output);
    ASSERT_EQ(lines.size(), 2u) << r.output;
    EXPECT_NE(lines[0].find("cannot keep a log"), std::string::npos) << r.output;
    EXPECT_NE(lines[0].find(".local/state/letterlanes"), std::string::npos) << r.output;
    EXPECT_NE(lines[1].find("services are off"), std::string::npos) << r.output;
    EXPECT_EQ(State()["scene"], "Title");
}

// Runs starting at the same moment each get a file of their own: a line from one run never lands
// in another's file, nor is a kept file left without its run's line.
class PlayerLogRotation : public ProgramTest {};

TEST_F(PlayerLogRotation, RunsStartingTogetherEachKeepTheirOwnFile) {
    const fs::path folder = dir_ / "logs";
    constexpr int kRuns = 8;
    std::vector<std::thread> runs;
    for (int i = 0; i < kRuns; ++i)
        runs.emplace_back([&folder, i] {
            std::string path, error;
            auto sink = letterlanes::app::StartPlayerLog(folder, 5, path, error);
            ASSERT_NE(sink, nullptr) << error;
            sink->Write(ll::LogLevel::Info, "run " + std::to_string(i));
        });
    for (auto& t : runs) t.join();
    std::set<std::string> seen;
    int files = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        ++files;
        const auto lines = LinesOf(ReadFile(entry.path()));
        ASSERT_EQ(lines.size(), 1u) << entry.path();
        EXPECT_TRUE(seen.insert(lines[0]).second) << lines[0] << " twice";
    }
    EXPECT_EQ(files, 5);
}

}  // namespace
