#pragma once
// Links native class names to the managed binding types that stand for them, and callback interfaces
// to their proxy types.
//
// C++ has no module scan, so the registry is filled from static tables: the bridge core's own types
// (the exception taxonomy) on first use, and each SDK area's table through AddTable(). Entries name
// the managed type by its full dotted name ("Vantor.Takeover.TakeoverEvent") and carry the factories
// that build it. The strings of an entry must outlive the registry (string literals).
//
// Adding entries only stores them (tables may be added during static initialisation). The first
// lookup starts the registry once: it logs and tells the Java side every native class name
// registered so far ("registerWrapperClasses"); names added after that are announced with a further
// "registerWrapperClasses" call. Thread-safe.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "sdk/bridge/base/ObjectId.h"

namespace vantor {
class BridgeException;
}

namespace vantor::bridge {

class IBridgeObject;
class ICallbackProxy;

struct BridgeTypeInfo {
    std::string_view managedName;  // "Vantor.Takeover.TakeoverEvent", "Vantor.IAppProxy"
    std::string_view nativeClass;  // "vantor.android.takeover.TakeoverEvent"
    bool isInterface = false;
    // Wraps an existing native object; null for types that cannot be built that way.
    std::shared_ptr<IBridgeObject> (*fromId)(ObjectId) = nullptr;
    // Exceptions only: builds the exception from a message (identity record with id 0).
    std::shared_ptr<BridgeException> (*fromMessage)(const std::string&) = nullptr;
};

using CallbackProxyFactory = std::shared_ptr<ICallbackProxy> (*)();

class TypeRegistry {
public:
    // The type registered for a native class name, or null.
    static const BridgeTypeInfo* GetType(std::string_view nativeClass);
    // The registered type of that managed name, or null.
    static const BridgeTypeInfo* GetTypeByManagedName(std::string_view managedName);
    // The native class name registered for a managed type, or none.
    static std::optional<std::string> GetNativeClassName(std::string_view managedName);

    // Stores the entry under both names; a later entry for the same name replaces the earlier one.
    static void Register(const BridgeTypeInfo& type);
    static void AddTable(std::span<const BridgeTypeInfo> table);

    // Adds the proxy type of a callback interface; a second proxy for one interface throws
    // std::logic_error.
    static void RegisterCallbackProxyType(std::type_index callbackType, CallbackProxyFactory makeProxy);
    // The proxy factory of a callback interface, or null.
    static CallbackProxyFactory GetCallbackProxyType(std::type_index callbackType);

    // Starts the registry now (once): the log line and the announcement of the names to Java.
    static void Start();

    // Every registered native class name, in name order.
    static std::vector<std::string> NativeClassNames();
};

// The bridge core's own entries (the exception taxonomy), registered when the registry starts.
std::span<const BridgeTypeInfo> ExceptionTypeTable();

}  // namespace vantor::bridge
