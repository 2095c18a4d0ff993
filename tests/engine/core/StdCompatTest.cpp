// The stand-ins of engine/core/StdCompat.h against the standard library's own, where the desktop
// library has them (the web build runs this file too, where the stand-ins are what the game uses).
#include "engine/core/StdCompat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>

namespace {

template <class F>
std::string Text(F v, bool scientific = false) {
    // The longest shortest-form double has 24 characters, such as -1.7976931348623157e+308, so 64
    // leaves ample room.
    char buf[64];
    auto r = ll::compat::fallback::ToChars(buf, buf + sizeof buf, v, scientific);
    EXPECT_EQ(r.ec, std::errc{});
    // ToChars reports its end by pointer, so the string is built from the range and does not count
    // on a terminating NUL.
    return std::string(buf, r.ptr);
}

// Compares the bytes because == would take -0.0 and 0.0 as equal and hide a lost sign.
template <class F>
bool SameBits(F a, F b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(StdCompat, ReadsNumbersAsTheStandardSays) {
    // {text, parses, out of range, characters read}
    struct Case {
        const char* text;
        std::errc ec;
        // Not looked at when ec is invalid_argument.
        size_t read;
    };
    // Some cases stop early and still succeed: "1e" reads 1 because an exponent without digits is
    // left unread, and "0x10" reads the 0 and stops at the x. A leading minus is accepted, a
    // leading plus is not.
    const Case cases[] = {
        {"0", {}, 1},
        {"-0", {}, 2},
        {"1.5", {}, 3},
        {"1.5x", {}, 3},
        {"-12.25e3", {}, 8},
        {"1e", {}, 1},
        {".5", {}, 2},
        {"4.9406564584124654e-324", {}, 23},  // the smallest subnormal
        {"2.2250738585072014e-308", {}, 23},
        {"1.7976931348623157e308", {}, 22},
        {"1e309", std::errc::result_out_of_range, 5},
        {"-1e309", std::errc::result_out_of_range, 6},
        {"1e-400", std::errc::result_out_of_range, 6},
        {"0e-400", {}, 6},  // zero is no underflow
        {"0.000", {}, 5},
        {"inf", {}, 3},
        {"-infinity", {}, 9},
        {"nan", {}, 3},
        {"+1", std::errc::invalid_argument, 0},
        {"x", std::errc::invalid_argument, 0},
        {"", std::errc::invalid_argument, 0},
        {"0x10", {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const char* end = c.text + std::strlen(c.text);
        // No case parses to 42, so a value still at 42 afterwards shows that nothing was stored.
        double ours = 42, theirs = 42;
        const auto a = ll::compat::fallback::FromChars(c.text, end, ours);
        EXPECT_EQ(a.ec, c.ec);
        // An out-of-range number is still consumed whole: "1e309" reports 5 characters along with
        // its error.
        if (c.ec != std::errc::invalid_argument) {
            EXPECT_EQ(static_cast<size_t>(a.ptr - c.text), c.read);
        }
        if (c.ec != std::errc{}) {
            EXPECT_EQ(ours, 42) << "a refused number leaves the value alone";
        }
#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 170000
        const auto b = std::from_chars(c.text, end, theirs);
        EXPECT_EQ(a.ec, b.ec);
        if (b.ec != std::errc::invalid_argument) {
            EXPECT_EQ(a.ptr, b.ptr);
        }
        // The sign and payload of a NaN may differ between libraries, so for "nan" only the error
        // code and the end pointer are compared.
        if (!std::isnan(theirs)) {
            EXPECT_TRUE(SameBits(ours, theirs)) << ours << " vs " << theirs;
        }
#endif
    }
    // 3.4e39 fits a double but lies above the largest float, about 3.4e38, so the range check must
    // follow the target type.
    float f = 0;
    const char* big = "3.4e39";
    EXPECT_EQ(ll::compat::fallback::FromChars(big, big + 6, f).ec, std::errc::result_out_of_range);
}

TEST(StdCompat, WritesTheShortestTextInThePlainOrExponentForm) {
    // The forms std::to_chars picks, written out so the web build checks them too.
    EXPECT_EQ(Text(0.0), "0");
    EXPECT_EQ(Text(-0.0), "-0");
    EXPECT_EQ(Text(0.1), "0.1");
    EXPECT_EQ(Text(-65.61), "-65.61");
    // The shorter form wins: 5 characters against the 21 of the plain digits.
    EXPECT_EQ(Text(1e20), "1e+20");
    EXPECT_EQ(Text(123456.0), "123456");
    EXPECT_EQ(Text(1e-7), "1e-07");
    // On a tie the plain form wins: 0.001 and 1e-03 both take 5 characters.
    EXPECT_EQ(Text(0.001), "0.001");
    EXPECT_EQ(Text(5e-324), "5e-324");
    EXPECT_EQ(Text(1.7976931348623157e308), "1.7976931348623157e+308");
    EXPECT_EQ(Text(0.30000000000000004), "0.30000000000000004");
    // The flag forces the exponent form, where 100 would otherwise be shorter. The exponent has at
    // least two digits.
    EXPECT_EQ(Text(100.0, true), "1e+02");
    // The digits must be the shortest for a float. Widened to double first, the same value would
    // need 0.10000000149011612.
    EXPECT_EQ(Text(0.1f), "0.1");
    EXPECT_EQ(Text(16777216.0f), "16777216");
    EXPECT_EQ(Text(std::numeric_limits<double>::infinity()), "inf");
    // 0.125 needs 5 characters, so a buffer of 3 must give an error and not cut text.
    char small[3];
    EXPECT_EQ(ll::compat::fallback::ToChars(small, small + 3, 0.125).ec, std::errc::value_too_large);
}

#if !defined(_LIBCPP_VERSION) || _LIBCPP_VERSION >= 170000
// Bits must be the unsigned type as wide as F. The generator comes by reference, so a second call
// goes on with fresh numbers instead of repeating the first call's.
template <class F, class Bits>
void CompareWithStandard(std::mt19937_64& random, int count) {
    for (int i = 0; i < count; ++i) {
        const Bits bits = static_cast<Bits>(random());
        const F v = ll::compat::BitCast<F>(bits);
        // Infinities and NaNs are skipped, so slightly fewer than count values get compared.
        if (!std::isfinite(v)) continue;
        char want[64];
        const std::string plain(want, std::to_chars(want, want + sizeof want, v).ptr);
        // A failed ASSERT leaves only this helper; the calling test goes on with its next type.
        ASSERT_EQ(Text(v), plain) << "bits " << bits;
        const std::string sci(want, std::to_chars(want, want + sizeof want, v, std::chars_format::scientific).ptr);
        ASSERT_EQ(Text(v, true), sci) << "bits " << bits;
        // Values of every size, not only those random bits favour (huge and tiny exponents).
        const F scaled = static_cast<F>(std::ldexp(static_cast<double>(random() % 100000) + 0.5, int(i % 80) - 40));
        // scaled runs from 0.5 * 2^-40 to at most 99999.5 * 2^39. Its factor needs no more than 18
        // significant bits, so the cast to float loses nothing.
        const std::string s(want, std::to_chars(want, want + sizeof want, scaled).ptr);
        ASSERT_EQ(Text(scaled), s);
    }
}

TEST(StdCompat, WritesWhatTheStandardLibraryWrites) {
    // A fixed seed gives the same sequence on each run, so a mismatch can be reproduced.
    std::mt19937_64 random(7);
    CompareWithStandard<double, uint64_t>(random, 20000);
    CompareWithStandard<float, uint32_t>(random, 20000);
}
#endif

TEST(StdCompat, TextReadsBackToTheSameValue) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 20000; ++i) {
        const double v = ll::compat::BitCast<double>(random());
        if (!std::isfinite(v)) continue;
        const std::string text = Text(v);
        double back = 0;
        // The text was written by fallback::ToChars but is read through ll::compat::FromChars,
        // without the fallback namespace.
        ASSERT_EQ(ll::compat::FromChars(text.data(), text.data() + text.size(), back).ec, std::errc{}) << text;
        ASSERT_TRUE(SameBits(back, v)) << text;
    }
}

TEST(StdCompat, BesselI0MatchesTheSpecialFunction) {
    // Reference values of I0 (Abramowitz and Stegun, table 9.8, and the series at high precision).
    EXPECT_DOUBLE_EQ(ll::compat::fallback::BesselI0(0), 1.0);
    EXPECT_NEAR(ll::compat::fallback::BesselI0(1), 1.2660658777520082, 1e-15);
    // From here the ratio to the reference is checked, since I0 grows quickly: at 10 an error of
    // 1e-14 in the ratio is about 3e-11 in the value.
    EXPECT_NEAR(ll::compat::fallback::BesselI0(5) / 27.239871823604442, 1, 1e-14);
    EXPECT_NEAR(ll::compat::fallback::BesselI0(10) / 2815.7166284662544, 1, 1e-14);
#ifdef __cpp_lib_math_special_functions
    for (double x = 0; x < 30; x += 0.37)
        EXPECT_NEAR(ll::compat::fallback::BesselI0(x) / std::cyl_bessel_i(0.0, x), 1, 1e-14) << x;
#endif
}

}  // namespace
