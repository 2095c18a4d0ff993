#pragma once
// The figures of a parent's report on one child, read from the learning record (the last year's
// rows and the summaries of the years before).
#include <cstdint>
#include <string>
#include <vector>

namespace letterlanes::children {

// A letter wanted and what the bus took instead (empty: it went by untaken), and how often.
struct LetterMixUp {
    std::string expected, taken;
    int count = 0;
    // "b taken for d", "d missed"
    std::string Describe() const;
    bool operator==(const LetterMixUp&) const = default;
};

struct WordSuccess {
    std::string word;  // lower case
    int plays = 0;
    int clean = 0;  // played without a wrong or missed letter
    bool operator==(const WordSuccess&) const = default;
};

struct RecordReport {
    static constexpr int kWeeks = 8;
    static constexpr int kDays = 14;
    static constexpr size_t kLetters = 10;
    static constexpr size_t kWords = 10;

    // False when letters were lost (the file full, locked or failing) or the file could not be read.
    bool complete = true;
    // Stars won in each of the last kWeeks weeks (seven days ending today), the oldest first.
    std::vector<int> starsPerWeek;
    // The letters most often missed or taken for another, the most frequent first.
    std::vector<LetterMixUp> mixUps;
    // The words not always spelt cleanly, the lowest share of clean plays first.
    std::vector<WordSuccess> hardestWords;
    // Minutes played on each of the last kDays days ("2027-01-05"), the oldest first.
    std::vector<std::pair<std::string, double>> minutesPerDay;
    // Everything kept, the summarised years included.
    int levels = 0, stars = 0;
    double minutes = 0;
};

// The report on `child` as of `nowMs`. Damaged rows are skipped with one log line each. False with
// `error` (and an incomplete, empty report) when the file cannot be read.
bool ReadReport(const std::string& path, int child, int64_t nowMs, RecordReport& report, std::string& error);

}  // namespace letterlanes::children
