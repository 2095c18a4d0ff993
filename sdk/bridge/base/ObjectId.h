#pragma once
// The 64-bit id of a native object; 0 means none. Converts to and from a 64-bit integer and has no
// equality or hash of its own beyond the plain value's. Ids cross the bridge as Java longs and in
// JSON as integers, never through a double, so every 64-bit value survives.
#include <cstdint>
#include <functional>

namespace vantor::bridge {

struct ObjectId {
    int64_t value = 0;
    constexpr ObjectId() noexcept = default;
    constexpr ObjectId(int64_t v) noexcept : value(v) {}
    constexpr operator int64_t() const noexcept { return value; }
};

}  // namespace vantor::bridge

template <>
struct std::hash<vantor::bridge::ObjectId> {
    size_t operator()(vantor::bridge::ObjectId id) const noexcept { return std::hash<int64_t>{}(id.value); }
};
