#pragma once
// The reusable half of every callback trio (interface, proxy, delegates class). A binding states
// its interface, then its proxy in a few lines:
//
//   struct ITakeoverCallback : virtual ICallback {
//       virtual void onStartTakeoverRequest(std::shared_ptr<TakeoverEvent> e) = 0;  ...
//   };
//   class ITakeoverCallbackProxy final : public GeneratedCallbackProxy<ITakeoverCallbackProxy, ITakeoverCallback> {
//   public:
//       static constexpr std::string_view kInterfaceName = "ITakeoverCallback";
//       static constexpr std::string_view kProxyName = "ITakeoverCallbackProxy";
//       static constexpr std::string_view sNativeClassName = "vantor.bridge.takeover.TakeoverCallbackProxy";
//       static constexpr auto kMethods = std::make_tuple(
//           ProxyMethod("onStartTakeoverRequest", &ITakeoverCallback::onStartTakeoverRequest),
//           ProxyMethod("onLoadTakeover", &ITakeoverCallback::onLoadTakeover, Delivery::Synchronous), ...);
//   };
//   LL_REGISTER_CALLBACK_PROXY(ITakeoverCallback, ITakeoverCallbackProxy);
//
// and a delegates class whose methods forward to CallbackDelegate<...> fields.
//
// Java calls each method with (int callbackType, int callbackId, then one String or boolean per
// parameter). Dispatch runs on the calling Java thread: parameters are decoded there (text as is,
// bools as is, everything else from JSON through CallbackParam<P>), then the interface method is
// delivered through CallbackCenter::InvokeCallback, queued to the main thread unless the method is
// synchronous. Nothing is ever thrown back to Java.
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "sdk/bridge/base/DebugUtil.h"
#include "sdk/bridge/base/JniHelper.h"
#include "sdk/bridge/callback/CallbackCenter.h"
#include "sdk/bridge/serialization/JsonHelper.h"

namespace vantor::bridge {

// Whether `text` is JSON the bridge can read. The bridge's reader is lenient: malformed objects and
// arrays read as null, so a text that reads as null without saying "null" is damaged.
bool ReadsAsJson(std::string_view text);

template <typename T>
struct IsBridgePointer : std::false_type {};
template <typename T>
struct IsBridgePointer<std::shared_ptr<T>> : std::true_type {};

// Whether a decoded value is the empty one that null (or damaged text) reads as.
template <typename P>
bool IsEmptyValue(const P& value) {
    if constexpr (IsBridgePointer<P>::value) return value == nullptr;
    else if constexpr (requires { value.has_value(); }) return !value.has_value();
    else if constexpr (requires { value.empty(); }) return value.empty();
    else return false;
}

// How a parameter of declared type P is read from what Java passed: text and bools as they are,
// every other type from its JSON text, which must be readable. Only an empty result is checked
// again, so readable text is parsed once.
template <typename P>
struct CallbackParam {
    static P Decode(const ll::java::JavaValue& v) {
        std::optional<std::string> text = v.AsString();
        P value = JsonHelper::Deserialize<P>(text);
        if (text && IsEmptyValue(value) && !ReadsAsJson(*text)) throw std::invalid_argument("not readable JSON");
        return value;
    }
};

template <>
struct CallbackParam<std::string> {
    static std::string Decode(const ll::java::JavaValue& v) { return v.AsString().value_or(std::string()); }
};
template <>
struct CallbackParam<bool> {
    static bool Decode(const ll::java::JavaValue& v) {
        if (v.Type() != ll::java::JavaType::Bool) throw std::invalid_argument("expected a boolean argument");
        return v.AsBool();
    }
};

enum class Delivery { MainThread, Synchronous };

template <typename I, typename... P>
struct ProxyMethodInfo {
    std::string_view name;
    void (I::*method)(P...);
    Delivery delivery = Delivery::MainThread;
    // The parameter names, comma-separated, for the log line of a dropped call.
    std::string_view params = {};
    // A call whose bridge objects are not all present is dropped: for callbacks that have no
    // exception argument to explain a missing object (an incoming message, say).
    bool objectsRequired = false;

