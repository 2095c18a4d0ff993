// Any text checked as a word either becomes a word that the store accepts as it is (2 to 16 letters
// a-z, single spaces inside) or is refused with a short message and no word.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "mywords/store/WordRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace letterlanes::mywords;
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    const WordCheck check = CheckWord(typed);
    if (!check.ok()) {
        if (!check.word.empty() || check.error.size() > 120) std::abort();
        return 0;
    }
    const std::string& w = check.word;
    const int letters = LetterCount(w);
    if (letters < kMinLetters || letters > kMaxLetters || w.front() == ' ' || w.back() == ' ') std::abort();
    for (size_t i = 0; i < w.size(); ++i)
        if (!((w[i] >= 'a' && w[i] <= 'z') || (w[i] == ' ' && w[i - 1] != ' '))) std::abort();
    if (CheckWord(w).word != w || !CheckList({{w, 0}}).empty()) std::abort();
    return 0;
}
