#pragma once
// The few C++20 library pieces that not every standard library the game builds with has: the web
// build's libc++ 13 lacks <coroutine> (it has <experimental/coroutine>, which the compiler accepts),
// std::bit_cast, and std::from_chars / std::to_chars for floating point. Code uses the names here;
// each is the standard one where the library has it, and a stand-in of ours where it does not.
// The stand-ins are always compiled (ll::compat::fallback), so tests compare them with the
// standard ones on the desktop build as well.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <type_traits>

#include <fast_float/fast_float.h>

#if __has_include(<coroutine>)
#include <coroutine>
#define LL_COMPAT_CORO_NS std
#else
#include <experimental/coroutine>
#define LL_COMPAT_CORO_NS std::experimental
#endif

namespace ll::compat {

using LL_COMPAT_CORO_NS::coroutine_handle;
using LL_COMPAT_CORO_NS::suspend_always;
using LL_COMPAT_CORO_NS::suspend_never;

template <class To, class From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, from);
}

namespace fallback {

// std::from_chars for a float or double in the general format: fast_float's reading, with the
// range reported as the standard says (a result past the type's range, or zero from digits that are
// not all zero, is result_out_of_range and leaves `value` as it was).
template <class F>
std::from_chars_result FromChars(const char* first, const char* last, F& value) {
    F parsed{};
    const auto r = fast_float::from_chars(first, last, parsed);
    if (r.ec != std::errc{}) return {r.ptr, r.ec};
    const char* p = first + (first != last && *first == '-');
    const bool spelledInfinity = p != last && (*p == 'i' || *p == 'I');
    bool nonZeroDigit = false;
    for (const char* d = p; d != r.ptr && *d != 'e' && *d != 'E'; ++d) nonZeroDigit |= *d >= '1' && *d <= '9';
    if ((std::isinf(parsed) && !spelledInfinity) || (parsed == 0 && nonZeroDigit))
        return {r.ptr, std::errc::result_out_of_range};
    value = parsed;
    return {r.ptr, std::errc{}};
}

// std::cyl_bessel_i(0, x), the modified Bessel function of the first kind of order 0 (the Kaiser
// window's): its power series, summed until a term no longer changes the sum.
inline double BesselI0(double x) {
    const double q = x * x / 4;
    double term = 1, sum = 1;
    for (int k = 1; k < 500 && term > sum * 1e-17; ++k) {
        term *= q / (static_cast<double>(k) * k);
        sum += term;
    }
    return sum;
}

// std::to_chars for a float or double: the shortest digits that read back to the value, in the
// plain or the exponent form, whichever is shorter (plain on a tie), or always the exponent form.
template <class F>
std::to_chars_result ToChars(char* first, char* last, F value, bool scientificOnly = false) {
    char text[64];
    int length = 0;
    if (std::isnan(value)) {
        length = std::snprintf(text, sizeof text, "%s", std::signbit(value) ? "-nan" : "nan");
    } else if (std::isinf(value)) {
        length = std::snprintf(text, sizeof text, "%s", value < 0 ? "-inf" : "inf");
    } else if (value == 0) {
        length = std::snprintf(
            text, sizeof text,
            std::signbit(value) ? (scientificOnly ? "-0e+00" : "-0") : (scientificOnly ? "0e+00" : "0"));
    } else {
        // The fewest significant digits that read back exactly.
        char exp[40];
        int digits = 1;
        for (; digits < 17; ++digits) {
            std::snprintf(exp, sizeof exp, "%.*e", digits - 1, static_cast<double>(value));
            F back{};
            fast_float::from_chars(exp, exp + std::strlen(exp), back);
            if (back == value) break;
        }
        std::snprintf(exp, sizeof exp, "%.*e", digits - 1, static_cast<double>(value));
        // Split "-d.ddde+XX" into sign, digits and exponent.
        const bool negative = exp[0] == '-';
        char mantissa[24];
        int n = 0;
        const char* c = exp + negative;
        for (; *c != 'e'; ++c)
            if (*c != '.') mantissa[n++] = *c;
        const int exponent = std::atoi(c + 1);
        char plain[400];
        int pl = 0;
        if (negative) plain[pl++] = '-';
        if (exponent >= n - 1) {
            // An integral value: the plain form has its exact digits, not the shortest padded with zeros.
            pl = std::snprintf(plain, sizeof plain, "%.0f", static_cast<double>(value));
        } else if (exponent >= 0) {
            std::memcpy(plain + pl, mantissa, static_cast<size_t>(exponent + 1));
            pl += exponent + 1;
            plain[pl++] = '.';
            std::memcpy(plain + pl, mantissa + exponent + 1, static_cast<size_t>(n - exponent - 1));
            pl += n - exponent - 1;
        } else {
            plain[pl++] = '0';
            plain[pl++] = '.';
            for (int z = 0; z < -exponent - 1; ++z) plain[pl++] = '0';
            std::memcpy(plain + pl, mantissa, static_cast<size_t>(n));
            pl += n;
        }
        const int el = static_cast<int>(std::strlen(exp));
        if (!scientificOnly && pl <= el) {
            std::memcpy(text, plain, static_cast<size_t>(pl));
            length = pl;
        } else {
            std::memcpy(text, exp, static_cast<size_t>(el));
            length = el;
        }
    }
    if (length > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, text, static_cast<size_t>(length));
    return {first + length, std::errc{}};
}

}  // namespace fallback

// Numbers from text and to text: the standard library's where it has them for the type.
template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    if constexpr (std::is_floating_point_v<T>) return fallback::FromChars(first, last, value);
    else return std::from_chars(first, last, value);
#else
    return std::from_chars(first, last, value);
#endif
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    if constexpr (std::is_floating_point_v<T>) return fallback::ToChars(first, last, value);
    else return std::to_chars(first, last, value);
#else
    return std::to_chars(first, last, value);
#endif
}

inline double BesselI0(double x) {
#ifdef __cpp_lib_math_special_functions
    return std::cyl_bessel_i(0.0, x);
#else
    return fallback::BesselI0(x);
#endif
}

// The exponent form (std::chars_format::scientific) of a float or double, shortest digits.
template <class F>
std::to_chars_result ToCharsScientific(char* first, char* last, F value) {
#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 170000
    return fallback::ToChars(first, last, value, true);
#else
    return std::to_chars(first, last, value, std::chars_format::scientific);
#endif
}

}  // namespace ll::compat

#undef LL_COMPAT_CORO_NS
