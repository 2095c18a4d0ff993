// The main-thread task dispatcher beside the bare cost of storing and calling std::function objects,
// and the per-frame cost of a drain that finds nothing to do.
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include "bench/Compare.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"

namespace {

using vantor::bridge::TaskDispatcher;

constexpr int kBatch = 64;

// One frame's worth of work: kBatch tasks posted, then one drain that runs them.
void PostAndDrain(benchmark::State& state) {
    int sum = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) TaskDispatcher::RunOnMainThread([&sum, i] { sum += i; });
        TaskDispatcher::Drain();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(PostAndDrain)->Name("dispatch/post_drain_64/dispatcher");

void BarePushAndCall(benchmark::State& state) {
    int sum = 0;
    std::vector<std::function<void()>> tasks;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) tasks.emplace_back([&sum, i] { sum += i; });
        for (auto& t : tasks) t();
        tasks.clear();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BarePushAndCall)->Name("dispatch/post_drain_64/bare_std_function");

void EmptyDrain(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(TaskDispatcher::Drain());
}
BENCHMARK(EmptyDrain)->Name("dispatch/empty_drain/dispatcher");

void EmptyBareCheck(benchmark::State& state) {
    std::vector<std::function<void()>> tasks;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tasks.empty());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(EmptyBareCheck)->Name("dispatch/empty_drain/bare_vector_check");

const bool kRegistered = ll::bench::Compare("dispatch/post_drain_64/dispatcher",
                                            "dispatch/post_drain_64/bare_std_function") &&
                         ll::bench::Compare("dispatch/empty_drain/dispatcher",
                                            "dispatch/empty_drain/bare_vector_check") &&
                         ll::bench::AtMost("dispatch/empty_drain/dispatcher", 50);

}  // namespace
