#pragma once
// What every object that stands for a native object answers: its id, its native class name, and
// its identity (text, equality, hash) as the Java side sees it.
#include <cstdint>
#include <optional>
#include <string>

namespace vantor::bridge {

class IBridgeObject {
public:
    virtual ~IBridgeObject() = default;
    virtual int64_t GetObjectId() const = 0;
    // The native class name registered for the object's managed type; none when unregistered.
    virtual std::optional<std::string> GetNativeClassName() const = 0;
    virtual std::string ToString() const = 0;
    // `obj` may be null (never equal).
    virtual bool Equals(const IBridgeObject* obj) const = 0;
    virtual int32_t GetHashCode() const = 0;
};

}  // namespace vantor::bridge
