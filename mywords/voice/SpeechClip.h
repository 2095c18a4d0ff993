#pragma once
// Shapes what the synthesiser says into a clip like the shipped voices (assets/Voice, made by
// tools/content/voices.py): 22.05 kHz mono, cut by the phone timings from a short lead-in before
// the first phone to a short tail after the last, faded at both edges so they never click, and
// levelled to the speech level with a look-ahead limiter that leaves the first and last sounds alone.
#include <cstdint>
#include <span>
#include <vector>

namespace ll::mywords::voice {

inline constexpr int kClipRate = 22050;
inline constexpr double kTargetRmsDb = -18.0;  // speech level of every shipped voice clip
inline constexpr double kPeakCeilingDb = -1.0;
inline constexpr double kLimiterReach = 0.005;  // seconds: the limiter's gain moves over about twice this
inline constexpr double kLead = 0.07;           // kept before the first phone (seconds)
inline constexpr double kTail = 0.13;           // kept after the last phone: room for a final release
inline constexpr double kFadeIn = 0.01;
inline constexpr double kFadeOut = 0.03;

// What the synthesiser said: samples in -1..1 and where the first and the last spoken phone lie
// (seconds), pauses left out.
struct Speech {
    int rate = 0;
    std::vector<float> samples;
    double firstStart = 0, firstEnd = 0;
    double lastStart = 0, lastEnd = 0;
    double seconds() const { return lastEnd - firstStart; }  // the spoken part
};

struct Span {
    double from = 0, to = 0;  // seconds
};

// Band-limited resampling (windowed sinc).
std::vector<float> Resample(std::span<const float> in, int fromRate, int toRate);

// Scales `x` to kTargetRmsDb with its peaks held under kPeakCeilingDb, finding the gain again after
// limiting until the level is within 0.05 dB. The limiter leaves the `spared` spans alone; when one
// of them holds the loudest peak, the whole clip stays a little under the level instead.
std::vector<float> Level(std::span<const float> x, int rate, std::span<const Span> spared);

// The finished clip at kClipRate, as 16-bit samples.
std::vector<int16_t> MakeClip(const Speech& speech);

double RmsDb(std::span<const float> x);

}  // namespace ll::mywords::voice
