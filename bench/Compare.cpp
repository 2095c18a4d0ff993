/*
 * Collects the comparisons and limits that benchmarks register, in order of registration, for
 * reading after the run.
 */
#include "bench/Compare.h"

namespace ll::bench {

namespace {
// A local static is built on first use, so registering from another source file's initialiser
// works whichever file is initialised first.
std::vector<Comparison>& ComparisonList() {
    static std::vector<Comparison> list;
    return list;
}
std::vector<Limit>& LimitList() {
    static std::vector<Limit> list;
    return list;
}
}  // namespace

bool Compare(std::string subject, std::string peer, double minSpeedup) {
    ComparisonList().push_back({std::move(subject), std::move(peer), minSpeedup});
    return true;
}
bool AtMost(std::string subject, double maxNanoseconds) {
    LimitList().push_back({std::move(subject), maxNanoseconds});
    return true;
}
const std::vector<Comparison>& Comparisons() { return ComparisonList(); }
const std::vector<Limit>& Limits() { return LimitList(); }

}  // namespace ll::bench
