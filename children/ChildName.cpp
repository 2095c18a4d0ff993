#include "children/ChildName.h"

namespace letterlanes::children {

namespace {

// Decodes one UTF-8 character at `i`, stepping over it; false on a malformed or overlong sequence.
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t min = 0;
    if (b < 0x80) {
        cp = b;
    } else if ((b & 0xE0) == 0xC0) {
        cp = b & 0x1F, extra = 1, min = 0x80;
    } else if ((b & 0xF0) == 0xE0) {
        cp = b & 0x0F, extra = 2, min = 0x800;
    } else if ((b & 0xF8) == 0xF0) {
        cp = b & 0x07, extra = 3, min = 0x10000;
    } else {
        return false;
    }
    if (i + static_cast<size_t>(extra) >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        if ((c & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (c & 0x3F);
    }
    if (extra > 0 && (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    i += static_cast<size_t>(extra) + 1;
    return true;
}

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
        if (!NextCodePoint(name, i, cp)) {
            check.error = "The name holds a broken character; type it again.";
            return check;
        }
        if (IsControl(cp)) {
            check.error = "A name cannot hold tabs, line breaks or other control characters.";
            return check;
        }
        ++length;
    }
    if (length > kMaxNameLength) {
        check.error = "A name is at most " + std::to_string(kMaxNameLength) + " letters long.";
        return check;
    }
    check.name = std::string(name);
    return check;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i])) return false;
    return true;
}

}  // namespace letterlanes::children
