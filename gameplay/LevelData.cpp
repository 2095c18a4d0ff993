/*
 * Turns level text into matching lists of words and modes, and builds the resource path for a
 * level. ParseLevel goes line by line and stops at the first bad one, so a caller gets a whole
 * level or none. The two lists grow together, so one index serves both; madeMedia stays empty.
 */
#include "gameplay/LevelData.h"

#include <charconv>

namespace letterlanes {

namespace {

// The result is a view into the caller's text, not a copy. Text of white space alone returns
// early, since substr from npos would throw.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n\v\f";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    const auto last = s.find_last_not_of(kSpace);
    return s.substr(first, last - first + 1);
}

}  // namespace

std::optional<LevelData> ParseLevel(std::string_view text, LevelParseError& error) {
    LevelData level;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    int lineNumber = 0;
    size_t pos = 0;
    while (true) {
        ++lineNumber;
        const size_t end = text.find('\n', pos);
        const std::string_view line = text.substr(pos,
                                                  end == std::string_view::npos ? std::string_view::npos : end - pos);
        auto fail = [&](std::string what) {
            error = {lineNumber, std::move(what)};
            return std::nullopt;
        };
        if (Trim(line).empty()) return fail("empty line");
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) return fail("no comma between word mode and word");
        const std::string_view modeText = Trim(line.substr(0, comma));
        std::string_view word = line.substr(comma + 1);
        // Without a second comma find gives npos and substr keeps the rest; " Cat ,x" gives "Cat".
        word = Trim(word.substr(0, word.find(',')));
        int number = 0;
        const auto [ptr, ec] = std::from_chars(modeText.data(), modeText.data() + modeText.size(), number);
        // from_chars stops at the first non-digit, so "1x" reads 1 but leaves ptr short of the
        // end; a number too big for int sets ec.
        if (modeText.empty() || ec != std::errc() || ptr != modeText.data() + modeText.size())
            return fail("word mode '" + std::string(modeText) + "' is not a number");
        const std::optional<WordMode> mode = WordModeFromNumber(number);
        if (!mode) return fail("word mode " + std::to_string(number) + " is not 0, 1 or 2");
        if (word.empty()) return fail("empty word");
        // Only letters play: anything else would be a blank block on the road.
        int letters = 0;
        for (const char c : word) {
            const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            if (!letter && c != ' ') return fail("the word has a character that is not a letter a-z or a space");
            // Adds 1 for a letter and 0 for a space, so "traffic light" counts 12.
            letters += letter;
        }
        if (letters > kMaxWordLetters)
            return fail("the word has " + std::to_string(letters) + " letters; at most " +
                        std::to_string(kMaxWordLetters) + " play");
        level.words.emplace_back(word);
        level.wordMode.push_back(*mode);
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return level;
}

std::string LevelPath(GameMode mode, int level, int theme) {
    // The theme goes in as given while the level is shifted by one: theme 2, level 0 gives
    // "Level/Theme2_Level1".
    if (mode == GameMode::Themed) return "Level/Theme" + std::to_string(theme) + "_Level" + std::to_string(level + 1);
    return "Level/Mode" + std::to_string(ModeNumber(mode) + 1) + "_Level" + std::to_string(level + 1);
}

}  // namespace letterlanes
