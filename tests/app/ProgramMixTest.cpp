// The sound mix of a whole level played by the bot, as the program writes it with --wav.
// The game is deterministic on the headless clock, so the level is rendered twice: with the real
// assets, and with an asset folder in which every spoken clip (Voice/ and the prompts that
// Sfx/phones.json lists) is silence of the same length. The two renders then differ exactly by the
// voices: each stretch where they differ is one voice, heard against what the other render plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "ProgramRunner.h"
#include "engine/desktop/al/AlAudio.h"

namespace {

namespace fs = std::filesystem;
using ll::desktop::ClipData;

// An asset folder like `from` (links to its files) whose speech clips are silent WAV files.
void MirrorWithSilentSpeech(const fs::path& from, const fs::path& to) {
    std::set<std::string> speech;
    for (const char* folder : {"Voice", "Sfx"}) {
        std::ifstream in(from / folder / "phones.json");
        const nlohmann::json table = nlohmann::json::parse(in);
        for (const auto& [name, entry] : table.items()) speech.insert(std::string(folder) + "/" + name);
    }
    ASSERT_GT(speech.size(), 500u);
    for (const auto& item : fs::recursive_directory_iterator(from)) {
        const fs::path rel = fs::relative(item.path(), from);
        if (item.is_directory()) {
            fs::create_directories(to / rel);
            continue;
        }
        fs::path key = rel;
        key.replace_extension();
        if (item.path().extension() == ".ogg" && speech.count(key.generic_string())) {
            ClipData clip;
            std::string error;
            ASSERT_TRUE(ll::desktop::LoadClipFile(item.path().string(), clip, &error)) << error;
            std::fill(clip.samples.begin(), clip.samples.end(), int16_t{0});
            fs::path silent = to / rel;
            silent.replace_extension(".wav");
            ASSERT_TRUE(ll::desktop::WriteWavFile(silent.string(), clip, &error)) << error;
        } else {
            fs::create_symlink(item.path(), to / rel);
        }
    }
}

constexpr double kInaudibleDb = -60;

double Db(double power) { return 10 * std::log10(std::max(power, 1e-20)); }

// Mean power of frames [from, to) over both channels, full scale 1.
double Power(const std::vector<int16_t>& s, size_t from, size_t to, int channels) {
    double sum = 0;
    for (size_t i = from * channels; i < to * channels; ++i) sum += (s[i] / 32768.0) * (s[i] / 32768.0);
    return to > from ? sum / static_cast<double>((to - from) * channels) : 0;
}

// Mean power of the audible 10 ms frames within [from, to): a voice's level over its speech, as the
// clips are levelled. The near-silence kept around each clip (about -80 dBFS in the mix) would
// otherwise count against it, the more the shorter the clip.
double AudiblePower(const std::vector<int16_t>& s, size_t from, size_t to, int channels, size_t rate) {
    const size_t frame = rate / 100;
    double sum = 0;
    size_t frames = 0;
    for (size_t f = from; f + frame <= to; f += frame) {
        const double p = Power(s, f, f + frame, channels);
        if (Db(p) >= kInaudibleDb) sum += p, ++frames;
    }
    return frames ? sum / static_cast<double>(frames) : 0;
}

// Renders the level `level` (program arguments) twice and checks every voice against the half
// second of mix before it, and the peak of the whole mix.
class ProgramMixTest : public ProgramTest {
protected:
    // `finishes`: the bot gets through the level within `seconds`.
    void CheckLevelMix(const fs::path& silentAssets, const std::string& level, int seconds, bool finishes = true);
};

void ProgramMixTest::CheckLevelMix(const fs::path& silentAssets, const std::string& level, int seconds, bool finishes) {
    SCOPED_TRACE(level);
    const std::string run = "--headless --start-scene Gameplay " + level + " --seed 4 --autoplay --seconds " +
                            std::to_string(seconds) + " --prefs ";
    const std::string voicesWav = Path("voices.wav"), bedWav = Path("bed.wav");
    // Both runs start from the same empty progress.
    for (const char* db : {"p1.sqlite", "p2.sqlite"})
        for (const char* suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(Path(db) + suffix);
    ASSERT_EQ(RunProgram(run + Path("p1.sqlite") + " --wav " + voicesWav + " --state-out " + Path("s.json")).exitCode, 0);
    if (finishes) {
        EXPECT_NE(State().value("scene", ""), "Gameplay") << "the bot did not finish the level";
    }
    ASSERT_EQ(RunProgram(run + Path("p2.sqlite") + " --wav " + bedWav + " --assets " + silentAssets.string()).exitCode,
              0);

    ClipData mix, bed;
    std::string error;
    ASSERT_TRUE(ll::desktop::LoadClipFile(voicesWav, mix, &error)) << error;
    ASSERT_TRUE(ll::desktop::LoadClipFile(bedWav, bed, &error)) << error;
    ASSERT_EQ(mix.frames(), bed.frames());
    const int ch = mix.channels;
    const size_t rate = static_cast<size_t>(mix.sampleRate);
    // Voices: stretches where the renders differ, apart from rounding, split at 0.1 s of agreement.
    struct Span {
        size_t from, to;
    };
    std::vector<Span> voices;
    for (size_t f = 0; f < mix.frames(); ++f) {
        bool differs = false;
        for (int c = 0; c < ch; ++c) differs |= std::abs(mix.samples[f * ch + c] - bed.samples[f * ch + c]) > 1;
        if (!differs) continue;
        if (!voices.empty() && f - voices.back().to < rate / 10) voices.back().to = f + 1;
        else voices.push_back({f, f + 1});
    }
    // A voice cut off by the end of the render is not measured whole.
    if (!voices.empty() && voices.back().to + rate / 10 >= mix.frames()) voices.pop_back();
    // Five words, each spelled letter by letter with the letters' names.
    ASSERT_GE(voices.size(), 15u);

    std::vector<int16_t> difference(mix.samples.size());
    for (size_t i = 0; i < difference.size(); ++i)
        difference[i] = static_cast<int16_t>(std::clamp(mix.samples[i] - bed.samples[i], -32768, 32767));
    for (const Span& v : voices) {
        const double voice = Db(AudiblePower(difference, v.from, v.to, ch, rate));
        // The mixer fades a stopped sound out over a few milliseconds; when a voice is cut off by the
        // next sound, that fade differs between the renders at a level no one hears.
        if (voice < kInaudibleDb) continue;
        const double before = Db(Power(bed.samples, v.from > rate / 2 ? v.from - rate / 2 : 0, v.from, ch));
        EXPECT_GE(voice - before, 15.0) << "voice at " << static_cast<double>(v.from) / rate << " s: " << voice
                                        << " dBFS over a mix of " << before << " dBFS";
    }

    int peak = 0;
    for (int16_t s : mix.samples) peak = std::max(peak, std::abs(int{s}));
    EXPECT_LT(20 * std::log10(peak / 32768.0), -1.0) << "the mix comes near to clipping";
}


TEST_F(ProgramMixTest, EveryVoiceOfALevelStandsWellAboveTheMixAndNothingClips) {
    MirrorWithSilentSpeech(LL_TEST_ASSET_DIR, dir_ / "silent");
    if (HasFatalFailure()) return;
    // Single letters and rows of three, each run ending on the screens after the level; then the
    // first minute of memory words, where the bot swerves between lanes (tyre squeal) just before
    // it takes a letter.
    CheckLevelMix(dir_ / "silent", "--mode 0 --level 2", 50);
    CheckLevelMix(dir_ / "silent", "--mode 1 --level 3", 60);
    CheckLevelMix(dir_ / "silent", "--mode 3 --level 9", 60, false);
}

}  // namespace