    constexpr ProxyMethodInfo Params(std::string_view names) const {
        ProxyMethodInfo out = *this;
        out.params = names;
        return out;
    }
    // Many calls in one: the one parameter arrives as the JSON list of each call's value, and each
    // element is delivered as its own call, in the list's order (a burst of incoming messages
    // crosses from Java once).
    bool batch = false;

    constexpr ProxyMethodInfo ObjectsRequired() const {
        ProxyMethodInfo out = *this;
        out.objectsRequired = true;
        return out;
    }
    constexpr ProxyMethodInfo Batch() const {
        static_assert(sizeof...(P) == 1, "a batch method has one parameter");
        ProxyMethodInfo out = *this;
        out.batch = true;
        return out;
    }
};

template <typename I, typename... P>
constexpr ProxyMethodInfo<I, P...> ProxyMethod(std::string_view name, void (I::*method)(P...),
                                               Delivery delivery = Delivery::MainThread) {
    return {name, method, delivery};
}

// The name of parameter `index` in a comma-separated list, or "argument N" when the list has none.
std::string ParamName(std::string_view names, size_t index);

// What a dropped call logs: the proxy method, and why.
void LogDroppedCall(std::string_view proxy, std::string_view method, const std::string& why);

// A delegate field of a delegates class: calling an empty one does nothing.
template <typename... P>
class CallbackDelegate {
public:
    CallbackDelegate() = default;
    template <typename F>
        requires std::is_invocable_v<F&, P...> CallbackDelegate(F f) : fn_(std::move(f)) {}
        void operator()(P... args) const {
            if (fn_) fn_(std::forward<P>(args)...);
        }
        explicit operator bool() const { return static_cast<bool>(fn_); }

    private:
        std::function<void(P...)> fn_;
};

template <typename Derived, typename I>
class GeneratedCallbackProxy : public CallbackProxy<I> {
public:
    GeneratedCallbackProxy() : CallbackProxy<I>(std::string(Derived::sNativeClassName)) {}

    ll::java::JavaValue Invoke(std::string_view methodName, ll::java::JavaArgs args) override {
        try {
            bool matched = false;
            std::apply([&](const auto&... info) { (TryMethod(info, methodName, args, matched) || ...); },
                       Derived::kMethods);
            if (!matched) DebugUtil::Log("Invocation error, no such method:" + std::string(methodName));
        } catch (const std::exception& e) {
            DebugUtil::LogError(std::string("Invocation error") + e.what());
        } catch (...) {
            DebugUtil::LogError("Invocation error");
        }
        return ll::java::JavaValue::NullString();
    }

    static std::shared_ptr<ICallbackProxy> Make() { return std::make_shared<Derived>(); }

private:
    template <typename... P>
    static bool TryMethod(const ProxyMethodInfo<I, P...>& info, std::string_view methodName, ll::java::JavaArgs args,
                          bool& matched) {
        if (info.name != methodName) return false;
        matched = true;
        DebugUtil::Log("Invoking " + std::string(Derived::kInterfaceName) + "." + std::string(info.name));
        if (args.size() != 2 + sizeof...(P))
            throw std::invalid_argument(" expected " + std::to_string(2 + sizeof...(P)) + " arguments, got " +
                                        std::to_string(args.size()));
        if (args[0].Type() != ll::java::JavaType::Int || args[1].Type() != ll::java::JavaType::Int)
            throw std::invalid_argument(" callback type and id must be ints");
        if constexpr (sizeof...(P) == 1) {
            if (info.batch) {
                CallProxyBatch(info, args[0].AsInt(), args[1].AsInt(), args[2]);
                return true;
            }
        }
        CallProxyMethod(info, args[0].AsInt(), args[1].AsInt(), args.subspan(2), std::index_sequence_for<P...>{});
        return true;
    }

