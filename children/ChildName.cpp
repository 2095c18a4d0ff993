/*
 * Checks a typed name and compares two names. The check drops the outer spaces, then walks the
 * rest one UTF-8 character at a time and stops at the first broken or control character; length is
 * judged only after that walk.
 */
#include "children/ChildName.h"

#include "engine/core/text/Utf8.h"

namespace letterlanes::children {

namespace {

// Besides the ASCII controls this takes 0x80 to 0x9F and the Unicode line and paragraph
// separators, U+2028 and U+2029.
bool IsControl(char32_t cp) {
    return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

NameCheck CheckChildName(std::string_view typed) {
    size_t begin = 0, end = typed.size();
    while (begin < end && typed[begin] == ' ') ++begin;
    while (end > begin && typed[end - 1] == ' ') --end;
    const std::string_view name = typed.substr(begin, end - begin);
    NameCheck check;
    if (name.empty()) {
        check.error = "Type the child's name first.";
        return check;
    }
    int length = 0;
    for (size_t i = 0; i < name.size();) {
        char32_t cp = 0;
        const size_t n = ll::text::DecodeUtf8(name, i, cp);
        if (n == 0) {
            check.error = "The name holds a broken character; type it again.";
            return check;
        }
        i += n;
        if (IsControl(cp)) {
            check.error = "A name cannot hold tabs, line breaks or other control characters.";
            return check;
        }
        // Counts code points: twenty two-byte letters pass, while a letter typed with a separate
        // combining accent counts as two.
        ++length;
    }
    if (length > kMaxNameLength) {
        check.error = "A name is at most " + std::to_string(kMaxNameLength) + " letters long.";
        return check;
    }
    check.name = std::string(name);
    return check;
}

// Bytes outside A-Z compare exactly, so "É" and "é" differ.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace letterlanes::children
