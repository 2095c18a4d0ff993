// The resampler that takes the synthesiser's 16 kHz to the clips' 22.05 kHz keeps a tone's level
// and pitch and passes no image above the old band; the leveller reaches the speech level under the
// peak ceiling, and leaves the spans it is told to spare unlimited.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mywords/voice/SpeechClip.h"

namespace {

using ll::mywords::voice::Resample;
constexpr double kPi = 3.14159265358979323846;

std::vector<float> Tone(double hz, int rate, double seconds) {
    std::vector<float> x(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(0.5 * std::sin(2 * kPi * hz * i / rate));
    return x;
}

// Level of `hz` in `x` (a single-bin Fourier sum over the middle, away from the edges), dB re 0.5.
double LevelAt(const std::vector<float>& x, int rate, double hz) {
    double re = 0, im = 0;
    const size_t from = x.size() / 4, to = 3 * x.size() / 4;
    for (size_t i = from; i < to; ++i) {
        re += x[i] * std::cos(2 * kPi * hz * i / rate);
        im += x[i] * std::sin(2 * kPi * hz * i / rate);
    }
    return 20 * std::log10(std::max(2 * std::hypot(re, im) / static_cast<double>(to - from) / 0.5, 1e-12));
}

TEST(Resample, KeepsToneLevelAndPitchAndAddsNoImages) {
    for (double hz : {200.0, 1000.0, 5000.0}) {
        SCOPED_TRACE(hz);
        const std::vector<float> out = Resample(Tone(hz, 16000, 0.5), 16000, 22050);
        EXPECT_NEAR(static_cast<double>(out.size()), 0.5 * 22050, 1);
        EXPECT_NEAR(LevelAt(out, 22050, hz), 0.0, 0.2);
        // A zero-order hold or a wrong phase step would leave the tone's image at 16 kHz - f.
        EXPECT_LT(LevelAt(out, 22050, 16000 - hz), -50);
    }
}

}  // namespace

namespace {

using ll::mywords::voice::Level;
using ll::mywords::voice::RmsDb;
using ll::mywords::voice::Span;

double PeakDb(const std::vector<float>& x) {
    float peak = 0;
    for (float v : x) peak = std::max(peak, std::abs(v));
    return 20 * std::log10(std::max(peak, 1e-12f));
}

// A soft tone with loud bursts: levelling it to the speech level needs the limiter.
std::vector<float> ToneWithBursts(std::initializer_list<std::pair<size_t, float>> bursts) {
    std::vector<float> x = Tone(300, 22050, 1.0);
    for (float& v : x) v *= 0.1f;
    for (const auto& [at, height] : bursts)
        for (size_t i = at; i < at + 200; ++i) x[i] = (i % 2 ? height : -height);
    return x;
}
Span SpanOf(size_t at) { return {at / 22050.0, (at + 200) / 22050.0}; }

TEST(Level, ReachesTheSpeechLevelWithThePeaksUnderTheCeiling) {
    const std::vector<float> y = Level(ToneWithBursts({{11000, 0.5f}}), 22050, {});
    EXPECT_NEAR(RmsDb(y), -18.0, 0.05);
    EXPECT_LE(PeakDb(y), -1.0 + 0.01);
}

TEST(Level, LeavesSparedSpansUnlimited) {
    // A spared burst keeps the gain of the tone around it while a louder one elsewhere is limited.
    const std::vector<float> x = ToneWithBursts({{5000, 0.5f}, {16000, 0.3f}});
    const Span spared[] = {SpanOf(16000)};
    const std::vector<float> y = Level(x, 22050, spared);
    EXPECT_NEAR(RmsDb(y), -18.0, 0.05);
    EXPECT_LE(PeakDb(y), -1.0 + 0.01);
    const float toneGain = y[11000] / x[11000];
    for (size_t i = 16000; i < 16200; ++i) ASSERT_NEAR(y[i] / x[i], toneGain, 1e-3 * toneGain) << i;
    // When the spared span holds the loudest peak, the whole stays under the level instead.
    const std::vector<float> loudest = ToneWithBursts({{16000, 0.5f}});
    const std::vector<float> under = Level(loudest, 22050, spared);
    EXPECT_NEAR(PeakDb(under), -1.0, 0.01);
    EXPECT_LT(RmsDb(under), -18.0 - 0.5);
    for (size_t i = 16000; i < 16200; ++i) ASSERT_NEAR(under[i] / loudest[i], under[8000] / loudest[8000], 1e-3) << i;
}

}  // namespace
