#pragma once
// The outcome of a wrapped bridge call (one whose native side can fail): a value, or the native
// exception that the binding method throws.
#include <memory>
#include <utility>

#include "sdk/bridge/exceptions/BridgeException.h"

namespace vantor::bridge {

template <class T>
class BridgeResult {
public:
    enum class Type { Value = 0, Exception = 1 };

    BridgeResult(T value, std::shared_ptr<BridgeException> exception)
        : kind_(exception ? Type::Exception : Type::Value), value_(std::move(value)), exception_(std::move(exception)) {}

    Type Kind() const { return kind_; }
    const T& Value() const { return value_; }
    const std::shared_ptr<BridgeException>& Exception() const { return exception_; }

    // Throws the exception (as its own type) when there is one, else returns the value.
    T GetOrThrow() const {
        if (exception_) exception_->Throw();
        return value_;
    }

private:
    Type kind_;
    T value_;
    std::shared_ptr<BridgeException> exception_;
};

// For calls without a result.
template <>
class BridgeResult<void> {
public:
    enum class Type { Value = 0, Exception = 1 };
    explicit BridgeResult(std::shared_ptr<BridgeException> exception)
        : kind_(exception ? Type::Exception : Type::Value), exception_(std::move(exception)) {}
    Type Kind() const { return kind_; }
    const std::shared_ptr<BridgeException>& Exception() const { return exception_; }
    void GetOrThrow() const {
        if (exception_) exception_->Throw();
    }

private:
    Type kind_;
    std::shared_ptr<BridgeException> exception_;
};

}  // namespace vantor::bridge
