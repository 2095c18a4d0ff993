#pragma once
// Value types that cross the bridge in a form of their own: a date and time as a tick count, and a
// URI as its text.
#include <cstdint>
#include <string>

namespace vantor {

// A date and time as 100-nanosecond ticks since midnight of 1 January of year 1, without a time zone.
struct DateTime {
    static constexpr int64_t kMinTicks = 0;
    static constexpr int64_t kMaxTicks = 3155378975999999999;  // 31 December 9999, 23:59:59.9999999
    int64_t ticks = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

// A URI kept as its text; empty text stands for no URI.
struct Uri {
    std::string text;
    bool empty() const { return text.empty(); }
    const std::string& ToString() const { return text; }
    friend bool operator==(const Uri&, const Uri&) = default;
};

}  // namespace vantor
