#pragma once
// Calendar days as the record counts them: the device's local day, numbered from 1970-01-01, so a
// word missed in the evening is due the next morning, however few hours later.
#include <cstdint>
#include <string>

namespace letterlanes::children {

inline constexpr int64_t kDayMs = 86'400'000;

// The local day of a Unix time in milliseconds.
int64_t LocalDay(int64_t timeMs);
// "2027-01-05"
std::string DayText(int64_t day);
// "2027-01"
std::string MonthText(int64_t day);

}  // namespace letterlanes::children
