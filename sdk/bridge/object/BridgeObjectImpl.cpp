#include "sdk/bridge/object/BridgeObjectImpl.h"

#include "sdk/bridge/base/DebugUtil.h"
#include "sdk/bridge/base/JniHelper.h"
#include "sdk/bridge/dispatch/TaskDispatcher.h"

namespace vantor::bridge {

BridgeObjectImpl::~BridgeObjectImpl() {
    if (Local()) return;
    const int64_t id = mObjectId;
    try {
        DebugUtil::Log("~BridgeObject(): Releasing native object with id: " + std::to_string(id));
        TaskDispatcher::RunOnMainThread([id] {
            if (JniHelper::CallStatic<bool>(kObjectManagerClass, "releaseObject", {BridgeArg(id)}))
                DebugUtil::Log("Released java object with id " + std::to_string(id));
            else DebugUtil::LogError("Failed to release java id: " + std::to_string(id));
        });
    } catch (...) {
        // Out of memory while logging or queuing: the native object stays alive, which is the safe side.
    }
}

void BridgeObjectImpl::Init(ObjectId objectId) {
    DebugUtil::Assert(mObjectId == 0, "");
    mObjectId = objectId;
}

std::string BridgeObjectImpl::ToString() const {
    if (Local()) return "Vantor.Bridge.BridgeObjectImpl";
    return JniHelper::CallStatic<std::string>(kBridgeHelperClass, "toString", {BridgeArg(mObjectId)});
}

bool BridgeObjectImpl::Equals(const IBridgeObject* obj) const {
    auto* other = dynamic_cast<const BridgeObjectImpl*>(obj);
    if (!other) return false;
    if (mObjectId == other->mObjectId) return true;
    if (Local()) return false;
    return JniHelper::CallStatic<bool>(kBridgeHelperClass, "isEqual",
                                       {BridgeArg(mObjectId), BridgeArg(other->mObjectId)});
}

int32_t BridgeObjectImpl::GetHashCode() const {
    if (Local()) {
        auto bits = static_cast<uint64_t>(mObjectId);
        return static_cast<int32_t>(static_cast<uint32_t>(bits) ^ static_cast<uint32_t>(bits >> 32));
    }
    return JniHelper::CallStatic<int32_t>(kBridgeHelperClass, "hashCode", {BridgeArg(mObjectId)});
}

}  // namespace vantor::bridge
