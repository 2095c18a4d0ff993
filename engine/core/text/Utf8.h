#pragma once
// UTF-8, UTF-16 and code points: one set of rules for the whole program.
//
// Decoding is strict: a sequence is well formed only in its shortest form, never encodes a surrogate
// (U+D800..U+DFFF) and never passes U+10FFFF. So Java's modified UTF-8 (NUL as C0 80, a code point
// past U+FFFF as two encoded surrogates) is malformed here; the Java bridge speaks UTF-16 instead.
// Where text is repaired, each byte of a malformed sequence becomes one U+FFFD and decoding resumes
// at the next byte.
//
// The decoder and encoder are inline: the JSON codec runs them per character.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace ll::text {

inline constexpr char32_t kReplacement = 0xFFFD;

// UTF-16 surrogates: a code point past U+FFFF is a high unit followed by a low one.
inline constexpr bool IsHighSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDBFF; }
inline constexpr bool IsLowSurrogate(char32_t u) { return u >= 0xDC00 && u <= 0xDFFF; }
inline constexpr bool IsSurrogate(char32_t u) { return u >= 0xD800 && u <= 0xDFFF; }
inline constexpr char32_t FromSurrogates(char32_t high, char32_t low) {
    return 0x10000 + ((high - 0xD800) << 10) + (low - 0xDC00);
}
inline constexpr char16_t HighSurrogate(char32_t cp) { return static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)); }
inline constexpr char16_t LowSurrogate(char32_t cp) { return static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)); }

// Decodes the well-formed sequence at `p` (`left` > 0 bytes readable) into `cp` and returns its
// length (1 to 4), or 0 when the bytes there do not begin one.
inline size_t DecodeUtf8(const unsigned char* p, size_t left, char32_t& cp) {
    const unsigned char c = p[0];
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    size_t n;
    char32_t min;
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        cp = c & 0x1F;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        return 0;
    }
    if (left < n) return 0;
    for (size_t i = 1; i < n; ++i) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || IsSurrogate(cp)) return 0;
    return n;
}

inline size_t DecodeUtf8(std::string_view s, size_t i, char32_t& cp) {
    return DecodeUtf8(reinterpret_cast<const unsigned char*>(s.data()) + i, s.size() - i, cp);
}

// The length a sequence starting with byte `c` claims (1 for a byte that begins none), for stepping
// over text that is not checked here.
inline constexpr size_t LeadLength(unsigned char c) {
    if (c < 0xC0) return 1;
    if (c < 0xE0) return 2;
    if (c < 0xF0) return 3;
    return 4;
}

// Length of the well-formed sequence at `s[i]` (i < s.size()), or 0.
inline size_t SequenceLength(std::string_view s, size_t i) {
    char32_t cp;
    return DecodeUtf8(s, i, cp);
}

// The code point at `s[i]` (i < s.size()), stepping `i` past it; a malformed sequence reads as
// U+FFFD and steps one byte.
inline char32_t NextCodePoint(std::string_view s, size_t& i) {
    char32_t cp;
    const size_t n = DecodeUtf8(s, i, cp);
    i += n ? n : 1;
    return n ? cp : kReplacement;
}

// Writes `cp` (at most U+10FFFF) as UTF-8 at `out`, which has room for 4 bytes; returns the end.
inline char* EncodeUtf8(char32_t cp, char* out) {
    if (cp < 0x80) {
        *out++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *out++ = static_cast<char>(0xC0 | (cp >> 6));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (cp >> 12));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (cp >> 18));
        *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

// Appends `cp` as UTF-8 to any string with append(const char*, size_t).
template <class String>
void AppendUtf8(String& out, char32_t cp) {
    char bytes[4];
    out.append(bytes, static_cast<size_t>(EncodeUtf8(cp, bytes) - bytes));
}

// Whether every byte of `s` belongs to a well-formed sequence.
bool IsValidUtf8(std::string_view s);

// The code points of `s`, each byte of a malformed sequence as U+FFFD.
std::u32string Utf8ToUtf32(std::string_view s);

// The UTF-16 of `s`, each byte of a malformed sequence as U+FFFD.
std::u16string Utf8ToUtf16(std::string_view s);

// The UTF-8 of `s`; a surrogate without its partner becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view s);

}  // namespace ll::text
