/*
 * Implements an exception that carries either its own message or the id of a native exception
 * object. Message(), ToString() and Equals() choose their source by testing that id against 0,
 * while the hash is left to the identity record. Both constructors run Init() on the new record,
 * so the id is set before another method reads it.
 */
#include "sdk/bridge/exceptions/BridgeException.h"

#include "sdk/bridge/base/JniHelper.h"
#include "sdk/bridge/object/TypeRegistry.h"

namespace vantor {

BridgeException::BridgeException(std::string message)
    : mImpl(std::make_shared<bridge::BridgeObjectImpl>()), message_(std::move(message)) {
    mImpl->Init(0);
}

BridgeException::BridgeException(bridge::ObjectId objectId) : mImpl(std::make_shared<bridge::BridgeObjectImpl>()) {
    mImpl->Init(objectId);
}

std::string BridgeException::Message() const {
    if (mImpl->GetObjectId() != 0)
        return bridge::JniHelper::CallStatic<std::string>(bridge::BridgeObjectImpl::kBridgeHelperClass,
                                                          "getExceptionMessage",
                                                          {bridge::BridgeArg(mImpl->GetObjectId())});
    return message_;
}

const char* BridgeException::what() const noexcept {
    // An exception leaving a noexcept function would end the process, so when Message() throws,
    // the constructor's text stands in; it is empty for an exception built from an id.
    try {
        what_ = Message();
    } catch (...) {
        what_ = message_;
    }
    return what_.c_str();
}

std::string BridgeException::ToString() const {
    if (mImpl->GetObjectId() != 0) return mImpl->ToString();
    std::string text(GetManagedTypeName());
    text += ": ";
    text += message_;
    return text;
}

bool BridgeException::Equals(const bridge::IBridgeObject* obj) const {
    const auto* other = dynamic_cast<const BridgeException*>(obj);
    if (!other) return false;
    // Copies share the record, so comparing pointers finds a copy equal, while two exceptions
    // built from the same text differ.
    if (mImpl->GetObjectId() == 0) return mImpl == other->mImpl;
    return mImpl->Equals(other->mImpl.get());
}

int32_t BridgeException::GetHashCode() const { return mImpl->GetHashCode(); }
int64_t BridgeException::GetObjectId() const { return mImpl->GetObjectId(); }
std::optional<std::string> BridgeException::GetNativeClassName() const {
    return bridge::TypeRegistry::GetNativeClassName(GetManagedTypeName());
}
void BridgeException::SetAsDummyObject() { mImpl->SetAsDummyObject(); }

}  // namespace vantor
