// A word of four letters recorded as gameplay records it: four events and the word's end, on the
// main thread. The peer waits for the word's commit (WAL, synchronous=FULL) before going on, as a
// frame would if it wrote the record itself.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/Compare.h"
#include "children/LearningRecord.h"

namespace {

namespace fs = std::filesystem;
using letterlanes::children::LearningRecord;
using letterlanes::children::LetterEvent;

struct Scratch {
    Scratch() {
        fs::create_directories(dir);
        record = LearningRecord::Open((dir / "prefs.sqlite").string());
    }
    ~Scratch() {
        record.reset();
        fs::remove_all(dir);
    }
    fs::path dir = fs::temp_directory_path() / ("ll-bench-record-" + std::to_string(::getpid()));
    std::unique_ptr<LearningRecord> record;
};

void Word(LearningRecord& record) {
    for (const char* letter : {"f", "r", "o", "g"}) {
        LetterEvent e;
        e.child = 1, e.timeMs = 1'767'225'600'000, e.mode = 5, e.pack = "Animals", e.level = 3;
        e.word = "frog", e.expected = letter, e.taken = letter, e.lane = 2;
        record.Add(std::move(e));
    }
    record.EndWord(6.5);
}

void WordOnTheMainThread(benchmark::State& state) {
    Scratch s;
    if (!s.record) return state.SkipWithError("no record file");
    int n = 0;
    for (auto _ : state) {
        Word(*s.record);
        if (++n % 64 == 0) {  // the writer keeps up between words in play; here it is let catch up
            state.PauseTiming();
            s.record->Drain();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(WordOnTheMainThread)->Name("children/record/word_main_thread")->Unit(benchmark::kMicrosecond);

void WordCommittedBeforeGoingOn(benchmark::State& state) {
    Scratch s;
    if (!s.record) return state.SkipWithError("no record file");
    for (auto _ : state) {
        Word(*s.record);
        s.record->Drain();
    }
}
BENCHMARK(WordCommittedBeforeGoingOn)->Name("children/record/word_committed_in_frame")->Unit(benchmark::kMicrosecond);

const bool kCompared = ll::bench::Compare("children/record/word_main_thread", "children/record/word_committed_in_frame",
                                          10);

}  // namespace
