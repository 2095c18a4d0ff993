// A new word of a parent's list as the game first meets it: its voice synthesised and its card drawn,
// one after the other on one thread as the game's media worker makes them. The aim: under 150 ms
// on one core (bench/mywords/run.sh pins it).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/Compare.h"
#include "mywords/card/WordCard.h"
#include "mywords/voice/WordVoice.h"

namespace {

namespace fs = std::filesystem;

// Words a parent might type, three to eleven letters, most with an emoji and some without.
const std::vector<std::string> kWords = {"cat",    "rain",     "brain",  "school", "mum",       "pencil", "ghost",
                                         "friend", "football", "planet", "lizard", "ice cream", "rocket", "teacher"};

void NewWordVoiceAndCard(benchmark::State& state) {
    const fs::path cache = fs::temp_directory_path() / ("ll-bench-wordmedia-" + std::to_string(::getpid()));
    // The synthesiser, the annotations and the fonts are loaded once per process, before the game
    // meets its first new word; that start is not part of a word's time.
    letterlanes::mywords::WordVoiceFile("warm", cache);
    letterlanes::mywords::WordCardFile("warm", cache);
    size_t i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(cache);  // every round's word is new to both caches
        const std::string& word = kWords[i++ % kWords.size()];
        state.ResumeTiming();
        const fs::path voice = letterlanes::mywords::WordVoiceFile(word, cache);
        const fs::path card = letterlanes::mywords::WordCardFile(word, cache);
        if (voice.empty() || card.empty()) {
            state.SkipWithError("a maker gave no file: its synthesiser or fonts are missing");
            break;
        }
        benchmark::DoNotOptimize(card);
    }
    fs::remove_all(cache);
}
BENCHMARK(NewWordVoiceAndCard)->Name("mywords/new_word_voice_and_card")->Unit(benchmark::kMillisecond);

const bool kLimit = ll::bench::AtMost("mywords/new_word_voice_and_card", 150e6);

}  // namespace
