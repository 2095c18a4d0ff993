#pragma once
// The shortest round-trip text of a double or float, as std::to_chars gives it, with "." before
// any exponent so that the lenient reader reads it back as a double. Only the JSON writer includes
// this; its inverse, the reader's text-to-double conversion, is DecimalToDouble.h.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "engine/core/StdCompat.h"
#include "sdk/bridge/json/detail/IntegerText.h"

namespace vantor::json_detail {

// ---- shortest digits of a double, for the common plain decimals ----
//
// The digits are those std::to_chars picks (the shortest decimal that reads back to the value, the
// closest such one on a tie), found by scaling the value's rounding interval with one 126-bit power
// of ten, rounded to odd, and testing the shorter and the nearest candidates against its ends. The
// powers needed for binary exponents -72..0 are exact, which keeps the table to 23 entries; values
// outside that range, and those whose shortest text is an integer or takes an exponent, are left to
// std::to_chars.

struct Pow10Factor {
    uint64_t hi;  // bits 63..125
    uint64_t lo;  // bits 0..62
};
// floor(10^n * 2^(125 - floor(log2 10^n))) + 1.
constexpr Pow10Factor MakePow10Factor(int n) {
    unsigned __int128 p = 1;
    for (int i = 0; i < n; ++i) p *= 10;
    const auto high = static_cast<uint64_t>(p >> 64);
    const int log2 = 127 - (high ? std::countl_zero(high) : 64 + std::countl_zero(static_cast<uint64_t>(p)));
    const unsigned __int128 g = (p << (125 - log2)) + 1;
    return {static_cast<uint64_t>(g >> 63), static_cast<uint64_t>(g) & (UINT64_MAX >> 1)};
}
constexpr int kMaxScale = 22;
struct Pow10Table {
    Pow10Factor g[kMaxScale + 1]{};
    constexpr Pow10Table() {
        for (int n = 0; n <= kMaxScale; ++n) g[n] = MakePow10Factor(n);
    }
};
constexpr Pow10Table kPow10Factors;

inline uint64_t MulHigh(uint64_t a, uint64_t b) {
    return static_cast<uint64_t>((static_cast<unsigned __int128>(a) * b) >> 64);
}
// floor(q log10 2), floor(q log10 (3/4 2^q)) and floor(e log2 10) for the small ranges used here.
inline int FloorLog10Pow2(int q) { return static_cast<int>((q * int64_t{661971961083}) >> 41); }
inline int FloorLog10ThreeQuartersPow2(int q) {
    return static_cast<int>((q * int64_t{661971961083} - 274743187321) >> 41);
}
inline int FloorLog2Pow10(int e) { return static_cast<int>((e * int64_t{913124641741}) >> 38); }

// The top bits of g * cp / 2^127, with the lowest bit set when any bit below them is (round to odd).
inline uint64_t ScaleRoundOdd(Pow10Factor g, uint64_t cp) {
    const uint64_t x1 = MulHigh(g.lo, cp);
    const uint64_t y0 = g.hi * cp;
    const uint64_t y1 = MulHigh(g.hi, cp);
    const uint64_t z = (y0 >> 1) + x1;
    return (y1 + (z >> 63)) | (((z & (UINT64_MAX >> 1)) + (UINT64_MAX >> 1)) >> 63);
}

// For a positive normal double with binary exponent -72..0: digits f and exponent e with
// f * 10^e the shortest decimal of v (f may end in zeros). False outside that range.
inline bool ShortestDecimal(double v, uint64_t& f, int& e) {
    const auto bits = ll::compat::BitCast<uint64_t>(v);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const int q = biased - 1075;
    if (biased == 0 || q < -72 || q > 0) return false;
    constexpr uint64_t kHidden = uint64_t{1} << 52;
    const uint64_t c = kHidden | (bits & (kHidden - 1));
    const uint64_t odd = c & 1;
    const uint64_t cb = c << 2;
    const uint64_t cbr = cb + 2;
    uint64_t cbl;
    int k;
    if (c != kHidden) {
        cbl = cb - 2;
        k = FloorLog10Pow2(q);
    } else {  // a power of two: the interval below is half as wide
        cbl = cb - 1;
        k = FloorLog10ThreeQuartersPow2(q);
    }
    const int h = q + FloorLog2Pow10(-k) + 2;
    const Pow10Factor g = kPow10Factors.g[-k];
    const uint64_t vb = ScaleRoundOdd(g, cb << h);
    const uint64_t vbl = ScaleRoundOdd(g, cbl << h);
    const uint64_t vbr = ScaleRoundOdd(g, cbr << h);
    const uint64_t s = vb >> 2;
    e = k;
    if (s >= 100) {
        // One digit fewer: at most one of the two neighbours fits in the interval.
        const uint64_t sp10 = 10 * MulHigh(s, uint64_t{115292150460684698} << 4);
        const uint64_t tp10 = sp10 + 10;
        const bool upin = vbl + odd <= sp10 << 2;
        const bool wpin = (tp10 << 2) + odd <= vbr;
        if (upin != wpin) {
            f = upin ? sp10 : tp10;
            return true;
        }
    }
    const uint64_t t = s + 1;
    const bool uin = vbl + odd <= s << 2;
    const bool win = (t << 2) + odd <= vbr;
    if (uin != win) {
        f = uin ? s : t;
        return true;
    }
    // Both fit: the nearer, the even one on a tie.
    const auto cmp = static_cast<int64_t>(vb - ((s + t) << 1));
    f = cmp < 0 || (cmp == 0 && (s & 1) == 0) ? s : t;
    return true;
}

constexpr uint64_t kPowersOf10[] = {1,
                                    10,
                                    100,
                                    1000,
                                    10000,
                                    100000,
                                    1000000,
                                    10000000,
                                    100000000,
                                    1000000000,
                                    10000000000,
                                    100000000000,
                                    1000000000000,
                                    10000000000000,
                                    100000000000000,
                                    1000000000000000,
                                    10000000000000000,
                                    100000000000000000};

// The text std::to_chars gives `v` when that is a plain decimal with a fraction ("-65.61", "0.001");
// nullptr, with nothing written, for every other value.
inline char* FormatPlainDecimal(char* p, double v) {
    uint64_t f;
    int e;
    if (!ShortestDecimal(std::fabs(v), f, e)) return nullptr;
    // f < 10^17: seventeen digits with leading zeros, then the leading zeros and trailing zeros cut.
    char digits[40];
    const uint64_t high = f / 100000000;
    digits[0] = static_cast<char>('0' + high / 100000000);
    WriteEightDigits(digits + 1, static_cast<uint32_t>(high % 100000000));
    WriteEightDigits(digits + 9, static_cast<uint32_t>(f % 100000000));
    const int log10 = ((64 - std::countl_zero(f | 1)) * 1233) >> 12;
    const int lead = 16 - log10 + (f < kPowersOf10[log10]);
    int last = 17;
    while (digits[last - 1] == '0') {
        --last;
        ++e;
    }
    if (e >= 0) return nullptr;
    const char* d = digits + lead;
    const int n = last - lead;
    const int point = n + e;  // digits before the decimal point
    // std::to_chars takes the fixed form unless the exponent form is shorter.
    const int fixedLength = point > 0 ? n + 1 : 2 - point + n;
    const int exponentLength = n + (n > 1) + 4;  // "d.ddde-05": the exponent has two digits here
    if (fixedLength > exponentLength) return nullptr;
    if (std::signbit(v)) *p++ = '-';
    // Whole blocks are copied; the room at p covers what lies past the text.
    if (point > 0) {
        std::memcpy(p, d, 17);
        p[point] = '.';
        std::memcpy(p + point + 1, d + point, 17);
        return p + n + 1;
    }
    p[0] = '0';
    p[1] = '.';
    std::memset(p + 2, '0', 4);
    std::memcpy(p + 2 - point, d, 17);
    return p + fixedLength;
}

// Shortest round-trip text of a floating-point value, with "." before any exponent; null when the
// value is not finite. The text reads back as a double of the same value, or (for integral values
// below 2^63 in magnitude) as the integer of that value.
template <class F>
char* FormatFloating(char* p, F v) {
    if (!std::isfinite(v)) {
        std::memcpy(p, "null", 4);
        return p + 4;
    }
    if constexpr (std::is_same_v<F, double>) {
        if (char* end = FormatPlainDecimal(p, v)) return end;
    }
    // The shortest text of an integral value is its exact digits, which read back as an integer. Below
    // 2^63 that integer has the value; from 2^63 on it would not fit, so those take the exponent form.
    constexpr F kIntegerLimit = F(9223372036854775808.0);
    char* end = std::fabs(v) >= kIntegerLimit ? ll::compat::ToCharsScientific(p, p + kNumberRoom, v).ptr
                                              : ll::compat::ToChars(p, p + kNumberRoom, v).ptr;
    // An exponent is always the last four or five characters ("e+20", "e-308").
    const size_t len = static_cast<size_t>(end - p);
    char* e = len > 4 && end[-4] == 'e' ? end - 4 : len > 5 && end[-5] == 'e' ? end - 5 : nullptr;
    if (e && !std::memchr(p, '.', static_cast<size_t>(e - p))) {
        std::memmove(e + 2, e, static_cast<size_t>(end - e));
        e[0] = '.';
        e[1] = '0';
        end += 2;
    }
    return end;
}

}  // namespace vantor::json_detail
