#pragma once
// Side-by-side figures for the benchmark binary. A comparison names two benchmarks of the same run
// (their full names, as Google Benchmark prints them); after the run, main() prints both times and
// the ratio peer/subject (how many times faster the subject is), against an optional aim.
//
//   static const bool registered = ll::bench::Compare("json/read/canada/ours", "json/read/canada/nlohmann", 2.0);
#include <string>
#include <vector>

namespace ll::bench {

struct Comparison {
    std::string subject;
    std::string peer;
    double minSpeedup = 0;  // aim: peer time / subject time at least this (0: none)
};

struct Limit {
    std::string subject;
    double maxNanoseconds = 0;  // aim: subject time per iteration at most this
};

// Both return true so that they can initialise a namespace-scope constant.
bool Compare(std::string subject, std::string peer, double minSpeedup = 0);
bool AtMost(std::string subject, double maxNanoseconds);

const std::vector<Comparison>& Comparisons();
const std::vector<Limit>& Limits();

}  // namespace ll::bench
