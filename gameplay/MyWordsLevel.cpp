#include "gameplay/MyWordsLevel.h"

#include <set>

#include "mywords/MyWords.h"

namespace letterlanes {

namespace {

// Once per word and kind for the life of the process, so a level of ten words without a
// synthesiser says so ten times, not at every card.
void LogMissingOnce(const std::string& word, const char* what, bool ready) {
    static std::set<std::string> said;
    // The kind is part of the key, so a word lacking both voice and card is reported once for
    // each.
    if (!said.insert(std::string(what) + "|" + word).second) return;
    ll::Debug::LogWarning("my words: \"" + word + "\" has no " + what +
                          (ready ? " (none can be made on this machine)" : " yet (still being made)") +
                          "; the word is played without it");
}

}  // namespace

std::optional<LevelData> MyWordsLevel(int list, std::string& error) {
    mywords::MyWords& myWords = mywords::MyWords::Main();
    const mywords::WordList& words = myWords.store().List(list);
    if (words.empty()) {
        error = "my words list " + std::to_string(list + 1) + " holds no words";
        return std::nullopt;
    }
    myWords.PrepareList(list);
    LevelData level;
    for (const mywords::MyWord& w : words) {
        // The store refuses other modes when it reads or writes a list.
        const std::optional<WordMode> mode = WordModeFromNumber(w.mode);
        if (!mode) {
            error = "my words list " + std::to_string(list + 1) + ": \"" + w.text + "\" has no word mode " +
                    std::to_string(w.mode);
            return std::nullopt;
        }
        level.words.push_back(w.text);
        level.wordMode.push_back(*mode);
    }
    return level;
}

ll::AudioClip* MyWordVoice(const std::string& word) {
    const auto media = mywords::MyWords::Main().media().Find(word);
    // An empty path is never loaded; a load that gives null is reported the same way as a missing
    // file.
    ll::AudioClip* clip = media.voice.empty() ? nullptr : ll::Resources::LoadFile<ll::AudioClip>(media.voice);
    if (!clip) LogMissingOnce(word, "voice", media.ready);
    return clip;
}

ll::Texture* MyWordCard(const std::string& word) {
    const auto media = mywords::MyWords::Main().media().Find(word);
    ll::Texture* card = media.card.empty() ? nullptr : ll::Resources::LoadFile<ll::Texture>(media.card);
    if (!card) LogMissingOnce(word, "card", media.ready);
    return card;
}

}  // namespace letterlanes
