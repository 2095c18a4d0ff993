// The sound path end to end: sources and one-shots played on the virtual clock through OpenAL Soft
// (loopback device, no sound hardware) into a WAV file, which must hold each clip's energy, at
// its pitch, from the game time it was played.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <memory>
#include <vector>

#include <sndfile.h>
#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/desktop/Desktop.h"
#include "engine/desktop/al/AlAudio.h"

namespace {

namespace fs = std::filesystem;
constexpr double kRate = 44100;
constexpr float kToneHz = 440;

// A mono tone of `seconds`, amplitude `amp`, `hz` at `rate` samples a second.
std::unique_ptr<ll::AudioClip> Tone(double seconds, float amp, double hz = kToneHz, double rate = kRate) {
    auto clip = std::make_unique<ll::AudioClip>();
    clip->sampleRate = static_cast<int>(rate);
    clip->channels = 1;
    const auto n = static_cast<size_t>(seconds * rate);
    clip->samples.resize(n);
    for (size_t i = 0; i < n; ++i)
        clip->samples[i] = amp * static_cast<float>(std::sin(2.0 * M_PI * hz * static_cast<double>(i) / rate));
    clip->lengthSeconds = seconds;
    clip->path = "Sfx/tone";
    return clip;
}

struct Capture {
    ll::desktop::ClipData wav;
    // Left channel RMS over [from, to) seconds.
    double Rms(double from, double to) const {
        const size_t a = static_cast<size_t>(from * kRate), b = std::min(wav.frames(), static_cast<size_t>(to * kRate));
        if (b <= a) return 0;
        double sum = 0;
        for (size_t i = a; i < b; ++i) {
            const double v = wav.samples[i * 2] / 32768.0;
            sum += v * v;
        }
        return std::sqrt(sum / static_cast<double>(b - a));
    }
    // Sign changes per second of the left channel over [from, to): twice the tone's frequency.
    double Crossings(double from, double to) const {
        const size_t a = static_cast<size_t>(from * kRate), b = std::min(wav.frames(), static_cast<size_t>(to * kRate));
        int count = 0;
        for (size_t i = a + 1; i < b; ++i)
            if ((wav.samples[(i - 1) * 2] < 0) != (wav.samples[i * 2] < 0)) ++count;
        return count / (to - from);
    }
    // Energy of the left channel's spectrum above `hz` over the whole, in dB (negative), from one
    // Hann-windowed block of 4096 frames (93 ms) starting at `from` seconds.
    double ShareAboveDb(double from, double hz) const {
        constexpr size_t kN = 4096;
        const auto a = static_cast<size_t>(from * kRate);
        if (a + kN > wav.frames()) return 0;
        std::vector<std::complex<double>> x(kN);
        for (size_t i = 0; i < kN; ++i)
            x[i] = wav.samples[(a + i) * 2] / 32768.0 * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(i) / kN));
        // Iterative radix-2 FFT.
        for (size_t i = 1, j = 0; i < kN; ++i) {
            size_t bit = kN >> 1;
            for (; j & bit; bit >>= 1) j ^= bit;
            j ^= bit;
            if (i < j) std::swap(x[i], x[j]);
        }
        for (size_t len = 2; len <= kN; len <<= 1) {
            const std::complex<double> w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
            for (size_t i = 0; i < kN; i += len) {
                std::complex<double> wk = 1;
                for (size_t k = 0; k < len / 2; ++k, wk *= w) {
                    const auto u = x[i + k], v = x[i + k + len / 2] * wk;
                    x[i + k] = u + v;
                    x[i + k + len / 2] = u - v;
                }
            }
        }
        double all = 0, above = 0;
        for (size_t k = 0; k <= kN / 2; ++k) {
            const double e = std::norm(x[k]);
            all += e;
            if (static_cast<double>(k) * kRate / kN > hz) above += e;
        }
        return 10 * std::log10((above + 1e-30) / (all + 1e-30));
    }
    // First and last time the left channel is louder than `level`.
    std::pair<double, double> Span(double level = 0.02) const {
        double first = -1, last = -1;
        for (size_t i = 0; i < wav.frames(); ++i)
            if (std::abs(wav.samples[i * 2] / 32768.0) > level) {
                if (first < 0) first = static_cast<double>(i) / kRate;
                last = static_cast<double>(i) / kRate;
            }
        return {first, last};
    }
};

