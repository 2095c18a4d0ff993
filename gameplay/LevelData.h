#pragma once
// Level word lists: one word a line, "<word mode>,<word>", lines separated by a line feed.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/GameMode.h"

namespace letterlanes {

struct LevelData {
    std::vector<std::string> words;
    std::vector<WordMode> wordMode;
    // Per word: its voice and card are the ones made for a parent's own list (mywords/), not the
    // shipped ones. Empty when every word is shipped.
    std::vector<bool> madeMedia;
};

struct LevelParseError {
    int line = 0;  // 1-based
    std::string what;
};

// The most letters a word of a level file may have (the game's own are 14 at most).
inline constexpr int kMaxWordLetters = 16;

// Parses a level file's text. White space around each field is removed (so CR LF line ends are
// harmless) and fields after a second comma are ignored. A line feed that ends the last line does
// not make an empty line. Refused, with the line and the reason: an empty line (or an empty
// file), a line without a comma, a word mode that is not a whole number or is not 0, 1 or 2 (any
// other mode could never be finished), an empty word, a word with anything but letters a-z (either
// case) and spaces, a word of more than kMaxWordLetters letters.
std::optional<LevelData> ParseLevel(std::string_view text, LevelParseError& error);

// Resource path of a level's word list: "Level/Mode<mode number + 1>_Level<level + 1>", or for the
// themed mode "Level/Theme<theme>_Level<level + 1>".
std::string LevelPath(GameMode mode, int level, int theme);

}  // namespace letterlanes
