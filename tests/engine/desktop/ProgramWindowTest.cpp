// The letterlanes program in a window (under Xvfb): --screenshot, --size, --wav, and the one-line
// refusal where no display exists.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "engine/desktop/al/AlAudio.h"
#include "engine/desktop/assets/ImageData.h"

namespace {

namespace fs = std::filesystem;

// The status stays -1 unless the command ended by a normal exit, so a run killed by a signal
// cannot pass for success.
struct Outcome {
    int status = -1;
    std::string err;
};

// Runs the program through the shell, drops its standard output and returns its standard error.
// `envPrefix` lands in front of the binary, so it can be an `env` call or whole shell commands
// ending in a semicolon. `args` is pasted in as it is, so callers must quote paths themselves.
Outcome Letterlanes(const std::string& args, const std::string& envPrefix = "") {
    const fs::path errFile = fs::temp_directory_path() / ("ll_prog_err_" + std::to_string(::getpid()));
    const std::string command = envPrefix + " '" + std::string(LETTERLANES_BINARY) + "' " + args + " >/dev/null 2>'" +
                                errFile.string() + "'";
    Outcome r;
    const int raw = std::system(command.c_str());
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) r.err.append(buf, n);
        std::fclose(f);
    }
    fs::remove(errFile);
    return r;
}

// Gives each test a directory for all the files the program writes, preferences included, so runs
// neither read nor change the user's own; the whole directory goes afterwards.
class ProgramWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("ll_prog_" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string In(const std::string& name) const { return (dir_ / name).string(); }
    fs::path dir_;
};

TEST_F(ProgramWindowTest, ScreenshotOfTheGameplaySceneAtTheChosenSizeAndTheSoundInAWavFile) {
    const Outcome r = Letterlanes(
        "--start-scene Gameplay --mode 0 --level 1 --seconds 1.5 --size 800x480 --dpi 320"
        " --screenshot '" +
        In("shot.png") + "' --at 1 --wav '" + In("mix.wav") + "' --prefs '" + In("prefs.db") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    ll::desktop::ImageData shot;
    std::string error;
    ASSERT_TRUE(ll::desktop::LoadImageFile(In("shot.png"), shot, &error)) << error;
    EXPECT_EQ(shot.width, 800);
    EXPECT_EQ(shot.height, 480);
    // Every fourth pixel in both directions is enough: 200 x 120 = 24000 samples.
    std::set<uint32_t> colours;  // a drawn scene, not a cleared screen
    for (int y = 0; y < shot.height; y += 4)
        for (int x = 0; x < shot.width; x += 4) {
            const auto c = shot.At(x, y);
            // Packs the colour as 0xRRGGBB and leaves alpha out, so pixels that differ only in
            // alpha count as one colour.
            colours.insert((uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b);
        }
    EXPECT_GT(colours.size(), 200u);

    ll::desktop::ClipData mix;
    ASSERT_TRUE(ll::desktop::LoadClipFile(In("mix.wav"), mix, &error)) << error;
    EXPECT_EQ(mix.sampleRate, 44100);
    EXPECT_GT(mix.length(), 1.0f);  // real time in a window: about the run's 1.5 s
    EXPECT_LT(mix.length(), 2.5f);
    // A double, because squares of 16-bit samples reach 2^30 and a few of them would overflow an
    // int. The limit of 100 is on the raw sample scale, about 0.3 % of full volume.
    double sum = 0;
    for (int16_t v : mix.samples) sum += double(v) * v;
    EXPECT_GT(std::sqrt(sum / static_cast<double>(mix.samples.size())), 100.0)
        << "the level's music and engine are silent";
}

// A screenshot asked for and not written whole is a failed run, with no half-made file left.
TEST_F(ProgramWindowTest, AScreenshotThatIsNotWrittenFailsTheRun) {
    struct Case {
        std::string args;
        std::string shellPrefix;
        const char* mentions;
    };
    // The first run ends after 3 frames, long before 5 s, and the second asks for 3 s in a run of
    // 2. In the third, ignoring XFSZ matters: the signal would otherwise kill the program at the
    // size limit, while ignored it turns into a failed write that the program can report.
    for (const Case& c : {Case{"--frames 3 --at 5", "", "before the screenshot time"},
                          Case{"--seconds 2 --at 3", "", "after the end of the run"},
                          // Files cannot grow past 10 KB, as on a full disk.
                          Case{"--seconds 1 --at 0.2", "trap '' XFSZ; ulimit -f 20;", "cannot write PNG"}}) {
        const Outcome r = Letterlanes(
            c.args + " --size 800x480 --screenshot '" + In("shot.png") + "' --prefs '" + In("prefs.db") + "'",
            c.shellPrefix);
        EXPECT_NE(r.status, 0) << c.args;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << "\n" << r.err;
        EXPECT_FALSE(fs::exists(In("shot.png"))) << c.args;
        // The name with .part is checked too, so that a partial file under either name fails the
        // test.
        EXPECT_FALSE(fs::exists(In("shot.png.part"))) << c.args;
    }
}

// A plain launch says at most two things on the terminal (that the services are off, and that
// there is no sound card where there is none); the rest, what the sound libraries print included,
// goes to the player log.
TEST_F(ProgramWindowTest, APlainLaunchPrintsAtMostTwoLinesAndLogsTheRest) {
    const Outcome r = Letterlanes("--seconds 0.3 --prefs '" + In("prefs.db") + "'",
                                  "env -u XDG_STATE_HOME HOME='" + In("home") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_LE(std::count(r.err.begin(), r.err.end(), '\n'), 2) << r.err;
    EXPECT_NE(r.err.find("services are off"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("ALSA lib"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("AL lib"), std::string::npos) << r.err;
    FILE* f = std::fopen(In("home/.local/state/letterlanes/letterlanes.log").c_str(), "r");
    ASSERT_NE(f, nullptr);
    std::string log(1 << 16, '\0');
    log.resize(std::fread(log.data(), 1, log.size(), f));
    std::fclose(f);
    EXPECT_NE(log.find("first frame drawn"), std::string::npos) << log;
    if (log.find("no sound device") != std::string::npos) {
        EXPECT_NE(log.find("sound library: "), std::string::npos) << log;
    }
}

TEST_F(ProgramWindowTest, WithoutADisplayItSaysSoInOneLineAndExitsWithAnError) {
    const Outcome r = Letterlanes("--seconds 1 --prefs '" + In("prefs.db") + "'", "env -u DISPLAY -u WAYLAND_DISPLAY");
    EXPECT_NE(r.status, 0);
    // Must come before the one-line check: for an empty string, find gives npos and size() - 1
    // wraps round to the same value, so that check would pass with no message at all.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;  // exactly one line
    EXPECT_NE(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
