#pragma once
// Decimal digits for the JSON writer: integers two digits at a time, and the digit blocks the
// shortest-double formatter (ShortestDouble.h) copies. Only the writer includes this.
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vantor::json_detail {

// Room the number formatters below need at their cursor (they may write past the text they return).
constexpr size_t kNumberRoom = 48;

struct DigitPairs {
    char c[200]{};
    constexpr DigitPairs() {
        for (int i = 0; i < 100; ++i) {
            c[2 * i] = static_cast<char>('0' + i / 10);
            c[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
constexpr DigitPairs kDigitPairs;

// Eight digits of v < 10^8, with leading zeros.
inline void WriteEightDigits(char* out, uint32_t v) {
    const uint32_t a = v / 10000;
    const uint32_t b = v % 10000;
    std::memcpy(out, kDigitPairs.c + 2 * (a / 100), 2);
    std::memcpy(out + 2, kDigitPairs.c + 2 * (a % 100), 2);
    std::memcpy(out + 4, kDigitPairs.c + 2 * (b / 100), 2);
    std::memcpy(out + 6, kDigitPairs.c + 2 * (b % 100), 2);
}

// Decimal digits of v (1 for 0): floor(log10 v) from its bit length, corrected by one comparison.
inline int DecimalLength(uint64_t v) {
    static constexpr uint64_t kPow10[] = {1u,
                                          10u,
                                          100u,
                                          1000u,
                                          10000u,
                                          100000u,
                                          1000000u,
                                          10000000u,
                                          100000000u,
                                          1000000000u,
                                          10000000000u,
                                          100000000000u,
                                          1000000000000u,
                                          10000000000000u,
                                          100000000000000u,
                                          1000000000000000u,
                                          10000000000000000u,
                                          100000000000000000u,
                                          1000000000000000000u,
                                          10000000000000000000u};
    const int t = ((64 - std::countl_zero(v | 1)) * 1233) >> 12;
    return t + 1 - ((v | 1) < kPow10[t]);
}

// The digits of u, two at a time from the last; 32-bit arithmetic once the rest fits.
inline char* WriteDecimal(char* p, uint64_t u) {
    char* const end = p + DecimalLength(u);
    char* o = end;
    while (u > 0xFFFFFFFFu) {
        const auto r = static_cast<uint32_t>(u % 100);
        u /= 100;
        o -= 2;
        std::memcpy(o, kDigitPairs.c + 2 * r, 2);
    }
    auto v = static_cast<uint32_t>(u);
    while (v >= 100) {
        const uint32_t r = v % 100;
        v /= 100;
        o -= 2;
        std::memcpy(o, kDigitPairs.c + 2 * r, 2);
    }
    if (v >= 10) std::memcpy(o - 2, kDigitPairs.c + 2 * v, 2);
    else o[-1] = static_cast<char>('0' + v);
    return end;
}

template <class I>
char* FormatInteger(char* p, I v) {
    if constexpr (std::is_signed_v<I>) {
        auto u = static_cast<uint64_t>(v);
        if (v < 0) {
            *p++ = '-';
            u = 0 - u;
        }
        return WriteDecimal(p, u);
    } else {
        return WriteDecimal(p, static_cast<uint64_t>(v));
    }
}

}  // namespace vantor::json_detail
