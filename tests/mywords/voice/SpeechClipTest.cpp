// The resampler that takes the synthesiser's 16 kHz to the clips' 22.05 kHz keeps a tone's level
// and pitch and passes no image above the old band; the leveller reaches the speech level over the
// speech it is given, under the peak ceiling.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "mywords/voice/SpeechClip.h"

namespace {

using letterlanes::mywords::voice::Resample;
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

using letterlanes::mywords::voice::ActiveLevelDb;
using letterlanes::mywords::voice::Level;
using letterlanes::mywords::voice::Span;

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
TEST(Level, ReachesTheSpeechLevelOverTheSpeechWithThePeaksUnderTheCeiling) {
    const std::vector<float> x = ToneWithBursts({{11000, 0.5f}});
    // The speech is the second half; the first counts as silence around it, however loud.
    const Span speech[] = {{0.5, 1.0}};
    const std::vector<float> y = Level(x, 22050, speech);
    EXPECT_NEAR(ActiveLevelDb(y, 22050, speech), -18.0, 0.05);
    EXPECT_LE(PeakDb(y), -1.0 + 0.01);
    // The gain is one for the whole clip away from the limited burst.
    EXPECT_NEAR(y[5000] / x[5000], y[20000] / x[20000], 1e-4);
    // A loud burst within the speech is limited, and the level is still reached.
    const std::vector<float> z = Level(x, 22050, std::vector<Span>{{0.0, 1.0}});
    EXPECT_NEAR(ActiveLevelDb(z, 22050, std::vector<Span>{{0.0, 1.0}}), -18.0, 0.05);
    EXPECT_LE(PeakDb(z), -1.0 + 0.01);
}

}  // namespace
