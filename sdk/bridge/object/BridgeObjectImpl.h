#pragma once
// The identity record every bridge wrapper owns: the native object id and the dummy flag. Identity
// questions go to the Java side ("vantor.bridgehelper.Bridge") only when they cannot be answered
// here. Destroying a record with an id releases the native object once, through a task queued to
// the main thread: destruction may happen on any thread, the release never runs there.
#include "sdk/bridge/base/IBridgeObject.h"
#include "sdk/bridge/base/ObjectId.h"

namespace vantor::bridge {

class BridgeObjectImpl final : public IBridgeObject {
public:
    static constexpr std::string_view kBridgeHelperClass = "vantor.bridgehelper.Bridge";
    static constexpr std::string_view kObjectManagerClass = "vantor.bridgehelper.ObjectManager";

    BridgeObjectImpl() = default;
    ~BridgeObjectImpl() override;
    BridgeObjectImpl(const BridgeObjectImpl&) = delete;
    BridgeObjectImpl& operator=(const BridgeObjectImpl&) = delete;

    // Stores the id; throws "Assertion failure: " when the record already has one.
    void Init(ObjectId objectId);
    void SetAsDummyObject() { mIsDummyObject = true; }
    bool IsDummyObject() const { return mIsDummyObject; }

    int64_t GetObjectId() const override { return mObjectId; }
    std::optional<std::string> GetNativeClassName() const override { return std::nullopt; }
    // With id 0 or as a dummy: the record's type name; otherwise the Java side's text.
    std::string ToString() const override;
    // Exactly another record: equal ids are equal without Java; id 0 or a dummy is otherwise unequal;
    // else the Java side decides ("isEqual").
    bool Equals(const IBridgeObject* obj) const override;
    // With id 0 or as a dummy: low 32 bits XOR high 32 bits of the id; otherwise the Java side's hash.
    int32_t GetHashCode() const override;

private:
    bool Local() const { return mObjectId == 0 || mIsDummyObject; }

    bool mIsDummyObject = false;
    int64_t mObjectId = 0;
};

}  // namespace vantor::bridge
