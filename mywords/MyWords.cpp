/*
 * Keeps the word lists, their grades and the media worker in step for one engine. Lists live in
 * the store, and media are requested from what the store holds. The MediaMaker is created on first
 * use, so it takes the cache folder set by then.
 */
#include "mywords/MyWords.h"

#include "engine/core/UserFolders.h"
#include "mywords/card/WordCard.h"
#include "mywords/voice/WordVoice.h"
#include "shell/GlobalManager.h"

namespace letterlanes::mywords {

MyWords& MyWords::Main() { return ll::Engine::Current().Service<MyWords>(); }

MyWords::MyWords(ll::Engine&) : store_(std::make_unique<MemoryWordListStore>()), cacheDir_(DefaultCacheDir("")) {}

MyWords::~MyWords() = default;

std::filesystem::path MyWords::DefaultCacheDir(const std::string& prefsPath) {
    // Made absolute first, because a bare file name such as "prefs.db" has an empty parent path.
    if (!prefsPath.empty()) return std::filesystem::absolute(prefsPath).parent_path() / "mywords-cache";
    std::filesystem::path folder = ll::UserFolderPath(ll::UserFolder::Cache);
    if (folder.empty()) folder = std::filesystem::temp_directory_path() / "letterlanes";
    return folder / "mywords";
}

void MyWords::UseStore(std::unique_ptr<WordListStore> store) {
    store_ = std::move(store);
    for (int i = 0; i < kListCount; ++i) PrepareList(i);
}

// The old maker's queue goes with it and nothing is queued again here, so lists prepared earlier
// need PrepareList once more.
void MyWords::SetCacheDir(std::filesystem::path dir) {
    cacheDir_ = std::move(dir);
    media_.reset();  // the next use starts a maker on the new folder
}

std::string MyWords::GradeKey(int index) { return GlobalManager::GetScoreKeyForThemedMode(kTheme, index); }

bool MyWords::Save(int index, const WordList& words) {
    // Refused input leaves before the grade is touched, so a bad list or index cannot cost a
    // grade.
    if (const std::string why = CheckList(words); !why.empty() || index < 0 || index >= kListCount)
        return store_->Save(index, words);  // refused there, with its log line
    if (WordsOf(store_->List(index)) != WordsOf(words)) ll::Prefs::DeleteKey(GradeKey(index));
    const bool saved = store_->Save(index, words);
    // This reads the list back from the store, so after a failed save it queues the words the
    // store then holds.
    PrepareList(index);
    return saved;
}

MediaMaker& MyWords::media() {
    if (!media_)
        media_ = std::make_unique<MediaMaker>(cacheDir_, MediaMaker::Maker(letterlanes::mywords::WordVoiceFile),
                                              MediaMaker::Maker(letterlanes::mywords::WordCardFile));
    return *media_;
}

void MyWords::PrepareList(int index) {
    const WordList& list = store_->List(index);
    if (!list.empty()) media().Prepare(WordsOf(list));
}

}  // namespace letterlanes::mywords
