#include "mywords/voice/SpeechClip.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>

#include "engine/core/StdCompat.h"

namespace letterlanes::mywords::voice {

namespace {

constexpr double kPi = 3.14159265358979323846;

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

// Kaiser-windowed sinc, kTaps input samples either side of each output sample, as a polyphase
// table: the rates' ratio is rational, so every output sample falls on one of `phases` offsets.
constexpr int kTaps = 16;
constexpr double kKaiserBeta = 8.0;

std::vector<float> Limit(std::span<const float> x, int rate) {
    const double ceiling = DbToGain(kPeakCeilingDb);
    const size_t n = x.size();
    std::vector<double> need(n);
    for (size_t i = 0; i < n; ++i) need[i] = std::min(1.0, ceiling / std::max<double>(std::abs(x[i]), 1e-12));
    const long r = std::max(1L, std::lround(kLimiterReach * rate));
    // The smallest need within 2r either side (beyond the ends the need is 1): a sliding minimum.
    std::vector<double> lowest(n);
    std::deque<size_t> window;  // indices of increasing need
    const long reach = 2 * r;
    size_t next = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t last = std::min(n - 1, i + static_cast<size_t>(reach));
        for (; next <= last; ++next) {
            while (!window.empty() && need[window.back()] >= need[next]) window.pop_back();
            window.push_back(next);
        }
        while (static_cast<long>(window.front()) < static_cast<long>(i) - reach) window.pop_front();
        lowest[i] = need[window.front()];  // past the clip's ends the need is 1: no effect on a minimum
    }
    // Averaged over 2r+1 samples, the edges held at their value. Every value averaged for a sample is
    // at most its own need, so no sample passes the ceiling.
    std::vector<double> sums(n + 1, 0.0);
    for (size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + lowest[i];
    const auto at = [&](long i) { return lowest[static_cast<size_t>(std::clamp(i, 0L, static_cast<long>(n) - 1))]; };
    std::vector<float> y(n);
    for (size_t i = 0; i < n; ++i) {
        const long a = static_cast<long>(i) - r, b = static_cast<long>(i) + r;
        double sum = 0;
        const long inA = std::max(a, 0L), inB = std::min(b, static_cast<long>(n) - 1);
        sum = sums[static_cast<size_t>(inB) + 1] - sums[static_cast<size_t>(inA)];
        if (a < 0) sum += static_cast<double>(-a) * at(0);
        if (b > static_cast<long>(n) - 1) sum += static_cast<double>(b - (static_cast<long>(n) - 1)) * at(b);
        y[i] = static_cast<float>(x[i] * sum / static_cast<double>(2 * r + 1));
    }
    return y;
}

}  // namespace

double ActiveLevelDb(std::span<const float> x, int rate, std::span<const Span> speech) {
    double sum = 0;
    size_t count = 0;
    const auto at = [&](double t) {
        return static_cast<size_t>(std::clamp(std::lround(t * rate), 0L, static_cast<long>(x.size())));
    };
    for (const Span& s : speech) {
        for (size_t i = at(s.from); i < at(s.to); ++i) sum += static_cast<double>(x[i]) * x[i];
        count += at(s.to) - std::min(at(s.from), at(s.to));
    }
    return 10 * std::log10(std::max(count ? sum / static_cast<double>(count) : 0.0, 1e-20));
}

std::vector<float> Resample(std::span<const float> in, int fromRate, int toRate) {
    if (fromRate == toRate || in.empty()) return {in.begin(), in.end()};
    const int g = std::gcd(fromRate, toRate);
    const int up = toRate / g, down = fromRate / g;  // output sample k sits at input k*down/up
    // Cut off below the lower of the two Nyquist frequencies, with room for the window's roll-off.
    const double cutoff = 0.95 * std::min(1.0, static_cast<double>(toRate) / fromRate);
    const double i0Beta = ll::compat::BesselI0(kKaiserBeta);
    std::vector<float> table(static_cast<size_t>(up) * 2 * kTaps);
    for (int phase = 0; phase < up; ++phase) {
        const double frac = static_cast<double>(phase) / up;
        double sum = 0;
        for (int k = 0; k < 2 * kTaps; ++k) {
            const double t = static_cast<double>(k - kTaps + 1) - frac;  // input offset from the output time
            const double u = t / kTaps;
            const double window = std::abs(u) >= 1 ? 0
                                                   : ll::compat::BesselI0(kKaiserBeta * std::sqrt(1 - u * u)) / i0Beta;
            const double arg = kPi * cutoff * t;
            const double sinc = t == 0 ? 1 : std::sin(arg) / arg;
            const double w = cutoff * sinc * window;
            table[static_cast<size_t>(phase * 2 * kTaps + k)] = static_cast<float>(w);
            sum += w;
        }
        // Each phase passes a constant level unchanged.
        for (int k = 0; k < 2 * kTaps; ++k) table[static_cast<size_t>(phase * 2 * kTaps + k)] /= static_cast<float>(sum);
    }
    const size_t outCount = static_cast<size_t>(static_cast<long long>(in.size()) * up / down);
    std::vector<float> out(outCount);
    const long n = static_cast<long>(in.size());
    for (size_t k = 0; k < outCount; ++k) {
        const long long pos = static_cast<long long>(k) * down;
        const long base = static_cast<long>(pos / up);
        const int phase = static_cast<int>(pos % up);
        const float* taps = &table[static_cast<size_t>(phase * 2 * kTaps)];
        double acc = 0;
        for (int j = 0; j < 2 * kTaps; ++j) {
            const long i = base + j - kTaps + 1;
            if (i >= 0 && i < n) acc += static_cast<double>(taps[j]) * in[static_cast<size_t>(i)];
        }
        out[k] = static_cast<float>(acc);
    }
    return out;
}

std::vector<float> Level(std::span<const float> x, int rate, std::span<const Span> speech) {
    double gainDb = kSpeechLevelDb - ActiveLevelDb(x, rate, speech);
    std::vector<float> y;
    std::vector<float> scaled(x.size());
    for (int round = 0; round < 12; ++round) {
        const auto gain = static_cast<float>(DbToGain(gainDb));
        std::transform(x.begin(), x.end(), scaled.begin(), [gain](float v) { return v * gain; });
        y = Limit(scaled, rate);
        const double miss = kSpeechLevelDb - ActiveLevelDb(y, rate, speech);
        if (std::abs(miss) < kLevelToleranceDb) break;
        gainDb += miss;
    }
    return y;
}

Clip MakeClip(const Speech& speech) {
    const std::vector<float> at = Resample(speech.samples, speech.rate, kClipRate);
    // The lead-in and tail are always whole: where the synthesiser left less room, silence makes it up.
    const double start = speech.phones.front().from - kLead;
    const double end = speech.phones.back().to + kTail;
    const long first = std::lround(start * kClipRate);
    const auto count = static_cast<size_t>(std::max(0L, std::lround(end * kClipRate) - first));
    std::vector<float> cut(count, 0.0f);
    for (size_t i = 0; i < count; ++i) {
        const long src = first + static_cast<long>(i);
        if (src >= 0 && static_cast<size_t>(src) < at.size()) cut[i] = at[static_cast<size_t>(src)];
    }
    const auto fadeIn = static_cast<size_t>(std::lround(kFadeIn * kClipRate));
    const auto fadeOut = static_cast<size_t>(std::lround(kFadeOut * kClipRate));
    for (size_t i = 0; i < std::min(fadeIn, count); ++i) cut[i] *= static_cast<float>(i) / static_cast<float>(fadeIn);
    for (size_t i = 0; i < std::min(fadeOut, count); ++i)
        cut[count - 1 - i] *= static_cast<float>(i) / static_cast<float>(fadeOut);
    Clip clip;
    for (const Span& p : speech.phones) clip.phones.push_back({p.from - start, p.to - start});
    const std::vector<float> levelled = Level(cut, kClipRate, clip.phones);
    clip.samples.resize(levelled.size());
    std::transform(levelled.begin(), levelled.end(), clip.samples.begin(), [](float v) {
        return static_cast<int16_t>(std::clamp(std::lround(static_cast<double>(v) * 32768.0), -32768L, 32767L));
    });
    return clip;
}

}  // namespace letterlanes::mywords::voice
