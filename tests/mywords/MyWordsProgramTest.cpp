// The program end to end: a parent types a list of five words on the editor's keys (taps at the
// rectangles its --state-out gives), saves it, and the autoplay bot plays it from the title to the
// level-complete screen; the grade lands under the list's key. A process killed while lists are
// being edited and saved loses no saved list.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ProgramRunner.h"
#include "mywords/voice/WordVoice.h"

namespace {

constexpr int kWidth = 1280;

// A 16-bit PCM WAV file as mono samples in -1..1 (channels averaged).
struct Wav {
    int rate = 0;
    std::vector<float> samples;
};
Wav ReadWav(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto u32 = [&](size_t at) {
        return uint32_t(uint8_t(bytes[at])) | uint32_t(uint8_t(bytes[at + 1])) << 8 |
               uint32_t(uint8_t(bytes[at + 2])) << 16 | uint32_t(uint8_t(bytes[at + 3])) << 24;
    };
    Wav wav;
    int channels = 1;
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const size_t size = u32(at + 4);
        if (id == "fmt ") {
            channels = uint8_t(bytes[at + 10]);
            wav.rate = static_cast<int>(u32(at + 12));
        } else if (id == "data") {
            const size_t end = std::min(bytes.size(), at + 8 + size);
            for (size_t i = at + 8; i + 2 * channels <= end; i += 2 * channels) {
                float sum = 0;
                for (int c = 0; c < channels; ++c)
                    sum += static_cast<int16_t>(uint8_t(bytes[i + 2 * c]) | uint8_t(bytes[i + 2 * c + 1]) << 8);
                wav.samples.push_back(sum / channels / 32768.0f);
            }
        }
        at += 8 + size + (size & 1);
    }
    return wav;
}

// Loudness envelope in 10 ms frames (RMS) of `count` frames from `start` seconds.
std::vector<double> Envelope(const Wav& wav, double start, int count) {
    std::vector<double> out;
    const int frame = wav.rate / 100;
    for (int f = 0; f < count; ++f) {
        double sum = 0;
        const long first = static_cast<long>(start * wav.rate) + long(f) * frame;
        for (long i = first; i < first + frame; ++i)
            if (i >= 0 && i < static_cast<long>(wav.samples.size()))
                sum += double(wav.samples[size_t(i)]) * wav.samples[size_t(i)];
        out.push_back(std::sqrt(sum / frame));
    }
    return out;
}

double Correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= n, mb /= n;
    double ab = 0, aa = 0, bb = 0;
    for (size_t i = 0; i < n; ++i)
        ab += (a[i] - ma) * (b[i] - mb), aa += (a[i] - ma) * (a[i] - ma), bb += (b[i] - mb) * (b[i] - mb);
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

// How well the game's sound from `at` seconds (within a tenth of a second either way) follows the
// loudness of `clip`: 1 when the clip is all that plays there. Measured by the envelopes, so the
// check holds through the mixer's resampling and the music under the voice.
double HeardAt(const Wav& game, const Wav& clip, double at) {
    const int frames = static_cast<int>(clip.samples.size() * 100 / size_t(clip.rate));
    const std::vector<double> voice = Envelope(clip, 0, frames);
    double best = -1;
    for (int lag = -10; lag <= 10; ++lag)
        best = std::max(best, Correlation(voice, Envelope(game, at + lag / 100.0, frames)));
    return best;
}
constexpr int kHeight = 800;

class MyWordsProgramTest : public ProgramTest {
protected:
    std::string Base() const { return "--headless --prefs " + Path("prefs.sqlite") + " --state-out " + Path("s.json"); }
    // The editor's buttons, read from a short run.
    nlohmann::json Buttons() {
        const RunResult r = RunProgram(Base() + " --start-scene MyWords --seconds 0.3");
        EXPECT_EQ(r.exitCode, 0) << r.output;
        return State()["screen"]["buttons"];
    }
    // "TIME tap X Y" at the centre of a button's top-left rectangle.
    static std::string Tap(const nlohmann::json& buttons, const std::string& name, double time) {
        const auto r = buttons.at(name).at("rect");
        std::ostringstream line;
        line << time << " tap " << (r[0].get<double>() + r[2].get<double>() / 2) / kWidth << ' '
             << 1 - (r[1].get<double>() + r[3].get<double>() / 2) / kHeight << '\n';
        return line.str();
    }
    // Taps that type `words` into the slots from the first one on, then save; returns the end time.
    static double TypeList(const nlohmann::json& b, const std::vector<std::string>& words, double t, std::string& out) {
        for (size_t i = 0; i < words.size(); ++i) {
            out += Tap(b, "slotButton[" + std::to_string(i) + "]", t += 0.1);
            for (char c : words[i]) out += Tap(b, std::string("key_") + c, t += 0.1);
        }
        out += Tap(b, "saveButton", t += 0.1);
        return t;
    }
    void Write(const char* name, const std::string& text) { std::ofstream(Path(name)) << text; }
    std::vector<std::string> StoredList(int list) {
        std::vector<std::string> out;
        const nlohmann::json state = State();
        for (const auto& w : state["screen"]["myWords"]["lists"][list]) out.push_back(w["text"]);
        return out;
    }
};

