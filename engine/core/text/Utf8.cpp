/*
 * Converts whole strings between UTF-8, UTF-16 and UTF-32 by looping over the header's inline
 * decoder and encoder. Reading UTF-8, a loop advances by the length the decoder reports, or by one
 * byte over a malformed one when repairing, so it ends on any input.
 */
#include "engine/core/text/Utf8.h"

namespace ll::text {

bool IsValidUtf8(std::string_view s) {
    char32_t cp;
    for (size_t i = 0; i < s.size();) {
        const size_t n = DecodeUtf8(s, i, cp);
        // Zero gives no length to step by, so going on would loop forever.
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::u32string Utf8ToUtf32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) out.push_back(NextCodePoint(s, i));
    return out;
}

std::u16string Utf8ToUtf16(std::string_view s) {
    std::u16string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const char32_t cp = NextCodePoint(s, i);
        if (cp >= 0x10000) {
            out.push_back(HighSurrogate(cp));
            out.push_back(LowSurrogate(cp));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view s) {
    // Most text crossing the bridge is ASCII: copy it in one go.
    size_t ascii = 0;
    while (ascii < s.size() && s[ascii] < 0x80) ++ascii;
    // Every unit is below 0x80, so narrowing to char loses nothing; empty input also ends here.
    if (ascii == s.size()) return std::string(s.begin(), s.end());
    std::string out;
    out.reserve(s.size() + 8);
    out.assign(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(ascii));
    for (size_t i = ascii; i < s.size(); ++i) {
        char32_t c = s[i];
        if (IsHighSurrogate(c) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) {
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            c = FromSurrogates(c, s[i + 1]);
            ++i;
        } else if (IsSurrogate(c)) {
            c = kReplacement;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace ll::text
