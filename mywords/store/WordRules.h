#pragma once
// What a word of a parent's own list may be, and how typed text becomes one.
//
// A word is 2 to 16 letters a-z, with single spaces between its parts ("ice cream"). From what is
// typed or pasted only exact foldings are made: A-Z and the full-width Latin letters become a-z, a
// run of spaces or tabs becomes one space, and spaces at either end are dropped. Everything else is refused with a short
// message for the page, and nothing is changed: digits, punctuation, and letters outside a-z even where a near spelling
// exists (é, ß, ñ, ø...), since for a spelling list "cafe" is not "café".
#include <string>
#include <string_view>
#include <vector>

#include "shell/GameMode.h"

namespace letterlanes::mywords {

inline constexpr int kListCount = 9;    // lists 0..8, played as levels 0..8
inline constexpr int kListLength = 10;  // words in a list, at most
inline constexpr int kMinLetters = 2;
inline constexpr int kMaxLetters = 16;

struct MyWord {
    std::string text;  // as CheckWord returns it
    int mode = 0;      // a WordMode number, as stored
    bool operator==(const MyWord&) const = default;
};
using WordList = std::vector<MyWord>;

struct WordCheck {
    std::string word;   // the folded word when accepted
    std::string error;  // why not, for the page; empty when accepted
    bool ok() const { return error.empty(); }
};

// The word `typed` stands for, or why it cannot be one. Empty or blank text is refused too
// ("Type a word").
WordCheck CheckWord(std::string_view typed);
// The letter a-z that the character starting at `text[i]` is exactly, or 0; `length` is set to the
// character's length in bytes (1 for a byte that starts no UTF-8 character).
char FoldedLetter(std::string_view text, size_t i, size_t& length);
// Letters of a word (spaces not counted).
int LetterCount(std::string_view word);
// Why a list cannot be stored, or empty: more than 10 words, a word CheckWord would change or
// refuse, a word mode outside 0..2, a word twice.
std::string CheckList(const WordList& list);
// The words alone, in order (the part of a list its grade depends on).
std::vector<std::string> WordsOf(const WordList& list);

}  // namespace letterlanes::mywords
