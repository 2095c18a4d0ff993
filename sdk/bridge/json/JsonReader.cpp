// The codec's reader. One reader serves both flavours (vantor::minijson::Json and the bridge-internal
// one); a compile-time flag selects the point where they differ (how a member name is read).
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/StdCompat.h"
#include "engine/core/text/Utf8.h"
#include "sdk/bridge/json/Json.h"
#include "sdk/bridge/json/JsonInternal.h"
#include "sdk/bridge/json/detail/DecimalToDouble.h"

namespace vantor {

namespace {

using TOKEN = minijson::Json::Parser::TOKEN;
constexpr int kMaxDepth = minijson::Json::kMaxDepth;

// Thrown inside the reader when nesting passes kMaxDepth; the document then reads as null.
struct TooDeep {};

inline int HexDigit(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Four hex digits at p (p + 4 <= end), or -1.
inline int HexUnit(const char* p) {
    int v = 0;
    for (int i = 0; i < 4; ++i) {
        int d = HexDigit(static_cast<unsigned char>(p[i]));
        if (d < 0) return -1;
        v = v * 16 + d;
    }
    return v;
}

// Byte classes for the reader's hot loops.
enum : uint8_t { kPlain = 0, kSpace = 1, kBreak = 2, kQuoteOrEscape = 4, kUnicodeLead = 8 };
struct CharTable {
    uint8_t cls[256]{};
    constexpr CharTable() {
        for (unsigned char c : {'\t', '\n', '\v', '\f', '\r', ' '}) cls[c] |= kSpace;
        for (unsigned char c : {'{', '}', '[', ']', ',', ':', '"'}) cls[c] |= kBreak;
        cls[static_cast<unsigned char>('"')] |= kQuoteOrEscape;
        cls[static_cast<unsigned char>('\\')] |= kQuoteOrEscape;
        // Lead bytes of the non-ASCII white space characters (U+0085, U+00A0, U+1680, U+2000..U+200A,
        // U+2028, U+2029, U+202F, U+205F, U+3000).
        cls[0xC2] |= kUnicodeLead;
        cls[0xE1] |= kUnicodeLead;
        cls[0xE2] |= kUnicodeLead;
        cls[0xE3] |= kUnicodeLead;
    }
};
constexpr CharTable kChars;

// Entries a thread's scratch stack keeps between documents (a few megabytes at most).
constexpr size_t kKeptScratch = size_t{1} << 16;

// The stack on which a document's arrays gather their elements before they close, and the table
// that finds repeated names in large objects.
struct ReaderScratch {
    std::vector<JsonValue> values;
    std::vector<uint32_t> slots;
};

template <bool kInternal>
class Reader {
public:
    Reader(std::string_view text, ReaderScratch& scratch)
        : p_(text.data()), end_(text.data() + text.size()), values_(scratch.values), slots_(scratch.slots) {}

    // The value of the next token, as ParseByToken(NextToken()) gives it, with one dispatch.
    JsonValue ParseValue() {
        EatWhitespace();
        if (p_ == end_) return nullptr;
        switch (*p_) {
            case '"': return ParseString();
            case '{': return ParseObject();
            case '[': return ParseArray();
            case '}':
            case ']':
            case ',': ++p_; return nullptr;
            case ':': return nullptr;
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
            case '-': return ParseNumber().ToValue();
            default: return ParseByToken(WordToken());
        }
    }

private:
    using Dictionary = std::conditional_t<kInternal, JsonMap, JsonObject>;

    [[noreturn]] static void Overflow() {
        throw JsonOverflowError("Value was either too large or too small for a character.");
    }

    // Bytes of the white space character at p (p < end_), or 0.
    size_t SpaceAt(const char* p) const {
        auto c = static_cast<unsigned char>(*p);
        uint8_t cls = kChars.cls[c];
        if (cls & kSpace) return 1;
        if (!(cls & kUnicodeLead)) return 0;
        size_t left = static_cast<size_t>(end_ - p);
        auto b1 = left > 1 ? static_cast<unsigned char>(p[1]) : 0;
        auto b2 = left > 2 ? static_cast<unsigned char>(p[2]) : 0;
        switch (c) {
            case 0xC2: return (b1 == 0x85 || b1 == 0xA0) ? 2 : 0;
            case 0xE1: return (b1 == 0x9A && b2 == 0x80) ? 3 : 0;
            case 0xE2:
                if (b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) return 3;
                return (b1 == 0x81 && b2 == 0x9F) ? 3 : 0;
            case 0xE3: return (b1 == 0x80 && b2 == 0x80) ? 3 : 0;
            default: return 0;
        }
    }

    // Skips white space. Looking at the next character when the input has already ended fails.
    void EatWhitespace() {
        if (p_ == end_) Overflow();
        // Most tokens follow the previous one directly, and most of the rest one blank (": ", ", ").
        constexpr uint8_t kMaybeSpace = kSpace | kUnicodeLead;
        if (kChars.cls[static_cast<unsigned char>(*p_)] & kMaybeSpace) {
            if (*p_ == ' ' && end_ - p_ > 1 && !(kChars.cls[static_cast<unsigned char>(p_[1])] & kMaybeSpace)) ++p_;
            else SkipSpaces();
        }
    }

    // EatWhitespace() past its first character. A local cursor keeps the loop in registers, and
    // indentation is skipped sixteen (or eight) blanks at a time.
    [[gnu::noinline]] void SkipSpaces() {
        const char* p = p_;
        while (true) {
            bool stopped = false;
#if defined(__SSE2__)
            // Sixteen at a time, the four ASCII blanks of pretty-printed text (line ends included);
            // any other white space is left to SpaceAt() below.
            while (end_ - p >= 16) {
                const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i blank = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8(' ')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\n'))),
                    _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\t'))));
                const auto other = static_cast<uint32_t>(~_mm_movemask_epi8(blank)) & 0xFFFFu;
                if (other) {
                    const int at = std::countr_zero(other);
                    p += at;
                    // A printable ASCII character (a signed byte above the blank) ends the white
                    // space without SpaceAt() reading it again.
                    const auto printable = static_cast<uint32_t>(
                        _mm_movemask_epi8(_mm_cmpgt_epi8(w, _mm_set1_epi8(' '))));
                    if ((printable >> at) & 1) {
                        p_ = p;
                        return;
                    }
                    stopped = true;
                    break;
                }
                p += 16;
            }
#endif
            while (!stopped && end_ - p >= 8) {
                uint64_t w;
                std::memcpy(&w, p, 8);
                const uint64_t other = w ^ 0x2020202020202020u;
                if (other) {
                    p += std::countr_zero(other) / 8;
                    break;
                }
                p += 8;
            }
            if (p == end_) break;
            const size_t n = SpaceAt(p);
            if (!n) break;
            p += n;
            if (p == end_) break;
        }
        p_ = p;
    }

    void SkipCodePoint() {
        p_ += std::min(ll::text::LeadLength(static_cast<unsigned char>(*p_)), static_cast<size_t>(end_ - p_));
    }

    // Reads up to white space, a word-break character or the end (the caller knows p_ < end_).
    std::string_view NextWord() {
        const char* start = p_;
        while (p_ != end_) {
            uint8_t cls = kChars.cls[static_cast<unsigned char>(*p_)];
            if (cls & (kSpace | kBreak)) break;
            if ((cls & kUnicodeLead) && SpaceAt(p_)) break;
            ++p_;
        }
        return {start, static_cast<size_t>(p_ - start)};
    }

    TOKEN NextToken() {
        EatWhitespace();
        if (p_ == end_) return TOKEN::NONE;
        switch (*p_) {
            case '{': return TOKEN::CURLY_OPEN;
            case '}': ++p_; return TOKEN::CURLY_CLOSE;
            case '[': return TOKEN::SQUARED_OPEN;
            case ']': ++p_; return TOKEN::SQUARED_CLOSE;
            case ',': ++p_; return TOKEN::COMMA;
            case '"': return TOKEN::STRING;
            case ':': return TOKEN::COLON;
            case '0':
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
            case '-': return TOKEN::NUMBER;
            default: break;
        }
        return WordToken();
    }

    // The token of the bare word at p_ (consumed).
    TOKEN WordToken() {
        std::string_view word = NextWord();
        if (word == "false") return TOKEN::FALSE;
        if (word == "true") return TOKEN::TRUE;
        if (word == "null") return TOKEN::NULL_;
        return TOKEN::NONE;
    }

    JsonValue ParseByToken(TOKEN token) {
        switch (token) {
            case TOKEN::STRING: return ParseString();
            case TOKEN::NUMBER: {
                return ParseNumber().ToValue();
            }
            case TOKEN::CURLY_OPEN: return ParseObject();
            case TOKEN::SQUARED_OPEN: return ParseArray();
            case TOKEN::TRUE: return true;
            case TOKEN::FALSE: return false;
            default: return nullptr;
        }
    }

    // The first byte at or after p that is not a decimal digit (or end_).
    const char* SkipDigits(const char* p) const {
        // Eight bytes at a time: a byte outside '0'..'9' gets its high bit set by one of the two
        // sums (borrows and carries only reach later bytes, so the first mark is exact).
        while (end_ - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            const uint64_t offset = w - 0x3030303030303030u;
            const uint64_t marks = (offset | (offset + 0x7676767676767676u)) & 0x8080808080808080u;
            if (marks) return p + std::countr_zero(marks) / 8;
            p += 8;
        }
        while (p != end_ && static_cast<unsigned>(*p - '0') < 10) ++p;
        return p;
    }

    // The first quote or backslash at or after p (or end_).
    const char* FindQuoteOrEscape(const char* p) const {
        // Eight bytes at a time: a byte equal to '"' or '\\' leaves a zero byte after the xor.
        constexpr uint64_t kOnes = 0x0101010101010101u;
        constexpr uint64_t kHighs = 0x8080808080808080u;
#if defined(__SSE2__)
        while (end_ - p >= 16) {
            const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const auto hit = static_cast<uint32_t>(_mm_movemask_epi8(
                _mm_or_si128(_mm_cmpeq_epi8(w, _mm_set1_epi8('"')), _mm_cmpeq_epi8(w, _mm_set1_epi8('\\')))));
            if (hit) return p + std::countr_zero(hit);
            p += 16;
        }
#endif
        while (end_ - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            const uint64_t q = w ^ (kOnes * '"');
            const uint64_t b = w ^ (kOnes * '\\');
            // Borrows may mark bytes above the first hit, never below it.
            const uint64_t hit = (((q - kOnes) & ~q) | ((b - kOnes) & ~b)) & kHighs;
            if (hit) return p + std::countr_zero(hit) / 8;
            p += 8;
        }
        while (p != end_ && !(kChars.cls[static_cast<unsigned char>(*p)] & kQuoteOrEscape)) ++p;
        return p;
    }

    // Consumes the character at p_ as the opening quote (whatever it is), then reads to the closing
    // quote or the end of the input: a member name (std::string) or a string value (JsonString).
    template <class String = JsonString>
    String ParseString() {
        if (p_ != end_) SkipCodePoint();
        // Most strings hold no escape: one scan, and the string made straight from the input.
        const char* first = p_;
        p_ = FindQuoteOrEscape(p_);
        if (p_ != end_ && *p_ == '"') {
            const auto length = static_cast<size_t>(p_ - first);
            ++p_;
            return String(first, length);
        }
        p_ = first;
        String s;
        ParseEscapedInto(s);
        return s;
    }

    // The rest of ParseString() from p_, past its opening quote, for a string that holds an escape
    // (or has no closing quote).
    template <class String>
    void ParseEscapedInto(String& s) {
        while (p_ != end_) {
            const char* start = p_;
            p_ = FindQuoteOrEscape(p_);
            s.append(start, p_);
            if (p_ == end_) break;
            if (*p_++ == '"') break;
            if (p_ == end_) break;  // a backslash at the very end
            char c = *p_;
            switch (c) {
                case '"':
                case '\\':
                case '/':
                    s += c;
                    ++p_;
                    break;
                case 'b':
                    s += '\b';
                    ++p_;
                    break;
                case 'f':
                    s += '\f';
                    ++p_;
                    break;
                case 'n':
                    s += '\n';
                    ++p_;
                    break;
                case 'r':
                    s += '\r';
                    ++p_;
                    break;
                case 't':
                    s += '\t';
                    ++p_;
                    break;
                case 'u':
                    ++p_;
                    ReadUnicodeEscape(s);
                    break;
                default: SkipCodePoint(); break;  // any other escaped character is dropped
            }
        }
    }

    // After "\u": exactly four characters as one UTF-16 code unit. A surrogate pair written as two
    // escapes becomes one code point; a surrogate without its partner becomes U+FFFD.
    template <class String>
    void ReadUnicodeEscape(String& s) {
        const char* start = p_;
        for (int i = 0; i < 4; ++i) {
            if (p_ == end_) Overflow();
            SkipCodePoint();
        }
        int unit = p_ - start == 4 ? HexUnit(start) : -1;
        if (unit < 0) throw JsonFormatError("Could not find any recognizable digits.");
        char32_t cp = static_cast<char32_t>(unit);
        if (ll::text::IsHighSurrogate(cp)) {
            int low = -1;
            if (end_ - p_ >= 6 && p_[0] == '\\' && p_[1] == 'u') low = HexUnit(p_ + 2);
            if (low >= 0 && ll::text::IsLowSurrogate(static_cast<char32_t>(low))) {
                p_ += 6;
                cp = ll::text::FromSurrogates(cp, static_cast<char32_t>(low));
            } else {
                cp = ll::text::kReplacement;
            }
        } else if (ll::text::IsLowSurrogate(cp)) {
            cp = ll::text::kReplacement;
        }
        ll::text::AppendUtf8(s, cp);
    }

    // A number word: a 64-bit integer, an unsigned one past the signed range, or a double.
    struct Number {
        enum Kind : uint8_t { Int, UInt, Double } kind;
        union {
            int64_t i;
            uint64_t u;
            double d;
        };
        static Number OfInt(int64_t v) {
            Number n{Int, {}};
            n.i = v;
            return n;
        }
        static Number OfUInt(uint64_t v) {
            Number n{UInt, {}};
            n.u = v;
            return n;
        }
        static Number OfDouble(double v) {
            Number n{Double, {}};
            n.d = v;
            return n;
        }
        JsonValue ToValue() const { return kind == Int ? JsonValue(i) : kind == UInt ? JsonValue(u) : JsonValue(d); }
    };

    // Whether a word ends at p: the end of the input, white space or a word-break character.
    bool WordEndsAt(const char* p) const {
        if (p == end_) return true;
        uint8_t cls = kChars.cls[static_cast<unsigned char>(*p)];
        if (cls & (kSpace | kBreak)) return true;
        return (cls & kUnicodeLead) && SpaceAt(p);
    }

    // An integer word [b, e) (an optional minus and digits): a 64-bit integer where it fits, else an
    // unsigned 64-bit integer where that fits, else the nearest double.
    static Number WholeNumber(const char* b, const char* e) {
        int64_t i = 0;
        auto r = std::from_chars(b, e, i);
        if (r.ec == std::errc{}) return Number::OfInt(i);
        if (*b != '-') {
            uint64_t u = 0;
            if (std::from_chars(b, e, u).ec == std::errc{}) return Number::OfUInt(u);
        }
        return Number::OfDouble(ParseDoubleText(b, e));
    }

    // The double of a complete number text [b, e), rounded correctly; past the double range it is
    // infinite, and below the smallest subnormal zero, both with the text's sign.
    static double ParseDoubleText(const char* b, const char* e) {
        double d = 0;
        auto r = ll::compat::FromChars(b, e, d);
        if (r.ec != std::errc::result_out_of_range) return d;
        // from_chars reports both ends of the range alike: the decimal exponent of the leading digit
        // tells them apart (at or above 0 the value is huge, below it tiny).
        const char* p = b + (*b == '-');
        int64_t scale = 0;
        bool seen = false;  // a non-zero digit
        for (; p != e && *p != '.' && *p != 'e' && *p != 'E'; ++p) {
            seen |= *p != '0';
            if (seen) ++scale;
        }
        if (p != e && *p == '.')
            for (++p; p != e && *p != 'e' && *p != 'E'; ++p) {
                seen |= *p != '0';
                if (!seen) --scale;
            }
        int64_t exponent = 0;
        if (p != e) {
            ++p;
            const bool negative = *p == '-';
            if (*p == '-' || *p == '+') ++p;
            for (; p != e; ++p) exponent = std::min<int64_t>(exponent * 10 + (*p - '0'), int64_t{1} << 40);
            if (negative) exponent = -exponent;
        }
        const bool huge = scale + exponent > 0;
        const double magnitude = huge ? std::numeric_limits<double>::infinity() : 0.0;
        return *b == '-' ? -magnitude : magnitude;
    }

    // The value of the eight decimal digits in w (in memory order), combined pairwise within the word.
    static uint32_t EightDigits(uint64_t w) {
        w = ((w & 0x0F0F0F0F0F0F0F0Fu) * 2561) >> 8;
        w = ((w & 0x00FF00FF00FF00FFu) * 6553601) >> 16;
        return static_cast<uint32_t>(((w & 0x0000FFFF0000FFFFu) * 42949672960001u) >> 32);
    }

    // The double of a number whose integer digits (`count` of them from `digits`, value `mantissa`)
    // end at q, when a fraction or an exponent follows in plain form and the decimal has at most 19
    // significant digits that DecimalToDouble() converts exactly. Returns the end of the word, or
    // null (nothing consumed) for every other number.
    const char* FastDecimal(const char* digits, const char* q, uint64_t mantissa, bool negative, double& out) const {
        constexpr ptrdiff_t kMaxDigits = 19;  // any 19-digit mantissa fits in 64 bits
        const char* significant = digits;
        while (significant != q && *significant == '0') ++significant;
        ptrdiff_t count = q - significant;
        if (count > kMaxDigits) return nullptr;
        int exponent = 0;
        if (*q == '.') {
            const char* f = ++q;
            q = SkipDigits(q);
            if (q == f) return nullptr;
            const char* d = f;
            if (count == 0)
                while (d != q && *d == '0') ++d;  // zeros before the first significant digit
            count += q - d;
            if (count > kMaxDigits) return nullptr;
            uint64_t w;
            for (; q - d >= 8; d += 8) {
                std::memcpy(&w, d, 8);
                mantissa = mantissa * 100000000 + EightDigits(w);
            }
            if (const ptrdiff_t rest = q - d; rest && q - digits >= 8) {
                // The last digits as one word: the eight bytes ending at q, those before d read as zeros.
                static constexpr uint32_t kScale[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
                std::memcpy(&w, q - 8, 8);
                const uint64_t before = (uint64_t{1} << (8 * (8 - rest))) - 1;
                w = (w & ~before) | (0x3030303030303030u & before);
                mantissa = mantissa * kScale[rest] + EightDigits(w);
            } else {
                for (; d != q; ++d) mantissa = mantissa * 10 + static_cast<unsigned>(*d - '0');
            }
            exponent = -static_cast<int>(q - f);
        }
        if (q != end_ && (*q == 'e' || *q == 'E')) {
            ++q;
            const bool down = q != end_ && *q == '-';
            if (q != end_ && (*q == '-' || *q == '+')) ++q;
            const char* e = q;
            int value = 0;
            while (q != end_ && static_cast<unsigned>(*q - '0') < 10 && q - e < 4) value = value * 10 + (*q++ - '0');
            if (q == e) return nullptr;
            exponent += down ? -value : value;
        }
        if (!WordEndsAt(q)) return nullptr;
        double d = 0;
        if (mantissa != 0 && !json_detail::DecimalToDouble(mantissa, exponent, d)) return nullptr;
        out = negative ? -d : d;
        return q;
    }

    // Reads a number word. Without "." or an exponent it is an integer; with either it is a double;
    // a word that does not parse as a whole is 0 (an integer, or a double when it holds ".").
    Number ParseNumber() {
        const char* b = p_;
        // Usually the number itself is the whole word: find where its digits end and check that the
        // word ends there too (an integer) or that a fraction or an exponent follows (a double).
        const bool negative = *b == '-';
        const char* digits = b + negative;
        const char* q = digits;
        uint64_t mantissa = 0;
        while (q != end_ && static_cast<unsigned>(*q - '0') < 10)
            mantissa = mantissa * 10 + static_cast<unsigned>(*q++ - '0');
        if (q != digits) {
            if (WordEndsAt(q)) {
                p_ = q;
                // Up to 18 digits always fit; longer ones take the checked path.
                if (q - digits <= 18)
                    return Number::OfInt(negative ? -static_cast<int64_t>(mantissa) : static_cast<int64_t>(mantissa));
                return WholeNumber(b, q);
            }
            double exact;
            if (const char* end = FastDecimal(digits, q, mantissa, negative, exact)) {
                p_ = end;
                return Number::OfDouble(exact);
            }
            if (*q == '.' || *q == 'e' || *q == 'E') {
                double d = 0;
                auto r = ll::compat::FromChars(b, end_, d);
                if (r.ptr > q + 1 && WordEndsAt(r.ptr)) {
                    p_ = r.ptr;
                    return Number::OfDouble(r.ec == std::errc{} ? d : ParseDoubleText(b, r.ptr));
                }
            }
        }
        // Anything else: the whole word, which must parse entirely.
        bool dot = false;
        while (!WordEndsAt(p_)) {
            dot |= *p_ == '.';
            ++p_;
        }
        const char* e = p_;
        double d = 0;
        auto r = ll::compat::FromChars(b, e, d);
        const bool parses = q != digits && r.ptr == e && (r.ec == std::errc{} || r.ec == std::errc::result_out_of_range);
        if (dot) return Number::OfDouble(parses ? ParseDoubleText(b, e) : 0);
        return Number::OfInt(0);
    }

    struct DepthGuard {
        explicit DepthGuard(int& d) : depth(d) {
            if (++depth > kMaxDepth) throw TooDeep{};
        }
        ~DepthGuard() { --depth; }
        int& depth;
    };

    JsonValue ParseObject() {
        ++p_;  // the opening brace
        DepthGuard guard(depth_);
        if constexpr (kInternal) {
            auto table = std::make_shared<JsonMap>();
            while (true) {
                TOKEN token = NextToken();
                switch (token) {
                    case TOKEN::NONE: return nullptr;
                    case TOKEN::COMMA: continue;
                    case TOKEN::CURLY_CLOSE: return JsonValue(std::move(table));
                    default: break;
                }
                JsonValue name = ParseByToken(token);
                if (name.IsNull()) return nullptr;
                if (NextToken() != TOKEN::COLON) return nullptr;
                ++p_;
                table->Set(std::move(name), ParseValue());
            }
        } else {
            // Members are read straight into the object: nothing else appends to it meanwhile.
            auto table = std::allocate_shared<JsonObject>(json_detail::ContainerAllocator<JsonObject>());
            auto& members = table->Members();
            members.reserve(kInitialMembers);
            while (true) {
                EatWhitespace();
                if (p_ == end_) return nullptr;
                // A member name's quote is by far the most common next character.
                if (*p_ != '"') {
                    switch (NextToken()) {
                        case TOKEN::NONE: return nullptr;
                        case TOKEN::COMMA: continue;
                        case TOKEN::CURLY_CLOSE: MergeRepeatedNames(members); return JsonValue(std::move(table));
                        default: break;
                    }
                }
                // Past the first few, grow fourfold: a large object then moves its members at most once or twice.
                if (members.size() == members.capacity()) members.reserve(4 * members.size());
                std::string name = ParseString<std::string>();
                if (p_ != end_ && *p_ == ':') {
                    ++p_;
                } else {
                    if (NextToken() != TOKEN::COLON) return nullptr;
                    ++p_;
                }
                members.emplace_back(std::move(name), ParseValue());
            }
        }
    }

    // Room reserved for an object's members before the first is read.
    static constexpr size_t kInitialMembers = 8;

    // Objects up to this many members look for repeated names without a table.
    static constexpr size_t kSmallObject = 64;

    // A repeated name keeps the position of its first occurrence and the value of its last.
    void MergeRepeatedNames(JsonObject::Members_& members) {
        const size_t n = members.size();
        if (n < 2) return;
        auto* m = members.data();
        std::vector<bool> drop;
        auto markRepeat = [&](size_t first, size_t later) {
            m[first].second = std::move(m[later].second);
            if (drop.empty()) drop.assign(n, false);
            drop[later] = true;
        };
        if (n <= kSmallObject) {
            // A cheap 8-bit hash per name and a 256-bit filter: names are compared only when their
            // hashes meet, which for distinct names is rare.
            uint8_t hash[kSmallObject];
            uint64_t seen[4] = {};
            for (size_t i = 0; i < n; ++i) {
                const std::string& k = m[i].first;
                const size_t len = k.size();
                const auto h = static_cast<uint8_t>(len ? len * 131 + static_cast<unsigned char>(k[0]) * 31 +
                                                              static_cast<unsigned char>(k[len - 1]) * 7 +
                                                              static_cast<unsigned char>(k[len / 2])
                                                        : 0);
                hash[i] = h;
                uint64_t& word = seen[h >> 6];
                const uint64_t bit = uint64_t{1} << (h & 63);
                if (word & bit) {
                    for (size_t j = 0; j < i; ++j)
                        if (hash[j] == h && !(drop.size() && drop[j]) && m[j].first == k) {
                            markRepeat(j, i);
                            break;
                        }
                }
                word |= bit;
            }
        } else {
            // Open addressing over the member indices, in a table kept between objects.
            size_t cap = 16;
            while (cap < 2 * n) cap *= 2;
            slots_.assign(cap, UINT32_MAX);
            for (size_t i = 0; i < n; ++i) {
                size_t h = std::hash<std::string_view>{}(m[i].first) & (cap - 1);
                while (true) {
                    uint32_t& slot = slots_[h];
                    if (slot == UINT32_MAX) {
                        slot = static_cast<uint32_t>(i);
                        break;
                    }
                    if (m[slot].first == m[i].first) {
                        markRepeat(slot, i);
                        break;
                    }
                    h = (h + 1) & (cap - 1);
                }
            }
        }
        if (drop.empty()) return;
        size_t out = 0;
        for (size_t i = 0; i < n; ++i)
            if (!drop[i]) {
                if (out != i) m[out] = std::move(m[i]);
                ++out;
            }
        members.resize(out);
    }

    JsonValue ParseArray() {
        ++p_;  // the opening bracket
        DepthGuard guard(depth_);
        const size_t base = values_.size();
        struct Truncate {
            std::vector<JsonValue>& stack;
            size_t base;
            ~Truncate() { stack.resize(base); }
        } truncate{values_, base};
        // The tokens of NextToken(), dispatched on the character itself.
        while (true) {
            EatWhitespace();
            if (p_ == end_) return nullptr;
            switch (*p_) {
                case ']': {
                    ++p_;
                    auto array = std::allocate_shared<JsonArray>(json_detail::ContainerAllocator<JsonArray>());
                    array->assign(std::make_move_iterator(values_.begin() + static_cast<ptrdiff_t>(base)),
                                  std::make_move_iterator(values_.end()));
                    return JsonValue(std::move(array));
                }
                case ',': ++p_; continue;
                // A colon is never consumed as a value; reading on would loop forever.
                case ':': return nullptr;
                case '"': values_.emplace_back(ParseString()); break;
                case '{': values_.push_back(ParseObject()); break;
                case '[': values_.push_back(ParseArray()); break;
                case '}':
                    ++p_;
                    values_.emplace_back();
                    break;
                case '0':
                case '1':
                case '2':
                case '3':
                case '4':
                case '5':
                case '6':
                case '7':
                case '8':
                case '9':
                case '-': {
                    // Built in place: numbers are most of a large list.
                    const Number n = ParseNumber();
                    if (n.kind == Number::Double) values_.emplace_back(n.d);
                    else if (n.kind == Number::Int) values_.emplace_back(n.i);
                    else values_.emplace_back(n.u);
                    break;
                }
                default: {
                    const TOKEN token = WordToken();
                    if (token == TOKEN::NONE) return nullptr;
                    values_.push_back(ParseByToken(token));
                }
            }
        }
    }

    const char* p_;
    const char* end_;
    int depth_ = 0;
    // Scratch shared by every level of one document (see ParseArray and ParseObject).
    std::vector<JsonValue>& values_;
    std::vector<uint32_t>& slots_;
};

template <bool kInternal>
JsonValue ParseDocument(std::string_view text) {
    // One scratch per thread keeps its capacity between documents, so that a small document costs
    // no allocations beyond its own values.
    thread_local ReaderScratch threadScratch;
    thread_local bool busy = false;
    ReaderScratch localScratch;
    ReaderScratch& scratch = busy ? localScratch : threadScratch;
    const bool owner = !busy;
    busy = true;
    struct Release {
        ReaderScratch& scratch;
        bool owner;
        ~Release() {
            if (!owner) return;
            busy = false;
            // The stacks are empty again; give back what an unusually large document made them hold.
            if (scratch.values.capacity() > kKeptScratch) std::vector<JsonValue>().swap(scratch.values);
            if (scratch.slots.capacity() > kKeptScratch) std::vector<uint32_t>().swap(scratch.slots);
        }
    } release{scratch, owner};
    // A UTF-8 byte-order mark in front of the first value is not part of it.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    // The document's containers come from one arena.
    json_detail::ReadingScope arena;
    try {
        Reader<kInternal> reader(text, scratch);
        return reader.ParseValue();
    } catch (const TooDeep&) {
        return nullptr;
    }
}

}  // namespace

namespace minijson {
JsonValue Json::Parser::Parse(std::string_view text) { return ParseDocument<false>(text); }
}  // namespace minijson

namespace bridge::minijson_internal {
JsonValue Json::Parser::Parse(std::string_view text) { return ParseDocument<true>(text); }
}  // namespace bridge::minijson_internal

}  // namespace vantor
