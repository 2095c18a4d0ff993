/*
 * Moves words between boxes as they are played or pinned, and picks those that are due. The
 * functions keep no state: the caller passes a word's previous place and stores the one returned,
 * and nullopt means the word is not in review.
 */
#include "children/Review.h"

#include <algorithm>

namespace letterlanes::children {

namespace {

// The box must be 1 to 5 because it indexes kBoxDays unchecked. Box 3 on day 100 gives 100 + 4 =
// 104.
int64_t DueAfter(int box, int64_t day) { return day + kBoxDays[static_cast<size_t>(box - 1)]; }

}  // namespace

std::optional<ReviewWord> AfterPlay(const std::optional<ReviewWord>& before, const std::string& word, bool clean,
                                    int64_t day) {
    if (!clean) {
        ReviewWord missed{word, 1, DueAfter(1, day), day, before && before->pinned};
        return missed;
    }
    if (!before) return std::nullopt;
    ReviewWord w = *before;
    w.lastDay = std::max(w.lastDay, day);
    // This tests dueDay and not due(), so a pinned word played early also stays in its box.
    if (day < w.dueDay) return w;
    if (w.box == static_cast<int>(kBoxDays.size()) && !w.pinned) return std::nullopt;  // learnt
    // Only a pinned word can be in the last box here; it stays there and waits another 16 days.
    w.box = std::min(w.box + 1, static_cast<int>(kBoxDays.size()));
    w.dueDay = DueAfter(w.box, day);
    return w;
}

std::optional<ReviewWord> AfterPin(const std::optional<ReviewWord>& before, const std::string& word, bool pinned,
                                   int64_t day) {
    if (!before && !pinned) return std::nullopt;
    ReviewWord w = before ? *before : ReviewWord{word, 1, day, day, false};
    w.pinned = pinned;
    return w;
}

std::string LowerAscii(std::string word) {
    for (char& c : word)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return word;
}

std::vector<ReviewWord> DueWords(std::vector<ReviewWord> words, int64_t today) {
    std::erase_if(words, [today](const ReviewWord& w) { return !w.due(today); });
    std::sort(words.begin(), words.end(), [](const ReviewWord& a, const ReviewWord& b) {
        if (a.dueDay != b.dueDay) return a.dueDay < b.dueDay;
        if (a.pinned != b.pinned) return a.pinned;
        return a.word < b.word;
    });
    return words;
}

}  // namespace letterlanes::children
