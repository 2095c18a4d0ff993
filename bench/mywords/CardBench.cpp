// A word's card made on the fly, as the game asks for it the first time: matched, drawn, encoded
// and written to the cache. The peer is what showing a shipped card costs anyway: decoding its PNG.
// The aim, voice and card together under 150 ms on one core, is held in MediaBench.cpp.
#include <benchmark/benchmark.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/Compare.h"
#include "mywords/card/CardMaker.h"

namespace {

namespace fs = std::filesystem;
using letterlanes::mywords::CardMaker;
using letterlanes::mywords::CardSources;

// Words a parent might type: most have an emoji, a few get the text card.
const std::vector<std::string> kWords = {"cat",  "apple",  "rain",  "brain",    "bus",    "school",   "mum",
                                         "kite", "pencil", "ghost", "football", "spider", "planet",   "lizard",
                                         "sock", "friend", "mice",  "cherries", "rocket", "ice cream"};

fs::path BenchCache() { return fs::temp_directory_path() / ("ll-bench-cards-" + std::to_string(::getpid())); }

void NewWordCard(benchmark::State& state) {
    CardMaker maker(CardSources::Installed());
    maker.ChosenEmoji("warm up");  // the annotations and fonts are read once per process
    const fs::path root = BenchCache();
    size_t n = 0;
    for (auto _ : state) {
        // A folder per round, so every word is new to the cache.
        const fs::path dir = root / std::to_string(n / kWords.size());
        benchmark::DoNotOptimize(maker.CardFile(kWords[n % kWords.size()], dir));
        ++n;
    }
    fs::remove_all(root);
}
BENCHMARK(NewWordCard)->Name("mywords/card/new_word")->Unit(benchmark::kMillisecond);

void FirstCardOfTheProcess(benchmark::State& state) {
    const fs::path dir = BenchCache();
    for (auto _ : state) {
        CardMaker maker(CardSources::Installed());
        benchmark::DoNotOptimize(maker.CardFile("apple", dir));
        state.PauseTiming();
        fs::remove_all(dir);
        state.ResumeTiming();
    }
}
BENCHMARK(FirstCardOfTheProcess)->Name("mywords/card/first_of_process")->Unit(benchmark::kMillisecond);

void DecodeShippedCard(benchmark::State& state) {
    const std::string file = std::string(LL_BENCH_ASSET_DIR) + "/Images/Cards/apple.png";
    for (auto _ : state) {
        int w = 0, h = 0, n = 0;
        unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}
BENCHMARK(DecodeShippedCard)->Name("mywords/card/decode_shipped_card")->Unit(benchmark::kMillisecond);

const bool kCompared = ll::bench::Compare("mywords/card/new_word", "mywords/card/decode_shipped_card");

}  // namespace
