#pragma once
// Turns a native class name and an object id into the right C++ wrapper, and a native exception
// class name and message into the right exception. Types come from the type registry.
//
// A declared type that is an interface (it says so with `static constexpr bool kIsInterface = true`)
// falls back, for a native class the registry does not know, to the type named like the interface
// plus "Proxy" ("Vantor.IApp" gives "Vantor.IAppProxy").
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sdk/bridge/base/IBridgeObject.h"
#include "sdk/bridge/base/ObjectId.h"

namespace vantor {
class BridgeException;
}

namespace vantor::bridge {

template <typename W>
constexpr bool IsInterfaceType() {
    if constexpr (requires { W::kIsInterface; }) return W::kIsInterface;
    else return false;
}

class BridgeFactory {
public:
    // The wrapper, or null (with an error log line ending in the native class name) when no C++
    // type stands for the native class.
    static std::shared_ptr<IBridgeObject> Create(std::string_view nativeClassName, std::string_view declaredManagedName,
                                                 bool declaredIsInterface, ObjectId objectId);

    // As above, for a declared C++ type W (W::kManagedName). A registered type that is not a W
    // throws std::runtime_error, as a failed cast would.
    template <typename W>
    static std::shared_ptr<W> Create(std::string_view nativeClassName, ObjectId objectId) {
        std::shared_ptr<IBridgeObject> made = Create(nativeClassName, W::kManagedName, IsInterfaceType<W>(), objectId);
        if (!made) return nullptr;
        auto typed = std::dynamic_pointer_cast<W>(made);
        if (!typed)
            throw std::runtime_error("Unable to cast object of native class " + std::string(nativeClassName) +
                                     " to type " + std::string(W::kManagedName));
        return typed;
    }

    // The registered exception type built from the message, or a plain VantorException.
    static std::shared_ptr<BridgeException> CreateException(std::string_view nativeClassName, const std::string& msg);
};

}  // namespace vantor::bridge
