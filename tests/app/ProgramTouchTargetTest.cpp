// Touch-target audit over every menu screen, read from the `screen` section of --state-out: every
// button a child or parent can press is at least 48 x 48 density-independent pixels, at least 8
// away from each neighbour it shares the screen with, and takes no touch in the bottom 8 % of the
// screen, where small wrists rest. Each screen is audited on the smallest tablet that shows the
// layouts as drawn (1280 x 800 at 213 dots per inch, a 7-inch tablet), on a 4:3 tablet, and on
// phones, where the buttons grow to a finger's size: 1280 x 800 and 1280 x 720 at 320, 1920 x 1080
// at 400.
#include "ProgramRunner.h"

#include <cmath>

namespace {

constexpr double kMinSide = 48, kMinGap = 8;  // dp

struct Device {
    int width, height;
    double dpi;
};
constexpr Device kDevices[] = {
    {1280, 800, 213}, {2048, 1536, 320}, {1280, 800, 320}, {1280, 720, 320}, {1920, 1080, 400}};

struct Target {
    std::string name;
    double x, y, w, h;
};

// Groups of targets that are pressable together: the screen's buttons, or the open gate's keys.
std::vector<std::vector<Target>> PressableGroups(const nlohmann::json& screen) {
    std::vector<std::vector<Target>> groups;
    auto rect = [](const std::string& name, const nlohmann::json& r) {
        return Target{name, r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
    };
    std::vector<Target> buttons;
    for (const auto& [name, b] : screen.at("buttons").items())
        if (b.at("active").get<bool>()) buttons.push_back(rect(name, b.at("rect")));
    groups.push_back(buttons);
    if (screen.contains("gate") && screen["gate"].at("open").get<bool>()) {
        std::vector<Target> keys;
        for (const auto& [name, r] : screen["gate"].at("keys").items()) keys.push_back(rect("key " + name, r));
        groups.push_back(keys);
    }
    return groups;
}

// The gap between two rectangles: how far apart they are along the axis that separates them best.
double Gap(const Target& a, const Target& b) {
    const double gx = std::max(b.x - (a.x + a.w), a.x - (b.x + b.w));
    const double gy = std::max(b.y - (a.y + a.h), a.y - (b.y + b.h));
    return std::max(gx, gy);
}

TEST_F(ProgramTest, EveryScreensTouchTargetsAreLargeAndApart) {
    struct Case {
        const char* label;
        std::string args;
        std::string input;           // a script of taps and keys before the state is written
        std::string phonePane = "";  // the word-list editor's pane a phone must show
    };
    // The title's more-games tap opens the gate; its back key asks before quitting.
    const Case cases[] = {
        {"title", "--start-scene Title", ""},
        {"title with the gate", "--start-scene Title", "1 tap 0.8 0.93\n"},
        {"title asking to quit", "--start-scene Title", "1 key down escape\n1.1 key up escape\n"},
        {"parent", "--start-scene Parent", ""},
        {"garage", "--start-scene Garage", ""},
        {"modes", "--start-scene ModeSelection", ""},
        {"themes", "--start-scene ThemeSelection --mode 5", ""},
        {"levels", "--start-scene LevelSelection --mode 0 --level 1", ""},
        {"level complete", "--start-scene LevelComplete --mode 0 --level 3", ""},
        {"privacy", "--start-scene Privacy", ""},
        // On a phone the word-list editor shows its list pane; the tap on the first slot opens its keyboard.
        {"my words", "--start-scene MyWords", "", "list"},
        {"my words typing", "--start-scene MyWords", "1 tap 0.16 0.605\n", "keyboard"},
    };
    for (const Device& d : kDevices)
        for (const Case& k : cases) {
            const std::string size = std::to_string(d.width) + "x" + std::to_string(d.height);
            SCOPED_TRACE(std::string(k.label) + " at " + size + ", " + std::to_string(int(d.dpi)) + " dpi");
            std::string input;
            if (!k.input.empty()) {
                std::ofstream(Path("input.txt")) << k.input;
                input = " --input " + Path("input.txt");
            }
            const RunResult r = RunProgram("--headless --size " + size + " --dpi " + std::to_string(d.dpi) +
                                           " --seconds 2.5 " + k.args + input + " --prefs " + Path("p.sqlite") +
                                           " --state-out " + Path("s.json"));
            ASSERT_EQ(r.exitCode, 0) << r.output;
            const nlohmann::json state = State();
            ASSERT_TRUE(state.contains("screen")) << state.dump();
            const auto groups = PressableGroups(state["screen"]);
            ASSERT_FALSE(groups.front().empty());
            if (std::string(k.label) == "title with the gate") {
                ASSERT_EQ(groups.size(), 2u) << "the gate did not open";
            }
            if (std::string(k.label) == "title asking to quit") {
                EXPECT_TRUE(state["screen"].at("quitConfirmation").get<bool>());
            }
            if (!k.phonePane.empty()) {
                const bool phone = d.dpi * 600 > 160 * d.height;  // under 600 dp tall
                EXPECT_EQ(state["screen"]["myWords"].at("pane"), phone ? k.phonePane : "page");
            }
            auto dp = [&](double px) { return px * 160.0 / d.dpi; };
            for (const auto& group : groups)
                for (size_t i = 0; i < group.size(); ++i) {
                    const Target& a = group[i];
                    EXPECT_GE(dp(a.w), kMinSide) << a.name;
                    EXPECT_GE(dp(a.h), kMinSide) << a.name;
                    EXPECT_LE(a.y + a.h, 0.92 * d.height + 0.01) << a.name;  // rectangles are from the top
                    EXPECT_GE(a.y, 0) << a.name;
                    if (a.name.rfind("thumbnailButton", 0) != 0) {  // the garage's strip scrolls past the edges
                        EXPECT_GE(a.x, 0) << a.name;
                        EXPECT_LE(a.x + a.w, d.width + 0.01) << a.name;
                    }
                    for (size_t j = i + 1; j < group.size(); ++j)
                        EXPECT_GE(dp(Gap(a, group[j])), kMinGap) << a.name << " and " << group[j].name;
                }
        }
}

}  // namespace
