#pragma once
// Which of a child's words come back for review, by Leitner boxes. A word with a wrong or missed
// letter goes to box 1; a word spelt without one, when it is due, moves up a box. Box n comes back
// after kBoxDays[n-1] days; a word spelt right from the last box has been learnt and leaves review.
// Spelling a word right before it is due leaves it where it is, so playing a level five times in an
// afternoon does not count as five days of remembering it.
// A parent can pin a word: it is due every day and never leaves review (it still moves between
// boxes, so unpinning it puts it back on its schedule).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace letterlanes::children {

inline constexpr std::array<int, 5> kBoxDays{1, 2, 4, 8, 16};
inline constexpr size_t kReviewPackMinimum = 5;  // due words before the Review pack appears

struct ReviewWord {
    std::string word;     // lower case
    int box = 1;          // 1 to 5
    int64_t dueDay = 0;   // the local day (see Days.h) it comes back
    int64_t lastDay = 0;  // the day it was last played
    bool pinned = false;
    bool due(int64_t today) const { return pinned || dueDay <= today; }
    bool operator==(const ReviewWord&) const = default;
};

// The word's place after being played on `day`, cleanly or not; none when it is not (or no longer)
// in review. `before` is its place until then, none when it was not in review.
std::optional<ReviewWord> AfterPlay(const std::optional<ReviewWord>& before, const std::string& word, bool clean,
                                    int64_t day);
// A pin set or cleared by a parent; a word pinned that was not in review starts in box 1, due today.
std::optional<ReviewWord> AfterPin(const std::optional<ReviewWord>& before, const std::string& word, bool pinned,
                                   int64_t day);

// A word as review keeps it: a-z in lower case, other bytes as they are.
std::string LowerAscii(std::string word);

// The words due on `today`, the longest waiting first (then pinned, then by word).
std::vector<ReviewWord> DueWords(std::vector<ReviewWord> words, int64_t today);
inline bool ReviewPackShown(const std::vector<ReviewWord>& due) { return due.size() >= kReviewPackMinimum; }

}  // namespace letterlanes::children
