// A new word's voice: synthesised, shaped and written to the cache (what the first call of
// WordVoiceFile costs), and found in the cache again (every later call); beside them the engine
// decoding a shipped word's Ogg clip, what a themed pack's word costs on its first play.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/Compare.h"
#include "engine/desktop/al/AlAudio.h"
#include "mywords/voice/WordVoice.h"

namespace {

namespace fs = std::filesystem;

// Shipped words (so the decode peer has the same ones), from three letters to fourteen, in turn.
const std::vector<std::string> kWords = {"ant",          "cat",           "frog",          "apple",    "banana",
                                         "giraffe",      "elephant",      "ice cream",     "umbrella", "post office",
                                         "ferris wheel", "traffic light", "christmas tree"};

fs::path BenchCache() { return fs::temp_directory_path() / ("ll-bench-wordvoice-" + std::to_string(::getpid())); }

void NewWord(benchmark::State& state) {
    const fs::path cache = BenchCache();
    letterlanes::mywords::WordVoiceFile("warm", cache);  // the voice loads once per process, before any word
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(cache);  // every iteration speaks a word not yet cached
        const std::string& word = kWords[i++ % kWords.size()];
        state.ResumeTiming();
        const fs::path clip = letterlanes::mywords::WordVoiceFile(word, cache);
        if (clip.empty()) {
            state.SkipWithError("no voice clip: the library was built without a synthesiser");
            break;
        }
        benchmark::DoNotOptimize(clip);
    }
    fs::remove_all(cache);
}
BENCHMARK(NewWord)->Name("mywords/voice/new_word")->Unit(benchmark::kMillisecond);

void CachedWord(benchmark::State& state) {
    const fs::path cache = BenchCache();
    for (const auto& word : kWords) letterlanes::mywords::WordVoiceFile(word, cache);
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(letterlanes::mywords::WordVoiceFile(kWords[i++ % kWords.size()], cache));
    fs::remove_all(cache);
}
BENCHMARK(CachedWord)->Name("mywords/voice/cached_word")->Unit(benchmark::kMicrosecond);

void ShippedClipDecode(benchmark::State& state) {
    const fs::path voices = fs::path(LL_BENCH_ASSET_DIR) / "Voice";
    size_t i = 0;
    for (auto _ : state) {
        ll::desktop::ClipData clip;
        std::string error;
        if (!ll::desktop::DecodeClipFile((voices / (kWords[i++ % kWords.size()] + ".ogg")).string(), clip, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(clip.samples.data());
    }
}
BENCHMARK(ShippedClipDecode)->Name("mywords/voice/shipped_clip_decode")->Unit(benchmark::kMillisecond);

// The aim, a new word's voice and card together under 150 ms on one core, is held by MediaBench.cpp.
const bool kPeer = ll::bench::Compare("mywords/voice/new_word", "mywords/voice/shipped_clip_decode");

}  // namespace
