#pragma once
// The English emoji keyword annotations of Unicode CLDR, indexed for looking a word up.
// Built once and then only read, so lookups need no lock.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace letterlanes::mywords {

class EmojiIndex {
public:
    struct Entry {
        std::string emoji;                  // UTF-8, as the annotation's cp attribute has it (no U+FE0F)
        std::string name;                   // the tts name, folded (lower case, plain letters)
        std::string flagName;               // "flag: Peru" gives "peru"
        std::vector<std::string> keywords;  // folded
        int codepoints = 0;
    };

    // Adds the annotations of one CLDR file. False, with `error` naming the file and what is wrong,
    // when it cannot be read or is not well-formed annotations XML; the index is then left as it was.
    bool AddFile(const std::filesystem::path& file, std::string* error);
    // The same for a file's contents; `name` names it in the error.
    bool AddText(std::string_view xml, const std::string& name, std::string* error);

    size_t size() const { return entries_.size(); }
    const Entry& entry(size_t i) const { return entries_[i]; }

    // The emoji that `word` may be drawn as, best first (the rule is in README.md). `word` is
    // folded the same way as the annotations.
    std::vector<std::string> Candidates(std::string_view word) const;

    // Lower case, Latin letters with their accents dropped, apostrophes removed, runs of spaces,
    // hyphens and punctuation made single spaces.
    static std::string Fold(std::string_view text);
    // The word itself, then its likely singular and plural forms (a folded single word).
    static std::vector<std::string> NumberForms(const std::string& word);
    // The verb a folded -ing word may come from ("skating": "skat", "skate"; "swimming": "swim").
    static std::vector<std::string> VerbForms(const std::string& word);

private:
    struct Posting {
        int entry;
        bool isName;    // from the tts name, else a keyword
        int wordCount;  // words in that name or keyword
    };
    int EntryFor(const std::string& emoji);
    void IndexWords(int entry, const std::string& phrase, bool isName);
    void Rebuild();

    std::vector<Entry> entries_;
    std::unordered_map<std::string, int> byEmoji_;
    std::unordered_map<std::string, std::vector<int>> byName_, byFlagName_, byKeyword_;
    std::unordered_map<std::string, std::vector<Posting>> byWord_;
};

}  // namespace letterlanes::mywords
