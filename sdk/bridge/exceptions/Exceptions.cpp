/*
 * Forwards the custom API exception's accessors to its Java bridge class and builds the table that
 * lets exceptions be created from type names. The lists in the header are expanded a second time
 * here, into one table entry per class, each with its two names and two factories: one takes an
 * object id, the other a message.
 */
#include "sdk/bridge/exceptions/Exceptions.h"

#include <array>

#include "sdk/bridge/jni/JniHelper.h"
#include "sdk/bridge/serialization/TypeRegistry.h"

namespace vantor {

std::string CustomApiException::getType() const {
    return bridge::JniHelper::CallStatic<std::string>(_bridgeClassName, "getType___String",
                                                      {bridge::BridgeArg(GetObjectId())});
}
// The key spells the method, its result and its parameters, here void and String. The object id
// travels as the first argument but is not part of the key.
void CustomApiException::setType(const std::string& type) {
    bridge::JniHelper::CallStatic(_bridgeClassName, "setType___void_String",
                                  {bridge::BridgeArg(GetObjectId()), bridge::BridgeArg(type)});
}
std::string CustomApiException::getSubtype() const {
    return bridge::JniHelper::CallStatic<std::string>(_bridgeClassName, "getSubtype___String",
                                                      {bridge::BridgeArg(GetObjectId())});
}
void CustomApiException::setSubtype(const std::string& subtype) {
    bridge::JniHelper::CallStatic(_bridgeClassName, "setSubtype___void_String",
                                  {bridge::BridgeArg(GetObjectId()), bridge::BridgeArg(subtype)});
}

}  // namespace vantor

namespace vantor::bridge {

namespace {

// Taking E's factories as template instances gives every entry plain function pointers of the same
// type, whatever class they build.
template <class E>
std::shared_ptr<IBridgeObject> FromId(ObjectId id) {
    return std::make_shared<E>(id);
}
template <class E>
std::shared_ptr<BridgeException> FromMessage(const std::string& message) {
    return std::make_shared<E>(message);
}
// The message factory fills the slot that Binding::TypeInfo() leaves null, since ordinary binding
// classes cannot be built from a message.
template <class E>
constexpr BridgeTypeInfo Entry() {
    return BridgeTypeInfo{E::kManagedName, E::kNativeClass, false, &FromId<E>, &FromMessage<E>};
}

// One entry macro per area, because the lists hold unqualified names; each namespace must match
// the one the header declares that area's classes in.
#define VANTOR_ROOT_ENTRY(Name_, Base_) Entry<::vantor::Name_>(),
#define VANTOR_APPEVENT_ENTRY(Name_, Base_) Entry<::vantor::appevent::Name_>(),
#define VANTOR_TAKEOVER_ENTRY(Name_, Base_) Entry<::vantor::takeover::Name_>(),
#define VANTOR_MEMBERSHIP_ENTRY(Name_, Base_) Entry<::vantor::membership::Name_>(),
#define VANTOR_MESSAGING_ENTRY(Name_, Base_) Entry<::vantor::messaging::Name_>(),

// The first two classes are in none of the lists, so they are entered by hand. A class added to a
// list gets its entry without a change here.
const BridgeTypeInfo kExceptionTypes[] = {
    Entry<::vantor::VantorException>(), Entry<::vantor::CustomApiException>(),
    VANTOR_ROOT_EXCEPTIONS(VANTOR_ROOT_ENTRY) VANTOR_APPEVENT_EXCEPTIONS(VANTOR_APPEVENT_ENTRY)
        VANTOR_TAKEOVER_EXCEPTIONS(VANTOR_TAKEOVER_ENTRY) VANTOR_MEMBERSHIP_EXCEPTIONS(VANTOR_MEMBERSHIP_ENTRY)
            VANTOR_MESSAGING_EXCEPTIONS(VANTOR_MESSAGING_ENTRY)};

}  // namespace

std::span<const BridgeTypeInfo> ExceptionTypeTable() { return kExceptionTypes; }

}  // namespace vantor::bridge
