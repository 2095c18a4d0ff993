#pragma once
// The reusable half of every binding class: CallBridge makes one bridge call by key, encoding the
// arguments and decoding the result by their declared C++ types. The SDK's areas are generated from
// their tables (tools/bindgen), one CallBridge per member:
//
//   std::string TakeoverEvent::getEvent() const {
//       return CallBridge<std::string>(_bridgeClassName, "getEvent___String", GetObjectId());
//   }
//
// Binding<Derived> gives hand-written bindings of the bridge core (CallbackContext) the same in
// one line per member: Call<R>(key, args...) for instance calls, CallStatic<R>(key, args...).
//
// Arguments are encoded by declared type: text, bool, 32- and 64-bit integers and double as
// themselves; enumerations as their int; dates as ticks; URIs as text; a callback interface as the
// id of an inline registration made at the call; anything else as JSON (JsonHelper::Serialize).
// Results are decoded the same way round; Wrapped<R> results read the result envelope and throw
// the native exception it carries (and a wrapped call that failed on the way throws VantorException).
// Instance calls pass the object id first.
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "sdk/bridge/base/JniHelper.h"
#include "sdk/bridge/callback/CallbackCenter.h"
#include "sdk/bridge/exceptions/BridgeException.h"
#include "sdk/bridge/object/BridgeObject.h"
#include "sdk/bridge/object/TypeRegistry.h"
#include "sdk/bridge/serialization/BridgeValues.h"
#include "sdk/bridge/serialization/JsonHelper.h"

namespace vantor::bridge {

// A result type whose native call can fail: the reply is the envelope, and a native exception in it
// is thrown as its typed exception.
template <typename R>
struct Wrapped {};

namespace binding_detail {

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
constexpr bool IsCallbackPtr() {
    if constexpr (IsSharedPtr<T>::value) return std::is_base_of_v<ICallback, typename T::element_type>;
    else return false;
}

template <typename T>
constexpr bool IsPlain() {
    return std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
           std::is_same_v<T, double>;
}

template <typename A>
BridgeArg Encode(const A& value) {
    using T = std::decay_t<A>;
    if constexpr (IsPlain<T>()) return BridgeArg(value);
    else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view> ||
                       std::is_same_v<T, const char*>)
        return BridgeArg(std::string(value));
    else if constexpr (std::is_same_v<T, JavaText>) return BridgeArg(value);
    else if constexpr (std::is_enum_v<T>) return BridgeArg(static_cast<int32_t>(value));
    else if constexpr (std::is_same_v<T, DateTime>) return BridgeArg(value.ticks);
    else if constexpr (std::is_same_v<T, Uri>) return BridgeArg(value.text);
    else if constexpr (IsCallbackPtr<T>())
        return BridgeArg(CallbackCenter::RegisterInlineCallback<typename T::element_type>(value));
    else return BridgeArg(JsonHelper::Serialize(value));
}

template <typename R>
R Decode(std::string_view cls, std::string_view key, BridgeArgs args) {
    if constexpr (std::is_void_v<R>) {
        JniHelper::CallStatic(cls, key, args);
    } else if constexpr (IsPlain<R>() || std::is_same_v<R, std::string> || std::is_same_v<R, JavaText>) {
        return JniHelper::CallStatic<R>(cls, key, args);
    } else if constexpr (std::is_enum_v<R>) {
        return static_cast<R>(JniHelper::CallStatic<int32_t>(cls, key, args));
    } else if constexpr (std::is_same_v<R, DateTime>) {
        // The same range check as a date read from JSON.
        int64_t ticks = JniHelper::CallStatic<int64_t>(cls, key, args);
        if (ticks < DateTime::kMinTicks || ticks > DateTime::kMaxTicks)
            throw std::out_of_range("Ticks must be between DateTime.MinValue.Ticks and DateTime.MaxValue.Ticks");
        return DateTime{ticks};
    } else if constexpr (std::is_same_v<R, Uri>) {
        return Uri{JniHelper::CallStatic<std::string>(cls, key, args)};
    } else if constexpr (IsCallbackPtr<R>()) {
        return CallbackCenter::GetInlineCallback<typename R::element_type>(
            JniHelper::CallStatic<int32_t>(cls, key, args));
    } else {
        return JsonHelper::Deserialize<R>(JniHelper::CallStatic<JavaText>(cls, key, args));
    }
}

template <typename R>
struct Result {
    using Type = R;
    static R Call(std::string_view cls, std::string_view key, BridgeArgs args) { return Decode<R>(cls, key, args); }
};
template <typename R>
struct Result<Wrapped<R>> {
    using Type = R;
    static R Call(std::string_view cls, std::string_view key, BridgeArgs args) {
        std::optional<std::string> failure;
        JavaText reply = JniHelper::CallForReply(cls, key, args, failure);
        // The call itself failed, so there is no reply to read: that is a failure too, never the
        // empty reply of a call that succeeded without a value.
        if (failure)
            throw VantorException("JNI bridge call failed: " + std::string(cls) + "." + std::string(key) + " : " +
                                  *failure);
        return JsonHelper::DeserializeBridgeResult<R>(reply).GetOrThrow();
    }
};

}  // namespace binding_detail

// A static call of a bridge class: the arguments as given.
template <typename R, typename... A>
typename binding_detail::Result<R>::Type CallBridge(std::string_view bridgeClass, std::string_view key,
                                                    const A&... args) {
    const BridgeArg encoded[sizeof...(A) + 1] = {binding_detail::Encode(args)..., BridgeArg()};
    return binding_detail::Result<R>::Call(bridgeClass, key, BridgeArgs(encoded, sizeof...(A)));
}

template <typename Derived>
class Binding : public BridgeObject {
public:
    using BridgeObject::BridgeObject;
    std::string_view GetManagedTypeName() const override { return Derived::kManagedName; }

    // The registry entry of this binding class.
    static BridgeTypeInfo TypeInfo() {
        return BridgeTypeInfo{Derived::kManagedName, Derived::kNativeClass, false,
                              [](ObjectId id) -> std::shared_ptr<IBridgeObject> { return std::make_shared<Derived>(id); },
                              nullptr};
    }

protected:
    // An instance call: the object id, then the arguments.
    template <typename R, typename... A>
    typename binding_detail::Result<R>::Type Call(std::string_view key, const A&... args) const {
        return CallBridge<R>(Derived::_bridgeClassName, key, GetObjectId(), args...);
    }
    template <typename R, typename... A>
    static typename binding_detail::Result<R>::Type CallStatic(std::string_view key, const A&... args) {
        return CallBridge<R>(Derived::_bridgeClassName, key, args...);
    }
    // A constructor creating a native object: the wrapper starts with id 0, then takes the new id.
    template <typename... A>
    void Construct(std::string_view key, const A&... args) {
        Init(CallStatic<int64_t>(key, args...));
    }
    template <typename... A>
    void ConstructWrapped(std::string_view key, const A&... args) {
        Init(CallStatic<Wrapped<int64_t>>(key, args...));
    }
};

}  // namespace vantor::bridge
