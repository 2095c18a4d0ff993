/*
 * Checks conversion between UTF-8, UTF-16 and UTF-32 against tables of exact bytes and code units.
 * The first test decodes each text directly to UTF-16 and again by way of single code points, and
 * both routes must agree. Well-formed text must also encode back to its own bytes. The other tests
 * cover the edges of each encoded length and UTF-16 surrogates that have no partner.
 */
#include "engine/core/text/Utf8.h"

#include <gtest/gtest.h>

namespace {

using namespace ll::text;

// Each case: bytes, whether they are well formed, and their UTF-16 (U+FFFD for each byte of a
// malformed sequence).
struct DecodeCase {
    // Shown by SCOPED_TRACE when a check fails, as the bytes themselves may not be printable.
    const char* name;
    std::string bytes;
    bool valid;
    std::u16string utf16;
};

TEST(Utf8, DecodesWellFormedTextAndRepairsEveryKindOfMalformedSequence) {
    // The text with a NUL passes its length, 10 bytes (1 + 2 + 3 + 4) and 5 UTF-16 units, because
    // a plain literal would end at the NUL. Literals such as "a\x80" "b" are split because a hex
    // escape would otherwise take the b as another digit.
    const DecodeCase cases[] = {
        {"Empty", "", true, u""},
        {"Ascii", "cat", true, u"cat"},
        {"TwoThreeFourBytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true, u"\u00E9\u20AC\U0001F600"},
        {"SmallestOfEachLength", std::string("\x00\xC2\x80\xE0\xA0\x80\xF0\x90\x80\x80", 10), true,
         std::u16string(u"\0\u0080\u0800\U00010000", 5)},
        {"LargestOfEachLength", "\x7F\xDF\xBF\xEF\xBF\xBF\xF4\x8F\xBF\xBF", true, u"\u007F\u07FF\uFFFF\U0010FFFF"},
        {"AroundTheSurrogates", "\xED\x9F\xBF\xEE\x80\x80", true, u"\uD7FF\uE000"},
        {"OverlongSlashTwoBytes", "\xC0\xAF", false, u"\uFFFD\uFFFD"},
        {"OverlongThreeBytes", "\xE0\x80\xAF", false, u"\uFFFD\uFFFD\uFFFD"},
        {"OverlongFourBytes", "\xF0\x8F\xBF\xBF", false, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"EncodedFirstSurrogate", "\xED\xA0\x80", false, u"\uFFFD\uFFFD\uFFFD"},
        {"EncodedLastSurrogate", "\xED\xBF\xBF", false, u"\uFFFD\uFFFD\uFFFD"},
        {"PastTheLastCodePoint", "\xF4\x90\x80\x80", false, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"LeadPastF4", "\xF5\x80\x80\x80", false, u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"FiveByteLead", "\xF8\x88\x80\x80\x80", false, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"StrayContinuation",
         "a\x80"
         "b",
         false, u"a\uFFFDb"},
        {"NeverAByte",
         "a\xFF"
         "b",
         false, u"a\uFFFDb"},
        {"CutShortAtTheEnd", "\xE2\x82", false, u"\uFFFD\uFFFD"},
        {"CutShortBeforeAscii",
         "\xF0\x9F\x98"
         "A",
         false, u"\uFFFD\uFFFD\uFFFDA"},
        {"CutShortBeforeAsciiPunctuation", "\xE2(x", false, u"\uFFFD(x"},
        // Java's modified UTF-8 is not UTF-8: its NUL is an overlong form, its supplementary
        // characters are encoded surrogate halves.
        {"ModifiedNul", "\xC0\x80", false, u"\uFFFD\uFFFD"},
        {"ModifiedSupplementaryPair", "\xED\xA0\xBD\xED\xB8\x80", false, u"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidUtf8(c.bytes), c.valid);
        // A bad sequence must not swallow what follows: in E2 ( x only the E2 is replaced, since (
        // is no continuation byte, and decoding resumes at the (.
        EXPECT_EQ(Utf8ToUtf16(c.bytes), c.utf16);
        // Code point by code point, the same text.
        std::u16string viaUtf32;
        // A replaced byte arrives here as the code point U+FFFD, is encoded as EF BF BD and
        // decodes to U+FFFD again, so malformed cases match too.
        for (const char32_t cp : Utf8ToUtf32(c.bytes)) {
            std::string one;
            AppendUtf8(one, cp);
            viaUtf32 += Utf8ToUtf16(one);
        }
        EXPECT_EQ(viaUtf32, c.utf16);
        // Repair cannot be undone: C0 AF becomes two U+FFFD, which would encode to six bytes, not
        // the original two.
        if (c.valid) {
            EXPECT_EQ(Utf16ToUtf8(c.utf16), c.bytes);
        }
    }
}

TEST(Utf8, EncodesEveryLengthAtItsBoundaries) {
    const struct {
        char32_t cp;
        // A plain C string is enough because no case contains a NUL byte.
        const char* bytes;
    } cases[] = {{0x7F, "\x7F"},
                 {0x80, "\xC2\x80"},
                 {0x7FF, "\xDF\xBF"},
                 {0x800, "\xE0\xA0\x80"},
                 {0xFFFF, "\xEF\xBF\xBF"},
                 {0x10000, "\xF0\x90\x80\x80"},
                 {0x10FFFF, "\xF4\x8F\xBF\xBF"}};
    for (const auto& c : cases) {
        std::string out;
        AppendUtf8(out, c.cp);
        EXPECT_EQ(out, c.bytes) << std::hex << static_cast<uint32_t>(c.cp);
        // No case encodes 0, so a decoder that stored nothing would fail the check below.
        char32_t back = 0;
        // Decoding starts at 0, where the count of bytes read and the position after them are the
        // same number, 4 for U+10000.
        EXPECT_EQ(DecodeUtf8(out, 0, back), out.size());
        EXPECT_EQ(static_cast<uint32_t>(back), static_cast<uint32_t>(c.cp));
    }
}

TEST(Utf8, Utf16SurrogatesPairUpOrBecomeReplacements) {
    const struct {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"Pair", u"\U0001F600", "\xF0\x9F\x98\x80"},
        {"LoneHigh", std::u16string(1, char16_t(0xD83D)), "\xEF\xBF\xBD"},
        {"LoneLow", std::u16string(1, char16_t(0xDE00)) + u"a",
         "\xEF\xBF\xBD"
         "a"},
        {"HighThenAscii", std::u16string(1, char16_t(0xD83D)) + u"a",
         "\xEF\xBF\xBD"
         "a"},
        {"LowThenHigh", std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"AsciiThenNonAscii", u"ab\u00E9", "ab\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A high half followed by an ordinary letter must cost only itself: D83D then a gives EF
        // BF BD and keeps the a.
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8);
    }
}

}  // namespace