const std::vector<std::string> kList{"cat", "dog", "sun", "fish", "bus"};

TEST_F(MyWordsProgramTest, AListTypedInTheEditorIsPlayedToLevelComplete) {
    const nlohmann::json buttons = Buttons();
    std::string script;
    TypeList(buttons, kList, 1.0, script);
    Write("type.txt", script);
    RunResult r = RunProgram(Base() + " --start-scene MyWords --input " + Path("type.txt") + " --seconds 5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(StoredList(0), kList);
    EXPECT_EQ(State()["screen"]["myWords"]["message"], "List 1 saved: 5 words");

    // A new process: title, garage, the themed mode, the My words button, list 1, level complete.
    r = RunProgram(Base() + " --autoplay --mode 5 --theme MyWords --seconds 120 --log " + Path("log.txt") + " --wav " +
                   Path("run.wav"));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const nlohmann::json state = State();
    ASSERT_TRUE(state["prefs"].contains("SCORE_KEY_THEME8_LEVEL0")) << state["prefs"].dump();
    const int grade = state["prefs"]["SCORE_KEY_THEME8_LEVEL0"];
    EXPECT_GE(grade, 1);
    EXPECT_LE(grade, 3);
    std::ifstream in(Path("log.txt"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("asset name: my words list 1"), std::string::npos);
    EXPECT_NE(log.find("LoadInterstitialAdAtFinishStage"), std::string::npos) << "never reached level complete";
    // Every word has its card: a picture, or the word written large where no picture matches.
    EXPECT_EQ(log.find("has no card"), std::string::npos) << log;

    // Each word's voice is heard when its card shows: the sound there follows the clip's loudness.
    if (log.find("has no voice (none can be made") != std::string::npos)
        GTEST_SKIP() << "no speech synthesiser on this machine: the words played without voices";
    const Wav game = ReadWav(Path("run.wav"));
    ASSERT_GT(game.rate, 0);
    for (const std::string& word : kList) {
        const std::string needle = "my words: voice of \"" + word + "\" at ";
        const size_t at = log.find(needle);
        ASSERT_NE(at, std::string::npos) << word << " was never spoken";
        const double time = std::stod(log.substr(at + needle.size()));
        // The clip the game cached (found by the voice's own lookup, which only returns it).
        const Wav clip = ReadWav(letterlanes::mywords::WordVoiceFile(word, dir_ / "mywords-cache").string());
        ASSERT_GT(clip.rate, 0) << word;
        // Other moments (letters spoken, chimes) may look alike, but never as closely.
        EXPECT_GT(HeardAt(game, clip, time), 0.95) << word << " at " << time;
        for (double away : {-3.0, -2.0, -1.0, 1.0, 2.0})
            EXPECT_LT(HeardAt(game, clip, time + away), 0.95) << word << " is heard everywhere: the check sees nothing";
    }
}

// The editor saves list 2 over and over (a letter typed, saved, deleted, saved) until the process
// is killed; list 1, saved by an earlier run, is whole, and list 2 is one of its two saved versions.
TEST_F(MyWordsProgramTest, AKillDuringAnEditLosesNoSavedList) {
    const nlohmann::json b = Buttons();
    std::string first;
    double t = TypeList(b, kList, 1.0, first);
    first += Tap(b, "listButton[1]", t += 0.1);
    t = TypeList(b, {"ox"}, t, first);
    Write("first.txt", first);
    RunResult r = RunProgram(Base() + " --start-scene MyWords --input " + Path("first.txt") + " --seconds " +
                             std::to_string(t + 0.5));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    ASSERT_EQ(StoredList(0), kList);

    std::string edits;
    t = 1.0;
    edits += Tap(b, "listButton[1]", t);
    for (int i = 0; i < 20000; ++i) {
        edits += Tap(b, "key_x", t += 0.1);
        edits += Tap(b, "saveButton", t += 0.1);
        edits += Tap(b, "key_delete", t += 0.1);
        edits += Tap(b, "saveButton", t += 0.1);
    }
    Write("edits.txt", edits);
    const std::string prefs = Path("prefs.sqlite"), input = Path("edits.txt"), seconds = std::to_string(t + 1);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::freopen("/dev/null", "w", stdout);
        ::freopen("/dev/null", "w", stderr);
        ::execl(LETTERLANES_BINARY, LETTERLANES_BINARY, "--headless", "--prefs", prefs.c_str(), "--start-scene",
                "MyWords", "--input", input.c_str(), "--seconds", seconds.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    // Killed once the saves are well under way (the log of writes has grown past some hundred
    // commits), however slow the machine.
    const auto wal = std::filesystem::path(prefs + "-wal");
    const auto start = std::filesystem::file_time_type::clock::now();
    std::error_code ec;
    while (std::filesystem::file_size(wal, ec) < 1'000'000 &&
           std::filesystem::file_time_type::clock::now() - start < std::chrono::seconds(60))
        ::usleep(5000);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before it was killed: " << status;

    r = RunProgram(Base() + " --start-scene MyWords --seconds 0.2");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(StoredList(0), kList);
    const std::vector<std::string> two = StoredList(1);
    EXPECT_TRUE(two == std::vector<std::string>{"ox"} || two == std::vector<std::string>{"oxx"}) << two.size();
}

}  // namespace
