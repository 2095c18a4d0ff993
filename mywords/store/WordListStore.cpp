/*
 * Guards the in-memory lists behind index and content checks, and hands each accepted list to the
 * subclass's Write.
 */
#include "mywords/store/WordListStore.h"

#include "engine/core/Log.h"

namespace letterlanes::mywords {

const WordList& WordListStore::List(int index) const {
    // Static, so the reference returned for a bad index stays valid.
    static const WordList kNone;
    return index >= 0 && index < kListCount ? lists_[static_cast<size_t>(index)] : kNone;
}

bool WordListStore::AnyFilled() const {
    for (const WordList& list : lists_)
        if (!list.empty()) return true;
    return false;
}

bool WordListStore::Save(int index, const WordList& words) {
    if (index < 0 || index >= kListCount) {
        ll::Debug::LogError("my words: there is no list " + std::to_string(index + 1) + " to save");
        return false;
    }
    if (const std::string why = CheckList(words); !why.empty()) {
        ll::Debug::LogError("my words: list " + std::to_string(index + 1) + " not saved: " + why);
        return false;
    }
    // Memory is updated first, so a failed Write still leaves the new list in use.
    lists_[static_cast<size_t>(index)] = words;
    return Write(index, words);
}

}  // namespace letterlanes::mywords
