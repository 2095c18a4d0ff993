#pragma once
// The level of the Review pack: the current child's words due today (children/Review.h), the longest
// waiting first, at most a themed level's length. Each word is played with single letters, the
// gentlest of the word modes, since these are the words the child finds hard. A word of the
// shipped packs keeps its shipped voice and card; a word only a parent's own list holds uses the
// voice and card made for it, as My words does.
#include <optional>
#include <string>

#include "gameplay/LevelData.h"

namespace ll {
class Engine;
}

namespace letterlanes {

inline constexpr size_t kReviewLevelWords = 5;  // a themed level's length

// None, with `error` set, when no word is due (or the engine keeps no record).
std::optional<LevelData> ReviewLevel(ll::Engine& engine, std::string& error);

// A review word as the game shows it: its shipped spelling, else the spelling of a parent's list,
// else each part capitalised ("traffic light" -> "Traffic Light"), as the shipped words are.
std::string ReviewWordText(const std::string& word, bool& madeMedia);

}  // namespace letterlanes
