#pragma once
// A parent's nine word lists, read once at start and written list by list.
//
// The store keeps a copy in memory that the game reads; Save replaces one list whole. Only lists
// that CheckList accepts are stored: anything else is refused (false, one log line) and the
// stored list stays as it was. Used on the main thread.
#include <array>
#include <memory>
#include <string>

#include "mywords/store/WordRules.h"

namespace letterlanes::mywords {

class WordListStore {
public:
    virtual ~WordListStore() = default;

    // List `index` (0..8); an empty list for any other index.
    const WordList& List(int index) const;
    bool IsFilled(int index) const { return !List(index).empty(); }
    bool AnyFilled() const;
    // Replaces list `index` with `words` (an empty list clears it). False when the list is refused
    // or could not be made durable; in the second case the session keeps it in memory.
    bool Save(int index, const WordList& words);
    // False when changes stay in memory only (the file could not be opened or written).
    virtual bool persistent() const { return false; }

protected:
    // Makes list `index` durable as `words`; false (after one log line) when it could not.
    virtual bool Write(int index, const WordList& words) = 0;
    std::array<WordList, kListCount> lists_;
};

// Keeps the lists for the life of the object only (tests, and the game without a store file).
class MemoryWordListStore final : public WordListStore {
protected:
    bool Write(int, const WordList&) override { return true; }
};

}  // namespace letterlanes::mywords
