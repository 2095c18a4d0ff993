/*
 * Helpers for decoding callback arguments: they tell a real null from damaged JSON, name the
 * parameter at fault, and log the dropped call on one line.
 */
#include "sdk/bridge/callback/CallbackTrio.h"

#include "sdk/bridge/json/Json.h"

namespace vantor::bridge {

namespace {

// The result is a view into the argument's text, so it must not outlive it.
std::string_view Trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const size_t first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

bool ReadsAsJson(std::string_view text) {
    const std::string_view t = Trimmed(text);
    // Empty text is no value (the declared type's empty one), as the serializer reads it.
    if (t.empty() || t == "null") return true;
    try {
        return !minijson::Json::Deserialize(t).IsNull();
    } catch (const std::exception&) {
        return false;
    }
}

std::string ParamName(std::string_view names, size_t index) {
    size_t start = 0;
    // Each step moves start past one comma. For "request, error" and index 1, start goes from 0 to
    // 8, no further comma is found, and the trimmed rest is "error". Index 2 runs out of commas
    // and gives "argument 3".
    for (size_t i = 0; i < index && start != std::string_view::npos; ++i) {
        start = names.find(',', start);
        if (start != std::string_view::npos) ++start;
    }
    if (names.empty() || start == std::string_view::npos) return "argument " + std::to_string(index + 1);
    return std::string(Trimmed(names.substr(start, names.find(',', start) - start)));
}

void LogDroppedCall(std::string_view proxy, std::string_view method, const std::string& why) {
    // One line, of bounded length: the reason may quote what Java sent.
    constexpr size_t kMaxWhy = 240;
    std::string line = std::string(proxy) + "." + std::string(method) + ": call dropped, ";
    for (char c : why.substr(0, kMaxWhy)) line += (c == '\n' || c == '\r') ? ' ' : c;
    if (why.size() > kMaxWhy) line += "...";
    DebugUtil::LogError(line);
}

}  // namespace vantor::bridge
