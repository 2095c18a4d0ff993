#pragma once
// The letterlanes command line.
#include <optional>
#include <string>
#include <vector>

namespace letterlanes::app {

struct Options {
    bool headless = false;
    double fps = 60;
    std::optional<double> seconds;
    std::optional<long long> frames;
    unsigned long long seed = 0;  // 0: from the clock (windowed) / 1 (headless)
    bool seedGiven = false;
    std::string prefsPath;                  // empty: the user's data folder
    std::optional<std::string> child;       // plays as this child, added when missing
    std::vector<std::string> exportRecord;  // NAME FILE: writes that child's record as CSV, and exits
    std::string inputPath;
    std::string stateOutPath;
    std::string logPath;
    int width = 1280;
    int height = 800;
    float dpi = 0;
    std::string startScene;
    std::optional<int> mode;  // a GameMode number
    std::optional<int> level;
    std::optional<int> theme;  // a GlobalManager::Theme number, given as a number or a member name
    bool autoplay = false;
    std::string screenshotPath;
    double screenshotAt = 0;
    std::string framesOutDir;  // empty: no frame files
    int framesEvery = 1;
    double framesFrom = 0;
    std::string recordInputPath;
    // The autoplay player: "bot" (knows where every letter is) or "child" (sees what the frame
    // shows, reacts after `reaction` seconds, steers with `steer`: keys, touch or tilt).
    std::string player = "bot";
    double reaction = 0.8;
    std::string steer;  // empty: tilt for the bot, keys for the child
    std::string sdkConfigPath;
    std::string wavPath;
    std::string assetDir;
    bool fullscreen = false;
    bool unpaced = false;       // frames as fast as they can be drawn, not held to the display
    bool virtualClock = false;  // game time at the fixed step in a window too
};

// Parses argv. Returns an exit code when the program should stop now (help, or a usage error,
// already printed), nothing when it should run.
std::optional<int> ParseOptions(int argc, char** argv, Options& out);

}  // namespace letterlanes::app