class AudioCaptureTest : public ::testing::Test {
protected:
    void SetUp() override { Start(0); }
    // A fresh engine writing to its own file.
    void Start(int run) {
        if (!path_.empty()) fs::remove(path_);
        path_ = (fs::temp_directory_path() /
                 ("ll_capture_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" + std::to_string(run) + ".wav"))
                    .string();
        ll::EngineConfig config;
        std::string error;
        config.audio = ll::desktop::CreateWavAudio(path_, &error);
        ASSERT_NE(config.audio, nullptr) << error;
        engine_ = std::make_unique<ll::Engine>(std::move(config));
    }
    void TearDown() override { fs::remove(path_); }

    void RunUntil(double t) {
        while (engine_->time() < t - 1e-9) engine_->Step();
    }
    // Ends the run (closing the file) and reads what was written.
    Capture Finish() {
        engine_.reset();
        Capture c;
        std::string error;
        EXPECT_TRUE(ll::desktop::LoadClipFile(path_, c.wav, &error)) << error;
        EXPECT_EQ(c.wav.channels, 2);
        EXPECT_EQ(c.wav.sampleRate, 44100);
        return c;
    }

    std::string path_;
    std::unique_ptr<ll::Engine> engine_;
};

TEST_F(AudioCaptureTest, SourceIsHeardFromTheTimeItWasPlayedForTheClipsLengthAtItsPitch) {
    struct Case {
        float pitch;
        bool loop;
        double stopAfter;  // < 0: never stopped
        double heardFor;   // seconds of tone in the file
    };
    const Case cases[] = {
        {1.0f, false, -1, 0.25},
        {2.0f, false, -1, 0.125},
        {1.0f, true, 0.6, 0.6},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("pitch " + std::to_string(c.pitch) + (c.loop ? " loop" : ""));
        if (run > 0) Start(run);
        ++run;
        auto clip = Tone(0.25, 0.5f);
        auto* source = engine_->CreateObject("Speaker")->AddComponent<ll::AudioSource>();
        source->clip = clip.get();
        source->pitch = c.pitch;
        source->loop = c.loop;
        RunUntil(1.0);
        const double playedAt = engine_->time();
        source->Play();
        if (c.stopAfter > 0) {
            RunUntil(playedAt + c.stopAfter);
            source->Stop();
        }
        RunUntil(playedAt + 1.5);
        const double frame = engine_->fixedStep();
        Capture wav = Finish();

        EXPECT_NEAR(static_cast<double>(wav.wav.frames()) / kRate, playedAt + 1.5, 2 * frame);
        const auto [first, last] = wav.Span();
        EXPECT_GE(first, playedAt - 0.002);
        EXPECT_LE(first, playedAt + frame + 0.002);
        EXPECT_NEAR(last, playedAt + c.heardFor, c.stopAfter > 0 ? frame + 0.005 : 0.005);
        EXPECT_LT(wav.Rms(0, playedAt - 0.01), 1e-3);
        EXPECT_LT(wav.Rms(playedAt + c.heardFor + frame + 0.02, playedAt + 1.5), 1e-3);
        const double from = playedAt + frame + 0.01, to = playedAt + c.heardFor - 0.02;
        EXPECT_GT(wav.Rms(from, to), 0.15);
        EXPECT_NEAR(wav.Crossings(from, to), 2 * kToneHz * c.pitch, 0.05 * 2 * kToneHz * c.pitch);
    }
}

TEST_F(AudioCaptureTest, OneShotsPlayOnTheirOwnBesideASourceAtTheirVolume) {
    auto clip = Tone(0.25, 0.5f);
    auto* source = engine_->CreateObject("Speaker")->AddComponent<ll::AudioSource>();
    source->clip = clip.get();
    RunUntil(0.5);
    source->Play();
    const double sourceAt = engine_->time();
    RunUntil(1.0);
    const double shotAt = engine_->time();
    ll::Audio::PlayClipAtPoint(clip.get(), ll::Vec3(0), 0.5f);
    source->PlayOneShot(clip.get(), 1.0f);  // the same clip again, on top
    RunUntil(2.0);
    Capture wav = Finish();

    const double full = wav.Rms(sourceAt + 0.03, sourceAt + 0.22);
    EXPECT_GT(full, 0.15);
    EXPECT_LT(wav.Rms(sourceAt + 0.3, shotAt - 0.01), 1e-3);
    // Both one-shots in phase: 1.5 times the source's level.
    EXPECT_NEAR(wav.Rms(shotAt + 0.03, shotAt + 0.22) / full, 1.5, 0.1);
    EXPECT_LT(wav.Rms(shotAt + 0.3, 2.0), 1e-3);
}

