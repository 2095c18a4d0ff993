#pragma once
// Makes and caches word cards from a given set of annotation files and fonts. WordCardFile uses one
// maker for the process over the installed files; tests and tools make their own.
#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "mywords/card/CardCanvas.h"
#include "mywords/card/EmojiIndex.h"

namespace letterlanes::mywords {

class EmojiFont;
class TextFont;

struct CardSources {
    std::filesystem::path annotations;           // the English keyword annotations; no pictures without them
    std::vector<std::filesystem::path> derived;  // further annotations (sequences, flags); optional
    std::filesystem::path emojiFont;
    std::vector<std::filesystem::path> textFonts;  // the first that opens draws the text cards

    // Debian's CLDR files and Noto Color Emoji, and Andika from the game's assets or the system.
    static CardSources Installed();
};

class CardMaker {
public:
    explicit CardMaker(CardSources sources);
    ~CardMaker();
    CardMaker(const CardMaker&) = delete;
    CardMaker& operator=(const CardMaker&) = delete;

    // As WordCardFile. The sources are read on the first call of any of these, once; what is
    // missing or damaged then is logged in one line.
    std::filesystem::path CardFile(std::string_view word, const std::filesystem::path& cacheDir);
    // The emoji (UTF-8) the card of `word` shows, or empty for the text card.
    std::string ChosenEmoji(std::string_view word);
    // The card of `word`, drawn now, outside the cache; empty when there is no font to draw with.
    Image Draw(std::string_view word);

    // `word` as cards see it: lower case, single spaces, nothing around it.
    static std::string Normalise(std::string_view word);
    // A file name stem for a normalised word: only a-z, 0-9, '_' and '-', so it never leaves its folder,
    // and short enough for any file system.
    static std::string CacheStem(std::string_view normalisedWord);

private:
    void Load();
    std::string Pick(const std::string& word, Image* picture);

    CardSources sources_;
    std::once_flag loaded_;
    EmojiIndex index_;
    std::unique_ptr<EmojiFont> emoji_;
    std::unique_ptr<TextFont> text_;
    bool pictures_ = false;  // annotations and emoji font both usable
    std::atomic<bool> writeFailureLogged_{false};
};

}  // namespace letterlanes::mywords
