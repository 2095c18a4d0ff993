#include "sdk/bridge/object/TypeRegistry.h"

#include <map>
#include <mutex>
#include <shared_mutex>
#include <stdexcept>
#include <unordered_map>

#include "sdk/bridge/base/DebugUtil.h"
#include "sdk/bridge/base/JniHelper.h"
#include "sdk/bridge/base/ProcessLifetime.h"
#include "sdk/bridge/json/JsonValue.h"

namespace vantor::bridge {

namespace {

constexpr std::string_view kBridgeClass = "vantor.bridgehelper.Bridge";

// Caller holds the write lock.
struct Registry;
void RegisterLocked(Registry& r, const BridgeTypeInfo& type);

struct Registry {
    Registry() {
        for (const BridgeTypeInfo& type : ExceptionTypeTable()) RegisterLocked(*this, type);
    }
    std::shared_mutex lock;
    std::map<std::string, BridgeTypeInfo, std::less<>> nativeClassToType;  // sNativeClassToType
    std::map<std::string, BridgeTypeInfo, std::less<>> managedNameToType;  // sTypeToNativeClass
    std::unordered_map<std::type_index, CallbackProxyFactory> callbackTypeToProxyType;
    // Set by the start-up; names registered later are announced as they come.
    bool started = false;
};

// Tables may be added during static initialisation, before any Java bridge exists, so adding only
// stores; the announcement to Java waits for the first lookup. Callbacks decoded on Java threads
// look types up until the process ends.
Registry& Tables() { return ProcessLifetime<Registry>(); }

void RegisterLocked(Registry& r, const BridgeTypeInfo& type) {
    r.nativeClassToType.insert_or_assign(std::string(type.nativeClass), type);
    r.managedNameToType.insert_or_assign(std::string(type.managedName), type);
}

// Tells the Java side about native class names: {"value0":[names...]}.
void AnnounceNames(const std::vector<std::string>& names) {
    JsonArray list;
    list.reserve(names.size());
    for (const auto& n : names) list.emplace_back(n);
    std::string text = JsonObject{{"value0", std::move(list)}}.ToString();
    DebugUtil::Log("Initialializing native VantorBridge");
    JniHelper::CallStatic(kBridgeClass, "registerWrapperClasses", {BridgeArg(text)});
}

// The first lookup starts the registry once: log, then announce every name registered so far.
Registry& Started() {
    static std::once_flag once;
    std::call_once(once, [] {
        Registry& r = Tables();
        try {
            DebugUtil::Log("Initialializing type Vantor.Bridge.TypeRegistry");
            std::vector<std::string> names;
            {
                std::unique_lock guard(r.lock);
                for (const auto& [name, type] : r.nativeClassToType) names.push_back(name);
                r.started = true;
            }
            AnnounceNames(names);
        } catch (const std::exception& e) {
            std::unique_lock guard(r.lock);
            r.started = true;
            DebugUtil::LogException(e);
        }
    });
    return Tables();
}

}  // namespace

const BridgeTypeInfo* TypeRegistry::GetType(std::string_view nativeClass) {
    Registry& r = Started();
    std::shared_lock guard(r.lock);
    auto it = r.nativeClassToType.find(nativeClass);
    return it == r.nativeClassToType.end() ? nullptr : &it->second;
}

const BridgeTypeInfo* TypeRegistry::GetTypeByManagedName(std::string_view managedName) {
    Registry& r = Started();
    std::shared_lock guard(r.lock);
    auto it = r.managedNameToType.find(managedName);
    return it == r.managedNameToType.end() ? nullptr : &it->second;
}

std::optional<std::string> TypeRegistry::GetNativeClassName(std::string_view managedName) {
    const BridgeTypeInfo* type = GetTypeByManagedName(managedName);
    if (!type) return std::nullopt;
    return std::string(type->nativeClass);
}

void TypeRegistry::Register(const BridgeTypeInfo& type) { AddTable(std::span<const BridgeTypeInfo>(&type, 1)); }

void TypeRegistry::AddTable(std::span<const BridgeTypeInfo> table) {
    Registry& r = Tables();
    std::vector<std::string> added;
    {
        std::unique_lock guard(r.lock);
        for (const BridgeTypeInfo& type : table) {
            if (r.started && !r.nativeClassToType.count(type.nativeClass)) added.emplace_back(type.nativeClass);
            RegisterLocked(r, type);
        }
    }
    if (!added.empty()) {
        try {
            AnnounceNames(added);
        } catch (const std::exception& e) {
            DebugUtil::LogException(e);
        }
    }
}

void TypeRegistry::RegisterCallbackProxyType(std::type_index callbackType, CallbackProxyFactory makeProxy) {
    Registry& r = Tables();
    std::unique_lock guard(r.lock);
    if (!r.callbackTypeToProxyType.emplace(callbackType, makeProxy).second)
        throw std::logic_error(std::string("A proxy type is already registered for callback type ") +
                               callbackType.name());
}

CallbackProxyFactory TypeRegistry::GetCallbackProxyType(std::type_index callbackType) {
    Registry& r = Started();
    std::shared_lock guard(r.lock);
    auto it = r.callbackTypeToProxyType.find(callbackType);
    return it == r.callbackTypeToProxyType.end() ? nullptr : it->second;
}

void TypeRegistry::Start() { Started(); }

std::vector<std::string> TypeRegistry::NativeClassNames() {
    Registry& r = Started();
    std::shared_lock guard(r.lock);
    std::vector<std::string> names;
    for (const auto& [name, type] : r.nativeClassToType) names.push_back(name);
    return names;
}

}  // namespace vantor::bridge
