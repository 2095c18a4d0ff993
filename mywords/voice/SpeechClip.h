#pragma once
// Shapes what the synthesiser says into a clip like the shipped voices (assets/Voice, made by
// tools/content/voices.py): 22.05 kHz mono, cut by the phone timings from a short lead-in before
// the first phone to a short tail after the last, faded at both edges so they never click, and
// levelled to the speech level over its phones under a look-ahead peak limiter.
#include <cstdint>
#include <span>
#include <vector>

namespace letterlanes::mywords::voice {

inline constexpr int kClipRate = 22050;
// Active speech level of every shipped voice clip: the RMS over its phones, pauses left out, so the
// silence around a word does not count.
inline constexpr double kSpeechLevelDb = -18.0;
inline constexpr double kLevelToleranceDb = 0.05;
inline constexpr double kPeakCeilingDb = -1.0;
// Seconds: the limiter's gain moves over about twice this, within one cycle of the voice's pitch,
// so it lowers the low thump where voicing stops before a voiceless sound and leaves the rest.
inline constexpr double kLimiterReach = 0.0025;
inline constexpr double kLead = 0.07;  // kept before the first phone (seconds)
inline constexpr double kTail = 0.13;  // kept after the last phone: room for a final release
inline constexpr double kFadeIn = 0.01;
inline constexpr double kFadeOut = 0.03;

struct Span {
    double from = 0, to = 0;  // seconds
};

// What the synthesiser said: samples in -1..1 and where its phones lie, pauses left out.
struct Speech {
    int rate = 0;
    std::vector<float> samples;
    std::vector<Span> phones;                                                  // in order, never empty
    double seconds() const { return phones.back().to - phones.front().from; }  // the spoken part
};

// A finished clip at kClipRate, and where its phones lie on its own time line.
struct Clip {
    std::vector<int16_t> samples;
    std::vector<Span> phones;
};

// Band-limited resampling (windowed sinc).
std::vector<float> Resample(std::span<const float> in, int fromRate, int toRate);

// Scales `x` so that its active level over `speech` is kSpeechLevelDb, with its peaks held under
// kPeakCeilingDb: the gain is found again after limiting (a limited peak lowers the level a little)
// until the level is within kLevelToleranceDb.
std::vector<float> Level(std::span<const float> x, int rate, std::span<const Span> speech);

Clip MakeClip(const Speech& speech);

// The RMS over the samples within `speech` (dBFS).
double ActiveLevelDb(std::span<const float> x, int rate, std::span<const Span> speech);

}  // namespace letterlanes::mywords::voice
