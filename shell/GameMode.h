#pragma once
// The two kinds of mode: the game mode chosen on the mode selection (GlobalManager's
// currentGameMode) and the word mode of each word of a level (how its letters come onto the road).
//
// Both are stored and shown as their numbers: a game mode names its level files ("Mode" + number
// + 1), its score keys ("SCORE_KEY_MODE" + number), --mode, --state-out and the learning record; a
// word mode is the first field of a level file's line and of a stored word of a parent's own list.
// Header only, so the word-list store below the shell can use it too.
#include <optional>
#include <ostream>

namespace letterlanes {

enum class GameMode : int {
    PreSchool = -1,  // one fixed level, no grade; ends back at the mode selection
    First = 0,       // the four regular modes, First to Fourth: their levels open in order, and
    Second = 1,      // Third and Fourth open with the last level of the mode before
    Third = 2,
    Fourth = 3,
    Christmas = 4,  // snow, Christmas pictures and music; the regular modes' file and key names
    Themed = 5,     // the word packs of GlobalManager::Theme, chosen on the theme selection
};

inline constexpr int kRegularModeCount = 4;  // First to Fourth

constexpr int ModeNumber(GameMode mode) { return static_cast<int>(mode); }
constexpr bool IsRegularMode(GameMode mode) { return mode >= GameMode::First && mode <= GameMode::Fourth; }
// The regular mode `index` (0 to 3) counts from First.
constexpr GameMode RegularMode(int index) { return static_cast<GameMode>(ModeNumber(GameMode::First) + index); }
// The mode a number stands for (-1 to 5), or none.
constexpr std::optional<GameMode> GameModeFromNumber(int number) {
    if (number < ModeNumber(GameMode::PreSchool) || number > ModeNumber(GameMode::Themed)) return std::nullopt;
    return static_cast<GameMode>(number);
}

// How the letters of a word come onto the road.
enum class WordMode : int {
    SingleLetters = 0,  // the next letter alone, in a random lane
    RowOfThree = 1,     // the next letter with two decoys, lanes 0, 2 and 4
    Memory = 2,         // spoken and shown for 3.5 s, then masked; letters and decoys one at a time
};

inline constexpr int kWordModeCount = 3;

constexpr int WordModeNumber(WordMode mode) { return static_cast<int>(mode); }
// The word mode a number stands for (0 to 2), or none.
constexpr std::optional<WordMode> WordModeFromNumber(int number) {
    if (number < 0 || number >= kWordModeCount) return std::nullopt;
    return static_cast<WordMode>(number);
}

// Written as their numbers, as the files and logs have them.
inline std::ostream& operator<<(std::ostream& out, GameMode mode) { return out << ModeNumber(mode); }
inline std::ostream& operator<<(std::ostream& out, WordMode mode) { return out << WordModeNumber(mode); }

}  // namespace letterlanes
