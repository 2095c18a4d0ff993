#pragma once
// Base of every binding class: a thin wrapper of one native object, known by its id. Identity
// questions go to the identity record (BridgeObjectImpl); the native object is released once when
// the wrapper's record goes. Several wrappers may stand for one native object; wrappers of one id
// are equal without a Java call.
//
// Writers of the bridge's JSON see a bridge object as {"id":...,"class":...} through JsonOpaque.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/bridge/base/IBridgeObject.h"
#include "sdk/bridge/base/ObjectId.h"
#include "sdk/bridge/json/JsonValue.h"
#include "sdk/bridge/object/BridgeObjectImpl.h"

namespace vantor::bridge {

class BridgeObject : public IBridgeObject, public JsonOpaque {
public:
    explicit BridgeObject(ObjectId objectId) { Init(objectId); }
    ~BridgeObject() override = default;
    BridgeObject(const BridgeObject&) = delete;
    BridgeObject& operator=(const BridgeObject&) = delete;

    // A new identity record with this id replaces the old one (which releases its own id, if any).
    void Init(ObjectId objectId);
    void SetAsDummyObject() { mImpl->SetAsDummyObject(); }

    int64_t GetObjectId() const override { return mImpl->GetObjectId(); }
    // The type registry's native class name for this wrapper's managed type; none when unregistered.
    std::optional<std::string> GetNativeClassName() const override;
    std::string ToString() const override { return mImpl->ToString(); }
    // False unless `obj` is a BridgeObject; otherwise the identity records decide.
    bool Equals(const IBridgeObject* obj) const override;
    int32_t GetHashCode() const override { return mImpl->GetHashCode(); }

    // The managed type's full dotted name ("Vantor.Takeover.TakeoverEvent").
    virtual std::string_view GetManagedTypeName() const = 0;

    std::optional<Identity> BridgeIdentity() const override;
    const BridgeObjectImpl& Impl() const { return *mImpl; }

protected:
    std::unique_ptr<BridgeObjectImpl> mImpl;
};

}  // namespace vantor::bridge
