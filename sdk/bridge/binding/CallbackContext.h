#pragma once
// The native string-to-string context that a caller attaches to a command and gets back with the
// command's callback. A binding class like the others; its Java side is
// "vantor.bridge.CallbackContextBridge".
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdk/bridge/binding/Binding.h"

namespace vantor {

class CallbackContext final : public bridge::Binding<CallbackContext> {
public:
    static constexpr std::string_view kManagedName = "Vantor.CallbackContext";
    static constexpr std::string_view kNativeClass = "vantor.android.CallbackContext";
    static constexpr std::string_view _bridgeClassName = "vantor.bridge.CallbackContextBridge";

    // Wraps an existing native context.
    explicit CallbackContext(bridge::ObjectId objectId) : Binding(objectId) {}
    // A new, empty native context.
    CallbackContext() : Binding(bridge::ObjectId(0)) { Construct("CallbackContext___void"); }
    // A new native context holding the members of `jsonObject`.
    explicit CallbackContext(const JsonObject& jsonObject) : Binding(bridge::ObjectId(0)) {
        Construct("CallbackContext____JSONObject", jsonObject);
    }

    // Wrapped: a native failure is thrown as its typed exception.
    static void bindToCargo(const JsonObject& cargo, const CallbackContext& callbackContext) {
        bridge::CallBridge<bridge::Wrapped<void>>(_bridgeClassName, "bindToCargo___void_JSONObject_CallbackContext",
                                                  cargo, callbackContext);
    }

    // The entries, read from the list of {"key","value"} pairs the Java side answers.
    std::map<std::string, std::string> entrySet() const {
        return Call<std::map<std::string, std::string>>("entrySet___Set");
    }
    std::vector<std::string> values() const { return Call<std::vector<std::string>>("values___Collection"); }
    std::set<std::string> keySet() const { return Call<std::set<std::string>>("keySet___Set"); }
    void clear() const { Call<void>("clear___void"); }
    bridge::JavaText remove(const std::string& key) const {
        return Call<bridge::JavaText>("remove___String_String", key);
    }
    // Returns the previous value.
    bridge::JavaText put(const std::string& key, const std::string& value) const {
        return Call<bridge::JavaText>("put___String_String_String", key, value);
    }
    bool containsValue(const std::string& value) const { return Call<bool>("containsValue___boolean_String", value); }
    bool containsKey(const std::string& key) const { return Call<bool>("containsKey___boolean_String", key); }
    bridge::JavaText get(const std::string& key) const { return Call<bridge::JavaText>("get___String_String", key); }
    int32_t size() const { return Call<int32_t>("size___int"); }
    bool isEmpty() const { return Call<bool>("isEmpty___boolean"); }
    JsonObject toJson() const { return Call<JsonObject>("toJson___JSONObject"); }
};

// The wrapper used when a native callback object itself crosses the bridge as a value.
class ICallbackProxy final : public bridge::Binding<ICallbackProxy>, public ICallback {
public:
    static constexpr std::string_view kManagedName = "Vantor.ICallbackProxy";
    static constexpr std::string_view kNativeClass = "vantor.android.Callback";
    static constexpr std::string_view _bridgeClassName = "vantor.bridge.CallbackBridge";
    explicit ICallbackProxy(bridge::ObjectId objectId) : Binding(objectId) {}
};

// Registered wherever this header is used (an inline variable, so a static library cannot drop it).
inline const bool kCallbackContextTypesRegistered = [] {
    static const bridge::BridgeTypeInfo table[] = {CallbackContext::TypeInfo(), ICallbackProxy::TypeInfo()};
    bridge::TypeRegistry::AddTable(table);
    return true;
}();

}  // namespace vantor