// A clip from a compressed file is loaded by its header only and decoded on its first play: it
// must still be heard from the frame it was played, whole, like a clip decoded beforehand.
TEST_F(AudioCaptureTest, ACompressedClipDecodedOnFirstPlayStartsOnTime) {
    const fs::path file = fs::path(path_).replace_extension(".ogg");
    SF_INFO info{};
    info.channels = 1;
    info.samplerate = static_cast<int>(kRate);
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
    ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
    auto tone = Tone(0.25, 0.5f);
    sf_writef_float(out, tone->samples.data(), static_cast<sf_count_t>(tone->samples.size()));
    sf_close(out);

    ll::desktop::InstallLoaders();
    ll::AudioClip clip;
    std::string error;
    ASSERT_TRUE(ll::AudioClip::Decode(file.string(), clip, error)) << error;
    clip.file = file.string();
    ASSERT_TRUE(clip.samples.empty());
    auto* source = engine_->CreateObject("Speaker")->AddComponent<ll::AudioSource>();
    source->clip = &clip;
    RunUntil(1.0);
    const double playedAt = engine_->time();
    source->Play();
    RunUntil(2.0);
    const double frame = engine_->fixedStep();
    Capture wav = Finish();
    fs::remove(file);

    const auto [first, last] = wav.Span();
    EXPECT_GE(first, playedAt - 0.002);
    EXPECT_LE(first, playedAt + frame + 0.002);
    EXPECT_NEAR(last, playedAt + 0.25, 0.01);
    EXPECT_GT(wav.Rms(playedAt + frame + 0.01, playedAt + 0.23), 0.15);
}

// Most clips are recorded at half the mix rate or less. Raising their rate must leave no mirror
// images of their spectrum above their own band (a hiss over speech), at any clip rate and pitch,
// and keep the lower part of their band whole.
TEST_F(AudioCaptureTest, ClipsAtOtherRatesThanTheMixLeaveNoImagesAboveTheirBand) {
    struct Case {
        double rate, hz;
        float pitch;
        bool oneShot = false;
    };
    const Case cases[] = {
        {22050, 9900, 1},    {22050, 6000, 1}, {16000, 7000, 1},       {32000, 14000, 1},
        {22050, 8000, 1.2f}, {11025, 3000, 1}, {22050, 9900, 1, true},
    };
    int run = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hz) + " Hz at " + std::to_string(c.rate) + " Hz, pitch " + std::to_string(c.pitch) +
                     (c.oneShot ? ", one-shot" : ""));
        if (run > 0) Start(run);
        ++run;
        auto clip = Tone(1.0, 0.5f, c.hz, c.rate);
        auto* source = engine_->CreateObject("Speaker")->AddComponent<ll::AudioSource>();
        source->clip = clip.get();
        source->pitch = c.pitch;
        RunUntil(0.2);
        const double playedAt = engine_->time();
        if (c.oneShot) source->PlayOneShot(clip.get(), 1.0f);
        else source->Play();
        RunUntil(playedAt + 1.2);
        Capture wav = Finish();
        const double band = c.rate / 2 * c.pitch;
        EXPECT_LT(wav.ShareAboveDb(playedAt + 0.3, band), -45) << "mirror images above " << band << " Hz";
        // A tone of amplitude 0.5 in a mono clip plays at 0.21 RMS on each side at any rate.
        if (c.hz < 0.6 * c.rate / 2) {
            EXPECT_GT(wav.Rms(playedAt + 0.3, playedAt + 0.5), 0.2);
        }
    }
}

TEST(AudioCaptureErrors, UnwritableWavPathIsAClearError) {
    std::string error;
    auto audio = ll::desktop::CreateWavAudio("/nonexistent-dir/out.wav", &error);
    EXPECT_EQ(audio, nullptr);
    EXPECT_NE(error.find("/nonexistent-dir/out.wav"), std::string::npos) << error;
}

}  // namespace
