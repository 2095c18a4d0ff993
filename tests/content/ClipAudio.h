#pragma once
// Reading the sound assets for the content tests: a clip decoded to mono samples, and energy and
// level measures over parts of it.
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace content_audio {

struct Mono {
    int rate = 0;
    std::vector<double> samples;  // -1..1, channels averaged
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0; }
};

// Decodes an Ogg Vorbis or WAV file; an empty clip (rate 0) when it cannot be read.
inline Mono Decode(const std::filesystem::path& file) {
    Mono out;
    SF_INFO info{};
    SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
    if (!f) return out;
    std::vector<double> frames(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    const sf_count_t got = sf_readf_double(f, frames.data(), info.frames);
    sf_close(f);
    out.rate = info.samplerate;
    out.samples.resize(static_cast<size_t>(got));
    for (size_t i = 0; i < out.samples.size(); ++i) {
        double sum = 0;
        for (int c = 0; c < info.channels; ++c)
            sum += frames[i * static_cast<size_t>(info.channels) + static_cast<size_t>(c)];
        out.samples[i] = sum / info.channels;
    }
    return out;
}

// The sample at a time (seconds), clamped to the clip.
inline size_t SampleAt(const Mono& m, double t) {
    return static_cast<size_t>(std::clamp(std::lround(t * m.rate), 0L, static_cast<long>(m.samples.size())));
}

// Sum of squares between two times (seconds), clamped to the clip.
inline double Energy(const Mono& m, double from, double to) {
    double sum = 0;
    for (size_t i = SampleAt(m, from); i < SampleAt(m, to); ++i) sum += m.samples[i] * m.samples[i];
    return sum;
}

inline double Db(double power) { return 10 * std::log10(std::max(power, 1e-20)); }

// RMS level of the whole clip, dBFS (a full-scale square wave is 0).
inline double RmsDb(const Mono& m) {
    return m.samples.empty() ? -200 : Db(Energy(m, 0, m.seconds()) / static_cast<double>(m.samples.size()));
}

// A stretch of a clip, seconds.
struct Span {
    double from, to;
};

// Active speech level, dBFS: the RMS over the samples of `speech` (a clip's phones, pauses left
// out), so the silence kept around a word and between a prompt's sentences does not count.
inline double ActiveLevelDb(const Mono& m, const std::vector<Span>& speech) {
    double energy = 0;
    size_t samples = 0;
    for (const Span& s : speech) {
        energy += Energy(m, s.from, s.to);
        samples += SampleAt(m, s.to) - std::min(SampleAt(m, s.from), SampleAt(m, s.to));
    }
    return samples > 0 ? Db(energy / static_cast<double>(samples)) : -200;
}

inline double PeakDb(const Mono& m) {
    double peak = 0;
    for (double v : m.samples) peak = std::max(peak, std::abs(v));
    return 20 * std::log10(std::max(peak, 1e-10));
}

}  // namespace content_audio
