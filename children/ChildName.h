#pragma once
// What a parent may type as a child's first name or nickname: 1 to 20 characters of valid UTF-8,
// no control characters; spaces at either end are dropped.
#include <string>
#include <string_view>

namespace letterlanes::children {

inline constexpr int kMaxNameLength = 20;  // characters, not bytes

struct NameCheck {
    std::string name;   // the name as stored, when accepted
    std::string error;  // why it is refused, said to the parent; empty when accepted
    bool ok() const { return error.empty(); }
};

NameCheck CheckChildName(std::string_view typed);

// Names are told apart without regard to the case of a-z: "Ann" and "ann" are one child.
bool SameName(std::string_view a, std::string_view b);

}  // namespace letterlanes::children
