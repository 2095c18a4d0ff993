/*
 * Decides what counts as a word and as a list. CheckWord turns typed text into its stored form
 * through FoldedLetter, or gives an error to show. CheckList accepts only words that are already
 * in that form, so stored words can be compared byte for byte.
 */
#include "mywords/store/WordRules.h"

#include <algorithm>

#include "engine/core/text/Utf8.h"

namespace letterlanes::mywords {

namespace {

// A word in a message, in quotes, cut after `max` characters.
std::string Quoted(std::string_view word, size_t max = std::string::npos) {
    return "\"" + std::string(word.substr(0, max)) + (word.size() > max ? "..." : "") + "\"";
}

}  // namespace

// Returns 0 when the character at `i` is no letter, but still sets `length` to at least 1, so a
// caller can quote or step over it. `i` must lie inside `text`.
char FoldedLetter(std::string_view text, size_t i, size_t& length) {
    length = std::max<size_t>(1, ll::text::SequenceLength(text, i));
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c);
    if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
    // Full-width Latin letters (U+FF21..FF3A, U+FF41..FF5A): the same letters, as some keyboards of
    // East Asian languages type them.
    if (length == 3 && c == 0xEF) {
        // For example, the bytes EF BC A3 (full-width C) give 'a' + (A3 - A1) = 'c'.
        const auto b1 = static_cast<unsigned char>(text[i + 1]), b2 = static_cast<unsigned char>(text[i + 2]);
        if (b1 == 0xBC && b2 >= 0xA1 && b2 <= 0xBA) return static_cast<char>('a' + (b2 - 0xA1));
        if (b1 == 0xBD && b2 >= 0x81 && b2 <= 0x9A) return static_cast<char>('a' + (b2 - 0x81));
    }
    return 0;
}

int LetterCount(std::string_view word) {
    int n = 0;
    for (char c : word) n += c != ' ';
    return n;
}

// Checking an accepted word again gives the same word, which is how callers recognise a stored
// form.
WordCheck CheckWord(std::string_view typed) {
    WordCheck out;
    std::string& word = out.word;
    bool pendingSpace = false;
    for (size_t i = 0; i < typed.size();) {
        const char c = typed[i];
        if (c == ' ' || c == '\t') {
            // A space is only noted here and written when another letter follows, so leading and
            // trailing blanks vanish and runs shrink to one: "  Ice   CREAM " becomes "ice cream".
            pendingSpace = !word.empty();
            ++i;
            continue;
        }
        size_t n = 0;
        const char letter = FoldedLetter(typed, i, n);
        if (!letter) {
            // Only a whole character is shown back; a control character or broken text is not.
            const size_t whole = ll::text::SequenceLength(typed, i);
            const bool printable = whole > 1 || (whole == 1 && static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
            out.error = printable ? "Only the letters a to z: " + Quoted(typed.substr(i, n)) + " is not one"
                                  : "Only the letters a to z, please";
            out.word.clear();
            return out;
        }
        if (pendingSpace) word += ' ';
        pendingSpace = false;
        word += letter;
        i += n;
    }
    const int letters = LetterCount(word);
    // Spaces do not count towards the limits, so "a b" passes with two letters.
    if (letters == 0) out.error = "Type a word";
    else if (letters < kMinLetters) out.error = Quoted(word) + " is too short: a word has 2 to 16 letters";
    else if (letters > kMaxLetters) out.error = Quoted(word, kMaxLetters) + " is too long: a word has 2 to 16 letters";
    if (!out.ok()) out.word.clear();
    return out;
}

// Returns the first problem found, or an empty string for a good list; an empty list is good.
std::string CheckList(const WordList& list) {
    if (list.size() > static_cast<size_t>(kListLength)) return "A list holds at most 10 words";
    for (size_t i = 0; i < list.size(); ++i) {
        const MyWord& w = list[i];
        const WordCheck check = CheckWord(w.text);
        if (!check.ok()) return check.error;
        // "Cat" is refused here, not corrected, since its stored form is "cat".
        if (check.word != w.text) return Quoted(w.text, kMaxLetters) + " is not written as a stored word";
        if (w.mode < 0 || w.mode >= kWordModeCount) return Quoted(w.text) + " has no word mode " + std::to_string(w.mode);
        for (size_t j = 0; j < i; ++j)
            if (list[j].text == w.text) return Quoted(w.text) + " is in this list twice";
    }
    return {};
}

std::vector<std::string> WordsOf(const WordList& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const MyWord& w : list) out.push_back(w.text);
    return out;
}

}  // namespace letterlanes::mywords
