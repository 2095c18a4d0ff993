#pragma once
// The correctly rounded double of a decimal w * 10^q (w up to 19 digits), for the reader's number path.
//
// Two exact methods, tried in turn; each either gives the correctly rounded value or declines, and
// the caller then takes the full conversion (std::from_chars):
//   - w <= 2^53 and |q| <= 22: w and 10^q are both exact doubles, so one IEEE product or quotient is
//     correctly rounded.
//   - otherwise the 64x128-bit product of w and a truncated 128-bit 10^q (Eisel-Lemire): the truncation
//     error is bounded, so when the bits that decide the rounding are clear of it, the top 54 bits give
//     the result; it declines near a halfway point, on subnormal or overflowing results, and for q
//     outside the table.
#include <bit>
#include <cstdint>

#include "engine/core/StdCompat.h"

namespace vantor::json_detail {

// Normalised 128-bit mantissas of 10^q for q in [kMinPow10, kMaxPow10], rounded down. 10^q shares
// its mantissa with 5^q (they differ by 2^q), and 5^q fits in 128 bits up to q = 55, so positive
// powers are exact and negative ones come from a bit-by-bit long division of 1 by 5^-q.
inline constexpr int kMinPow10 = -54;
inline constexpr int kMaxPow10 = 55;

struct Pow10Mantissa {
    uint64_t hi;
    uint64_t lo;
};

struct Pow10Mantissas {
    Pow10Mantissa m[kMaxPow10 - kMinPow10 + 1]{};
    constexpr Pow10Mantissas() {
        for (int q = kMinPow10; q <= kMaxPow10; ++q) {
            unsigned __int128 five = 1;
            for (int i = 0; i < (q < 0 ? -q : q); ++i) five *= 5;
            unsigned __int128 t = 0;
            if (q >= 0) {
                t = five;
                while (!(t >> 127)) t <<= 1;
            } else {
                // Quotient bits of 1 / 5^-q from the first set one on: 128 of them, truncated.
                unsigned __int128 r = 1;
                int bits = 0;
                while (bits < 128) {
                    r <<= 1;
                    const bool bit = r >= five;
                    if (bit) r -= five;
                    if (bit || bits) {
                        t = (t << 1) | static_cast<unsigned>(bit);
                        ++bits;
                    }
                }
            }
            m[q - kMinPow10] = {static_cast<uint64_t>(t >> 64), static_cast<uint64_t>(t)};
        }
    }
};
inline constexpr Pow10Mantissas kPow10Mantissas;

inline void MulFull(uint64_t a, uint64_t b, uint64_t& hi, uint64_t& lo) {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    hi = static_cast<uint64_t>(p >> 64);
    lo = static_cast<uint64_t>(p);
}

// w * 10^q for w > 0, correctly rounded, into `out`; false when neither method can decide.
inline bool DecimalToDouble(uint64_t w, int q, double& out) {
    static constexpr double kExact[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (w <= (uint64_t{1} << 53) && q >= -22 && q <= 22) {
        const auto d = static_cast<double>(w);
        out = q < 0 ? d / kExact[-q] : d * kExact[q];
        return true;
    }
    if (q < kMinPow10 || q > kMaxPow10 || w == 0) return false;
    const Pow10Mantissa& t = kPow10Mantissas.m[q - kMinPow10];
    const int clz = std::countl_zero(w);
    w <<= clz;
    // Biased exponent of the result when the product's top bit is set (floor(q log2 10) + 64 + 1023 - clz).
    uint64_t exponent = static_cast<uint64_t>(((217706 * q) >> 16) + 64 + 1023 - clz);
    uint64_t hi, lo;
    MulFull(w, t.hi, hi, lo);
    // The low half of 10^q adds less than w to the low word: look at it only when that could carry
    // into the bits that decide the rounding.
    if ((hi & 0x1FF) == 0x1FF && lo + w < w) {
        uint64_t yhi, ylo;
        MulFull(w, t.lo, yhi, ylo);
        uint64_t mergedHi = hi;
        const uint64_t mergedLo = lo + yhi;
        if (mergedLo < lo) ++mergedHi;
        if ((mergedHi & 0x1FF) == 0x1FF && mergedLo + 1 == 0 && ylo + w < w) return false;
        hi = mergedHi;
        lo = mergedLo;
    }
    const uint64_t msb = hi >> 63;
    uint64_t mantissa = hi >> (msb + 9);
    exponent -= 1 ^ msb;
    // Exactly halfway in the truncated product: the true value may lie on either side.
    if (lo == 0 && (hi & 0x1FF) == 0 && (mantissa & 3) == 1) return false;
    mantissa += mantissa & 1;
    mantissa >>= 1;
    if (mantissa >> 53) {
        mantissa >>= 1;
        ++exponent;
    }
    // Subnormal, infinite or out of range: left to the full conversion.
    if (exponent - 1 >= 0x7FF - 1) return false;
    out = ll::compat::BitCast<double>((exponent << 52) | (mantissa & ((uint64_t{1} << 52) - 1)));
    return true;
}

}  // namespace vantor::json_detail
