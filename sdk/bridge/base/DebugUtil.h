#pragma once
// The bridge's logger: every line starts with the tag "VANTOR_UNITY_BRIDGE: ". Messages given with
// arguments are composite formats whose "{0}", "{1}", ... take the arguments' texts ("{{" and "}}"
// write single braces).
#include <exception>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantor::bridge {

class DebugUtil {
public:
    static constexpr std::string_view BRIDGE_TAG = "VANTOR_UNITY_BRIDGE";

    static void Log(std::string_view msg, std::initializer_list<std::string> args = {});
    static void LogWarning(std::string_view msg, std::initializer_list<std::string> args = {});
    static void LogError(std::string_view msg, std::initializer_list<std::string> args = {});
    // The exception's type and text, at error level.
    static void LogException(const std::exception& e);
    // Throws std::runtime_error("Assertion failure: " + msg) when `condition` is false.
    static void Assert(bool condition, std::string_view msg);
    // Logs "DummyBridgeCall: method(arg1, arg2)". Nothing in the bridge calls it.
    static void DummyCall(std::string_view methodName, std::initializer_list<std::string> args = {});
    template <typename T>
    static T DummyCall(std::string_view methodName, std::initializer_list<std::string> args = {}) {
        DummyCall(methodName, args);
        return T{};
    }

    static std::string Format(std::string_view msg, std::span<const std::string> args);
};

}  // namespace vantor::bridge
