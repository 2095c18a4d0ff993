/*
 * Builds a level from the words due for review, settling for each its spelling and whether its
 * media are made or shipped. ReviewLevel takes the words in the order they come, gets text and
 * flag from ReviewWordText, and asks for the made media in one call at the end. Each word adds one
 * entry to all three lists, so they stay parallel.
 */
#include "gameplay/ReviewLevel.h"

#include <typeindex>

#include "children/ChildPrefs.h"
#include "engine/core/Audio.h"
#include "engine/core/Engine.h"
#include "mywords/MyWords.h"

namespace letterlanes {

namespace {

// Compares byte by byte, ignoring case; the casts matter because tolower is undefined for a
// negative char.
bool SameLetters(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string Capitalised(const std::string& word) {
    std::string text = word;
    for (size_t i = 0; i < text.size(); ++i)
        if (i == 0 || text[i - 1] == ' ') text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    return text;
}

}  // namespace

std::string ReviewWordText(const std::string& word, bool& madeMedia) {
    madeMedia = false;
    // Every shipped word has its voice; its text is the word capitalised.
    ll::Engine& engine = ll::Engine::Current();
    // Checked before the parent's lists, so a word found in both keeps its shipped media.
    if (!engine.resources().Locate(typeid(ll::AudioClip), "Voice/" + word).empty()) return Capitalised(word);
    const mywords::WordListStore& store = mywords::MyWords::Main().store();
    for (int list = 0; list < mywords::kListCount; ++list)
        for (const mywords::MyWord& w : store.List(list))
            if (SameLetters(w.text, word)) {
                madeMedia = true;
                // The first list holding the word decides its spelling.
                return w.text;
            }
    return Capitalised(word);
}

std::optional<LevelData> ReviewLevel(ll::Engine& engine, std::string& error) {
    const std::vector<children::ReviewWord> due = children::DueForReview(engine);
    if (due.empty()) {
        error = "review: no words are due";
        return std::nullopt;
    }
    LevelData level;
    std::vector<std::string> made;
    for (const children::ReviewWord& w : due) {
        if (level.words.size() == kReviewLevelWords) break;
        bool madeMedia = false;
        level.words.push_back(ReviewWordText(w.word, madeMedia));
        level.wordMode.push_back(WordMode::SingleLetters);
        level.madeMedia.push_back(madeMedia);
        // Takes the spelling just stored in the level, which may differ in case from w.word.
        if (madeMedia) made.push_back(level.words.back());
    }
    if (!made.empty()) mywords::MyWords::Main().media().Prepare(made);
    return level;
}

}  // namespace letterlanes
