/*
 * Builds the bridge's log lines and hands them to the engine's logger at info, warning or error
 * level. The logging methods all end in one local function, which adds the tag and expands
 * placeholders only when arguments came with the message. Exception and dummy-call lines are put
 * together beforehand and passed without arguments, so braces in them survive. No state is kept
 * between calls.
 */
#include "sdk/bridge/base/DebugUtil.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "engine/core/Log.h"

namespace vantor::bridge {

namespace {
void Write(ll::LogLevel level, std::string_view msg, std::initializer_list<std::string> args) {
    std::string line(DebugUtil::BRIDGE_TAG);
    line += ": ";
    // Without arguments the text is written verbatim: "{0}" and "{{" stay as they are, so finished
    // text such as JSON can be logged unchanged.
    if (args.size() == 0) line += msg;
    else line += DebugUtil::Format(msg, std::span<const std::string>(args.begin(), args.size()));
    ll::Debug::Write(level, line);
}

std::string TypeName(const std::exception& e) {
    const char* mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence std::free as the deleter; if it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}
}  // namespace

std::string DebugUtil::Format(std::string_view msg, std::span<const std::string> args) {
    std::string out;
    out.reserve(msg.size() + 16);
    for (size_t i = 0; i < msg.size(); ++i) {
        char c = msg[i];
        // Doubled braces are tested before placeholders: "{{{0}}}" with "x" gives "{", then "x",
        // then "}", so "{x}".
        if ((c == '{' || c == '}') && i + 1 < msg.size() && msg[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = msg.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                size_t index = 0;
                bool digits = true;
                for (size_t k = i + 1; k < close; ++k) {
                    if (msg[k] < '0' || msg[k] > '9') {
                        digits = false;
                        break;
                    }
                    index = index * 10 + static_cast<size_t>(msg[k] - '0');
                }
                // A placeholder that is not a number, or has no matching argument, falls through
                // and is copied as text; "{2}" with two arguments stays "{2}".
                if (digits && index < args.size()) {
                    out += args[index];
                    i = close;
                    continue;
                }
            }
        }
        out += c;
    }
    return out;
}

void DebugUtil::Log(std::string_view msg, std::initializer_list<std::string> args) {
    Write(ll::LogLevel::Info, msg, args);
}
void DebugUtil::LogWarning(std::string_view msg, std::initializer_list<std::string> args) {
    Write(ll::LogLevel::Warning, msg, args);
}
void DebugUtil::LogError(std::string_view msg, std::initializer_list<std::string> args) {
    Write(ll::LogLevel::Error, msg, args);
}

void DebugUtil::LogException(const std::exception& e) { Write(ll::LogLevel::Error, TypeName(e) + ": " + e.what(), {}); }

void DebugUtil::Assert(bool condition, std::string_view msg) {
    if (!condition) throw std::runtime_error("Assertion failure: " + std::string(msg));
}

void DebugUtil::DummyCall(std::string_view methodName, std::initializer_list<std::string> args) {
    std::string line = "DummyBridgeCall: " + std::string(methodName) + "(";
    bool first = true;
    for (const std::string& a : args) {
        if (!first) line += ", ";
        first = false;
        line += a;
    }
    line += ")";
    Write(ll::LogLevel::Info, line, {});
}

}  // namespace vantor::bridge
