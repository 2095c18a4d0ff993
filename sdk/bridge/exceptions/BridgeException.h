#pragma once
// Base of the SDK's exceptions: a C++ exception that also stands for a native exception object.
//
// Two ways in:
//   - from a message (a wrapped call's result envelope): identity record with id 0, the message kept;
//   - from an ObjectId (an exception handed to a callback as a bridge object): no message of its own;
//     Message(), ToString(), equality and hash then come from the Java side.
//
// Exceptions are copyable so that they can be thrown by value; copies share one identity record, so
// the native object is released once, when the last copy goes.
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/bridge/base/IBridgeObject.h"
#include "sdk/bridge/base/ObjectId.h"
#include "sdk/bridge/object/BridgeObjectImpl.h"

namespace vantor {

class BridgeException : public std::exception, public bridge::IBridgeObject {
public:
    ~BridgeException() override = default;

    // With an id, the Java side's message ("getExceptionMessage"); otherwise the constructor's.
    virtual std::string Message() const;
    // Message() as C text; valid until the next call on this object.
    const char* what() const noexcept override;

    // With an id, the identity record's text; otherwise "<managed type name>: <message>".
    std::string ToString() const override;
    // False unless `obj` is a BridgeException; with id 0 only the same exception (or a copy of it);
    // otherwise the identity records decide.
    bool Equals(const bridge::IBridgeObject* obj) const override;
    int32_t GetHashCode() const override;
    int64_t GetObjectId() const override;
    std::optional<std::string> GetNativeClassName() const override;
    void SetAsDummyObject();

    // The managed type's full dotted name ("Vantor.Takeover.TakeoverException").
    virtual std::string_view GetManagedTypeName() const = 0;
    // Throws a copy of this exception as its own most derived type.
    [[noreturn]] virtual void Throw() const = 0;

protected:
    explicit BridgeException(std::string message);
    explicit BridgeException(bridge::ObjectId objectId);
    BridgeException(const BridgeException&) = default;
    BridgeException& operator=(const BridgeException&) = default;

    std::shared_ptr<bridge::BridgeObjectImpl> mImpl;

private:
    std::string message_;
    mutable std::string what_;
};

// Declares an exception class: the two constructors, its names and its typed Throw().
#define VANTOR_BRIDGE_EXCEPTION_BODY(Name_, Base_, ManagedName_, NativeClass_)    \
public:                                                                           \
    static constexpr std::string_view kManagedName = ManagedName_;                \
    static constexpr std::string_view kNativeClass = NativeClass_;                \
    explicit Name_(std::string message) : Base_(std::move(message)) {}            \
    explicit Name_(::vantor::bridge::ObjectId objectId) : Base_(objectId) {}      \
    std::string_view GetManagedTypeName() const override { return kManagedName; } \
    [[noreturn]] void Throw() const override { throw *this; }

// The base of every SDK exception, and the one used when a native exception class is unknown.
class VantorException : public BridgeException {
    VANTOR_BRIDGE_EXCEPTION_BODY(VantorException, BridgeException, "Vantor.VantorException",
                                 "vantor.android.VantorException")
};

}  // namespace vantor