    // A batch: the list is read once; each element is checked and delivered as a single call would
    // be. A list that cannot be read drops the whole batch, a missing required object only its call.
    template <typename P>
    static void CallProxyBatch(const ProxyMethodInfo<I, P>& info, int callbackType, int callbackId,
                               const ll::java::JavaValue& list) {
        DebugUtil::Log(std::string(Derived::kProxyName) + "." + std::string(info.name));
        using Value = std::decay_t<P>;
        std::vector<Value> values;
        try {
            values = DecodeParam<std::vector<Value>>(info, 0, list);
        } catch (const std::exception& e) {
            LogDroppedCall(Derived::kProxyName, info.name, e.what());
            return;
        }
        const auto method = info.method;
        try {
            std::vector<InvokeCallbackDelegate<I>> invokes;
            invokes.reserve(values.size());
            for (size_t k = 0; k < values.size(); ++k) {
                if (info.objectsRequired && IsMissing(values[k])) {
                    LogDroppedCall(Derived::kProxyName, info.name,
                                   ParamName(info.params, 0) + " " + std::to_string(k) + " is missing (null)");
                    continue;
                }
                invokes.emplace_back([value = std::move(values[k]), method](I& cb) { (cb.*method)(value); });
            }
            CallbackCenter::InvokeCallbacks<I>(callbackType, callbackId, std::move(invokes));
        } catch (const std::exception& e) {
            DebugUtil::LogException(e);
        }
    }

    // The proxy method: decode on this thread, then deliver. An argument that cannot be read (or a
    // required object that is missing) drops the call with one line naming the callback and why.
    template <typename... P, size_t... K>
    static void CallProxyMethod(const ProxyMethodInfo<I, P...>& info, int callbackType, int callbackId,
                                ll::java::JavaArgs params, std::index_sequence<K...>) {
        DebugUtil::Log(std::string(Derived::kProxyName) + "." + std::string(info.name));
        std::shared_ptr<std::tuple<std::decay_t<P>...>> decoded;
        try {
            decoded = std::make_shared<std::tuple<std::decay_t<P>...>>(
                DecodeParam<std::decay_t<P>>(info, K, params[K])...);
        } catch (const std::exception& e) {
            LogDroppedCall(Derived::kProxyName, info.name, e.what());
            return;
        }
        if (info.objectsRequired) {
            size_t missing = sizeof...(P);
            ((missing == sizeof...(P) && IsMissing(std::get<K>(*decoded)) ? void(missing = K) : void()), ...);
            if (missing != sizeof...(P)) {
                LogDroppedCall(Derived::kProxyName, info.name, ParamName(info.params, missing) + " is missing (null)");
                return;
            }
        }
        try {
            auto method = info.method;
            InvokeCallbackDelegate<I> invoke = [decoded, method](I& cb) { (cb.*method)(std::get<K>(*decoded)...); };
            CallbackCenter::InvokeCallback<I>(callbackType, callbackId, std::move(invoke),
                                              info.delivery == Delivery::Synchronous);
        } catch (const std::exception& e) {
            DebugUtil::LogException(e);
        }
    }

    template <typename T, typename Info>
    static T DecodeParam(const Info& info, size_t index, const ll::java::JavaValue& v) {
        try {
            return CallbackParam<T>::Decode(v);
        } catch (const std::exception& e) {
            throw std::runtime_error(ParamName(info.params, index) + " cannot be read (" + e.what() + ")");
        }
    }

    template <typename T>
    static bool IsMissing(const T& value) {
        if constexpr (IsBridgePointer<T>::value) return value == nullptr;
        else return false;
    }
};

// Registers a callback interface with its proxy type, once, when the program starts.
template <typename I, typename Proxy>
bool RegisterCallbackProxy() {
    CallbackInterfaces::Register(
        CallbackInterfaceInfo{typeid(I), std::string(Proxy::kInterfaceName),
                              [](const ICallback& cb) { return dynamic_cast<const I*>(&cb) != nullptr; }, &Proxy::Make});
    return true;
}

}  // namespace vantor::bridge

#define LL_REGISTER_CALLBACK_PROXY(Interface, Proxy) \
    inline const bool Interface##_proxy_registered = ::vantor::bridge::RegisterCallbackProxy<Interface, Proxy>()
