/*
 * Builds wrappers and exceptions by looking up the native class name in the type registry and
 * calling the factory function stored in the entry found.
 */
#include "sdk/bridge/serialization/BridgeFactory.h"

#include "sdk/bridge/base/DebugUtil.h"
#include "sdk/bridge/exceptions/BridgeException.h"
#include "sdk/bridge/object/TypeRegistry.h"

namespace vantor::bridge {

std::shared_ptr<IBridgeObject> BridgeFactory::Create(std::string_view nativeClassName,
                                                     std::string_view declaredManagedName, bool declaredIsInterface,
                                                     ObjectId objectId) {
    const BridgeTypeInfo* type = TypeRegistry::GetType(nativeClassName);
    if (!type && declaredIsInterface)
        type = TypeRegistry::GetTypeByManagedName(std::string(declaredManagedName) + "Proxy");
    // A known class whose entry has no fromId also ends here: the proxy fallback runs only when
    // the first lookup finds nothing.
    if (!type || !type->fromId) {
        DebugUtil::LogError("No managed class exists for native class: " + std::string(nativeClassName));
        return nullptr;
    }
    return type->fromId(objectId);
}

std::shared_ptr<BridgeException> BridgeFactory::CreateException(std::string_view nativeClassName,
                                                                const std::string& msg) {
    const BridgeTypeInfo* type = TypeRegistry::GetType(nativeClassName);
    // Unknown classes and entries without fromMessage drop to the plain exception, so the caller
    // still has something to throw.
    if (type && type->fromMessage) return type->fromMessage(msg);
    return std::make_shared<VantorException>(msg);
}

}  // namespace vantor::bridge
