#pragma once
// "My words": a parent's own word lists as the ninth word pack (theme 8 of the themed mode), for
// one running game. It holds the word-list store the program opened (a memory store until one is
// given), saves edited lists with their grade rule, and has each word's voice and card made in the
// background (MediaMaker) into the media cache folder.
//
// Lists 0..8 are the pack's levels 0..8, graded under "SCORE_KEY_THEME8_LEVEL" + list like the
// shipped packs. Every filled list is playable from the start (a parent who fills list 4 expects to
// play it now, not after lists 0 to 3); an empty list is shown locked.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "mywords/MediaMaker.h"
#include "mywords/store/WordListStore.h"

namespace letterlanes::mywords {

class MyWords {
public:
    // The service of the current engine, made on first use.
    static MyWords& Main();
    explicit MyWords(ll::Engine& engine);
    ~MyWords();

    WordListStore& store() { return *store_; }
    const WordListStore& store() const { return *store_; }
    // Replaces the store (the program opens the one in the preference database) and has the media
    // of its lists made.
    void UseStore(std::unique_ptr<WordListStore> store);
    // Where voices and cards are cached; the maker starts on first use of media().
    void SetCacheDir(std::filesystem::path dir);
    const std::filesystem::path& cacheDir() const { return cacheDir_; }
    // $XDG_CACHE_HOME/letterlanes/mywords (~/.cache/letterlanes/mywords), or, for a run given its own
    // preference file, the folder "mywords-cache" beside that file.
    static std::filesystem::path DefaultCacheDir(const std::string& prefsPath);

    // Stores list `index`. When its words (in order; the word modes do not count) differ from the
    // stored ones, the list's grade is deleted first, so a kill between the two steps can cost a
    // grade but never leave an old grade on new words. Then the words' media are queued.
    // False when the store refused the list or could not make it durable.
    bool Save(int index, const WordList& words);
    static std::string GradeKey(int index);

    MediaMaker& media();
    // Queues the media of every word of list `index` that has none yet (a level's start).
    void PrepareList(int index);

    static constexpr int kTheme = 8;

private:
    std::unique_ptr<WordListStore> store_;
    std::filesystem::path cacheDir_;
    std::unique_ptr<MediaMaker> media_;
};

}  // namespace letterlanes::mywords
