// The benchmark binary: Google Benchmark's console output, then a summary that puts each figure beside
// its peer's from the same run, with the ratio and the aim (bench/Compare.h).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/Compare.h"

namespace {

// Keeps the real time per iteration (in nanoseconds) of every run while printing as usual; with
// --benchmark_repetitions the median of the repetitions stands for the benchmark.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            double ns = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            if (run.run_type == Run::RT_Iteration) times_[run.run_name.str()] = ns;
            else if (run.aggregate_name == "median") medians_[run.run_name.str()] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }
    const double* Find(const std::string& name) const {
        if (auto it = medians_.find(name); it != medians_.end()) return &it->second;
        auto it = times_.find(name);
        return it == times_.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
};

std::string Human(double ns) {
    char buf[32];
    if (ns >= 1e6) std::snprintf(buf, sizeof buf, "%.3f ms", ns / 1e6);
    else if (ns >= 1e3) std::snprintf(buf, sizeof buf, "%.3f us", ns / 1e3);
    else std::snprintf(buf, sizeof buf, "%.1f ns", ns);
    return buf;
}

void PrintSummary(const RecordingReporter& r) {
    std::printf("\n%-44s %12s   %-40s %12s %9s  %s\n", "subject", "time", "peer", "time", "speedup", "aim");
    for (const auto& c : ll::bench::Comparisons()) {
        const double* s = r.Find(c.subject);
        const double* p = r.Find(c.peer);
        if (!s || !p) continue;  // filtered out of this run
        double ratio = *p / *s;
        std::string aim = "-";
        if (c.minSpeedup > 0) {
            char buf[48];
            std::snprintf(buf, sizeof buf, ">= %.2fx %s", c.minSpeedup, ratio >= c.minSpeedup ? "met" : "MISSED");
            aim = buf;
        }
        std::printf("%-44s %12s   %-40s %12s %8.2fx  %s\n", c.subject.c_str(), Human(*s).c_str(), c.peer.c_str(),
                    Human(*p).c_str(), ratio, aim.c_str());
    }
    for (const auto& l : ll::bench::Limits()) {
        const double* s = r.Find(l.subject);
        if (!s) continue;
        std::printf("%-44s %12s   %-40s %12s %9s  <= %s %s\n", l.subject.c_str(), Human(*s).c_str(), "(limit)",
                    Human(l.maxNanoseconds).c_str(), "", Human(l.maxNanoseconds).c_str(),
                    *s <= l.maxNanoseconds ? "met" : "MISSED");
    }
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    PrintSummary(reporter);
    benchmark::Shutdown();
    return 0;
}
