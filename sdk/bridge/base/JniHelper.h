#pragma once
// The only place where SDK code calls Java: a static method of a Java class named by string, with
// boxed arguments. The method is found by its name and by the argument and result types (a 64-bit
// integer is a Java long, a 32-bit one an int, bool a boolean, double a double, text a String, a
// callback proxy its Java interface). Calls never throw: a failure is logged as
// "JNI bridge call failed: <class>.<method> : <Java text>" and yields the result type's default
// (false, 0, 0.0, null text).
//
// Calls go through the process's Java bridge (ll::java::CurrentBridge()); with none installed every
// call fails as above. Stateless and lock-free here; the bridge caches classes and method ids.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/java/JavaBridge.h"

namespace vantor::bridge {

using BridgeArg = ll::java::JavaValue;
using BridgeArgs = std::span<const BridgeArg>;

// Text results: null when the Java method returned null or the call failed.
using JavaText = std::optional<std::string>;

class JniHelper {
public:
    // Why every call fails where no Java machine runs (a desktop run without the services emulator).
    static constexpr std::string_view kNoJavaMachine = "no Java virtual machine in this process";

    // Untyped: the result is discarded. Assumes an attached thread.
    static void CallStatic(std::string_view className, std::string_view methodName, BridgeArgs args);
    static void CallStatic(std::string_view className, std::string_view methodName,
                           std::initializer_list<BridgeArg> args = {}) {
        CallStatic(className, methodName, BridgeArgs(args.begin(), args.size()));
    }

    // As the untyped call; true when the Java method ran without a failure.
    static bool TryCallStatic(std::string_view className, std::string_view methodName, BridgeArgs args);
    static bool TryCallStatic(std::string_view className, std::string_view methodName,
                              std::initializer_list<BridgeArg> args) {
        return TryCallStatic(className, methodName, BridgeArgs(args.begin(), args.size()));
    }

    // Typed: T is bool, int32_t, int64_t, double, JavaText or std::string (null as empty). Attaches
    // the calling thread first.
    template <typename T>
    static T CallStatic(std::string_view className, std::string_view methodName, BridgeArgs args);
    template <typename T>
    static T CallStatic(std::string_view className, std::string_view methodName,
                        std::initializer_list<BridgeArg> args = {}) {
        return CallStatic<T>(className, methodName, BridgeArgs(args.begin(), args.size()));
    }

    // The text call of a wrapped method, whose reply carries native failures: as CallStatic<JavaText>,
    // but a call that failed on the way (no machine, no such method, a Java exception; logged as
    // above) sets `failure` to why, so it is not taken for an empty reply, which means success.
    static JavaText CallForReply(std::string_view className, std::string_view methodName, BridgeArgs args,
                                 std::optional<std::string>& failure);

private:
    static ll::java::JavaValue CallTyped(std::string_view className, std::string_view methodName,
                                         ll::java::JavaType result, BridgeArgs args,
                                         std::optional<std::string>* failure = nullptr);
};

template <typename T>
T JniHelper::CallStatic(std::string_view className, std::string_view methodName, BridgeArgs args) {
    using ll::java::JavaType;
    if constexpr (std::is_same_v<T, bool>) {
        return CallTyped(className, methodName, JavaType::Bool, args).AsBool();
    } else if constexpr (std::is_same_v<T, int32_t>) {
        return CallTyped(className, methodName, JavaType::Int, args).AsInt();
    } else if constexpr (std::is_same_v<T, int64_t>) {
        return CallTyped(className, methodName, JavaType::Long, args).AsLong();
    } else if constexpr (std::is_same_v<T, double>) {
        return CallTyped(className, methodName, JavaType::Double, args).AsDouble();
    } else if constexpr (std::is_same_v<T, JavaText>) {
        return CallTyped(className, methodName, JavaType::String, args).AsString();
    } else if constexpr (std::is_same_v<T, std::string>) {
        return CallTyped(className, methodName, JavaType::String, args).AsString().value_or(std::string());
    } else {
        static_assert(!sizeof(T*), "JniHelper::CallStatic<T>: T is bool, int32_t, int64_t, double or text");
    }
}

}  // namespace vantor::bridge
