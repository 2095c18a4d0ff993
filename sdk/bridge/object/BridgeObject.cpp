#include "sdk/bridge/object/BridgeObject.h"

#include "sdk/bridge/object/TypeRegistry.h"

namespace vantor::bridge {

void BridgeObject::Init(ObjectId objectId) {
    auto impl = std::make_unique<BridgeObjectImpl>();
    impl->Init(objectId);
    mImpl = std::move(impl);
}

std::optional<std::string> BridgeObject::GetNativeClassName() const {
    return TypeRegistry::GetNativeClassName(GetManagedTypeName());
}

bool BridgeObject::Equals(const IBridgeObject* obj) const {
    auto* other = dynamic_cast<const BridgeObject*>(obj);
    return other && mImpl->Equals(other->mImpl.get());
}

std::optional<JsonOpaque::Identity> BridgeObject::BridgeIdentity() const {
    return Identity{GetObjectId(), GetNativeClassName().value_or(std::string())};
}

}  // namespace vantor::bridge
