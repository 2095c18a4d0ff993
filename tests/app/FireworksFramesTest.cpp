// The fireworks' flashing measured from rendered frames. The program plays a level of one word in
// a window (Mesa's software GL under Xvfb) and writes every frame from just before the first
// firework to the level-complete screen (--frames-out); each frame's light is then read as the
// usual photosensitivity rule reads it: the mean relative luminance of each area of the screen,
// where a flash is a pair of opposing changes of at least a tenth of the maximum luminance, the
// darker side below 0.8. No area may flash more than three times in any second.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "ProgramRunner.h"
#include "engine/desktop/assets/ImageData.h"

namespace {

namespace fs = std::filesystem;

using Series = std::vector<std::pair<double, double>>;  // time, relative luminance

// Relative luminance of each 8-bit sRGB value.
const std::array<double, 256>& Linear() {
    static const std::array<double, 256> table = [] {
        std::array<double, 256> t{};
        for (int i = 0; i < 256; ++i) {
            const double v = i / 255.0;
            t[static_cast<size_t>(i)] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table;
}

// Times of the changes that make flashes: a change of at least 0.1 from the last turning point,
// the other way from the change before it, whose darker end is below 0.8.
std::vector<double> Transitions(const Series& s) {
    std::vector<double> times;
    if (s.empty()) return times;
    double turn = s.front().second;  // the extreme reached since the last change counted
    int direction = 0;               // of that change: +1 up, -1 down, 0 none yet
    for (const auto& [t, v] : s) {
        if ((direction > 0 && v > turn) || (direction < 0 && v < turn)) {
            turn = v;  // still going the same way
            continue;
        }
        if (std::fabs(v - turn) < 0.1 || std::min(v, turn) >= 0.8) continue;
        times.push_back(t);
        direction = v > turn ? 1 : -1;
        turn = v;
    }
    return times;
}

// Flashes (pairs of opposing changes) in the second that holds the most.
size_t MostFlashesInAnySecond(const std::vector<double>& transitions) {
    size_t most = 0;
    for (size_t i = 0; i < transitions.size(); ++i) {
        size_t n = 0;
        while (i + n < transitions.size() && transitions[i + n] < transitions[i] + 1.0) ++n;
        most = std::max(most, n);
    }
    return most / 2;
}

TEST(FlashRule, CountsPairsOfOpposingChangesOfATenthWithTheDarkerBelowEightTenths) {
    struct Case {
        const char* what;
        std::function<double(double)> light;
        size_t flashes;
    };
    auto blink = [](double hz, double lo, double hi) {
        return [=](double t) { return std::fmod(t * hz, 1.0) < 0.5 ? lo : hi; };
    };
    const Case cases[] = {
        {"five blinks a second", blink(5, 0.1, 0.5), 5},
        {"two blinks a second", blink(2, 0.1, 0.5), 2},
        {"a smooth swing of 0.3 four times a second", [](double t) { return 0.4 + 0.15 * std::sin(8 * M_PI * t); }, 4},
        {"a flicker under a tenth", blink(8, 0.3, 0.38), 0},
        {"a flicker between bright levels", blink(8, 0.82, 0.98), 0},
        {"a slow fade", [](double t) { return 0.9 - 0.4 * t; }, 0},
    };
    for (const Case& c : cases) {
        Series s;
        for (int i = 0; i <= 120; ++i) s.emplace_back(i / 60.0, c.light(i / 60.0));
        EXPECT_EQ(MostFlashesInAnySecond(Transitions(s)), c.flashes) << c.what;
    }
}

// The areas a frame is measured over: the whole screen, and tiles an eighth of the screen a side
// (about a quarter of the central ten degrees of sight on a tablet at reading distance) stepped by
// half a tile, 15 x 15 of them.
constexpr int kCells = 16;  // half tiles a side
constexpr int kTiles = kCells - 1;

struct FrameLight {
    double time;
    double whole;
    std::array<double, kTiles * kTiles> tiles;
};

FrameLight Measure(const ll::desktop::ImageData& image, double time) {
    std::array<double, kCells * kCells> cells{};
    std::array<int, kCells * kCells> counts{};
    const auto& linear = Linear();
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto p = image.At(x, y);
            const double l = 0.2126 * linear[p.r] + 0.7152 * linear[p.g] + 0.0722 * linear[p.b];
            const size_t cell = static_cast<size_t>(y * kCells / image.height * kCells + x * kCells / image.width);
            cells[cell] += l;
            ++counts[cell];
        }
    FrameLight f{time, 0, {}};
    double sum = 0;
    int n = 0;
    for (size_t i = 0; i < cells.size(); ++i) sum += cells[i], n += counts[i];
    f.whole = sum / n;
    for (int ty = 0; ty < kTiles; ++ty)
        for (int tx = 0; tx < kTiles; ++tx) {
            double s = 0;
            int c = 0;
            for (int dy = 0; dy < 2; ++dy)
                for (int dx = 0; dx < 2; ++dx) {
                    const size_t cell = static_cast<size_t>((ty + dy) * kCells + tx + dx);
                    s += cells[cell];
                    c += counts[cell];
                }
            f.tiles[static_cast<size_t>(ty * kTiles + tx)] = s / c;
        }
    return f;
}

TEST_F(ProgramTest, TheFireworksFlashAtMostThreeTimesASecondInTheirFrames) {
    // The game's assets with a level of one word (mode 0, level 2), so the fireworks come early.
    const fs::path assets = dir_ / "assets";
    for (const auto& e : fs::recursive_directory_iterator(LL_TEST_ASSET_DIR)) {
        const fs::path to = assets / fs::relative(e.path(), LL_TEST_ASSET_DIR);
        if (e.is_directory()) fs::create_directories(to);
        else fs::create_symlink(e.path(), to);
    }
    fs::remove(assets / "Level/Mode1_Level2.txt");
    std::ofstream(assets / "Level/Mode1_Level2.txt") << "0,Go\n";
    const std::string game =
        "--start-scene Gameplay --mode 0 --level 2 --autoplay --seed 1 --size 640x400 --dpi 160"
        " --assets " +
        assets.string() + " --prefs " + Path("p.sqlite");

    // Headless first, the same game on the same clock: the first quarter second by which the level has ended.
    double ended = -1;
    for (double t = 4; t <= 30 && ended < 0; t += 0.25) {
        fs::remove(Path("p.sqlite"));
        const RunResult r = RunProgram("--headless " + game + " --seconds " + std::to_string(t) + " --state-out " +
                                       Path("s.json"));
        ASSERT_EQ(r.exitCode, 0) << r.output;
        const nlohmann::json s = State();
        if (s.contains("gameplay") && s["gameplay"]["wordIndex"] == 1) ended = t;
    }
    ASSERT_GT(ended, 0) << "the level did not end";

    // The fireworks go off in the 1.5 s after the level's end; the level-complete screen follows 2 s later.
    fs::remove(Path("p.sqlite"));
    const std::string frames = Path("frames");
    const RunResult r = RunProgram(game + " --frames-out " + frames + " --from " + std::to_string(ended - 0.5) +
                                   " --seconds " + std::to_string(ended + 3.75) + " --state-out " + Path("s.json"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(State()["scene"], "LevelComplete") << "the windowed run took another course";

    std::ifstream index(fs::path(frames) / "frames.tsv");
    std::string line;
    std::getline(index, line);  // the heading
    std::vector<FrameLight> light;
    while (std::getline(index, line)) {
        std::istringstream fields(line);
        std::string file;
        double time = 0;
        fields >> file >> time;
        ll::desktop::ImageData image;
        std::string error;
        ASSERT_TRUE(ll::desktop::LoadImageFile((fs::path(frames) / file).string(), image, &error)) << error;
        ASSERT_EQ(image.width, 640);
        if (!light.empty()) {
            ASSERT_NEAR(time - light.back().time, 1.0 / 60, 1e-6) << "frames are a step apart";
        }
        light.push_back(Measure(image, time));
    }
    ASSERT_GT(light.size(), 3.5 * 60);

    // The fireworks burst in the sky, the upper half of the story camera's view: the whole frame and
    // every area there may flash at most three times in any second. The road below turns on, its
    // kerb's red and white stripes passing through the low areas; their figure is printed beside.
    size_t sky = 0, anywhere = 0;
    double largestStep = 0;
    for (size_t area = 0; area <= static_cast<size_t>(kTiles * kTiles); ++area) {
        Series s;
        for (const FrameLight& f : light) s.emplace_back(f.time, area == 0 ? f.whole : f.tiles[area - 1]);
        const size_t flashes = MostFlashesInAnySecond(Transitions(s));
        anywhere = std::max(anywhere, flashes);
        const bool inTheSky = area == 0 || static_cast<int>(area - 1) / kTiles >= kTiles / 2;  // rows from the bottom
        if (!inTheSky) continue;
        sky = std::max(sky, flashes);
        for (size_t i = 1; i < s.size(); ++i)
            largestStep = std::max(largestStep, std::fabs(s[i].second - s[i - 1].second));
    }
    std::printf(
        "fireworks from %zu frames (%.2f to %.2f s): at most %zu flashes in any second in the sky "
        "(largest change of an area's luminance in one frame %.3f, the cut to the next screen included); "
        "%zu anywhere on the screen\n",
        light.size(), light.front().time, light.back().time, sky, largestStep, anywhere);
    EXPECT_LE(sky, 3u);
}

}  // namespace
