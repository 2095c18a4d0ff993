/*
 * Wraps a few Java SDK classes as typed C++ classes whose methods forward to bridge methods named
 * by string. The static entry points in Takeovers and AppEvents call a bridge class directly and
 * hand back shared wrappers, whose own methods then go through Binding. Events travel the other
 * way through two callback interfaces, each paired with a proxy that lists its methods by name.
 * The wrapper types are added to the type registry during static initialisation, and a macro
 * registers each proxy.
 */
#pragma once
// The few bindings of the game's road that the JVM tests drive, written on the binding templates
// as the SDK's own areas write theirs.
#include <map>

#include "sdk/bridge/callback/CallbackTrio.h"
#include "sdk/bridge/exceptions/Exceptions.h"
#include "sdk/bridge/jni/Binding.h"

namespace road {

using vantor::bridge::Binding;
using vantor::bridge::CallbackDelegate;
using vantor::bridge::Delivery;
using vantor::bridge::GeneratedCallbackProxy;
using vantor::bridge::ObjectId;
using vantor::bridge::ProxyMethod;

class TakeoverEvent final : public Binding<TakeoverEvent> {
public:
    static constexpr std::string_view kManagedName = "Vantor.Takeover.TakeoverEvent";
    static constexpr std::string_view kNativeClass = "vantor.android.takeover.TakeoverEvent";
    static constexpr std::string_view _bridgeClassName = "vantor.bridge.takeover.TakeoverEventBridge";
    using Binding::Binding;
    // A bridge name is the method, three underscores, then the return type and any parameter
    // types, so this one returns a String and takes nothing. The compiler cannot check the string
    // against the template argument of Call, so the two have to be changed together.
    std::string getEvent() const { return Call<std::string>("getEvent___String"); }
    vantor::JsonObject getCargo() const { return Call<vantor::JsonObject>("getCargo___JSONObject"); }
    void useRootViewOrActivity() const { Call<void>("useRootViewOrActivity___void"); }
    bool isCompleted() const { return Call<bool>("isCompleted___boolean"); }
};

class TakeoverResponse final : public Binding<TakeoverResponse> {
public:
    static constexpr std::string_view kManagedName = "Vantor.Takeover.TakeoverResponse";
    static constexpr std::string_view kNativeClass = "vantor.android.takeover.TakeoverResponse";
    static constexpr std::string_view _bridgeClassName = "vantor.bridge.takeover.TakeoverResponseBridge";
    using Binding::Binding;
    void showBuiltInView() const { Call<void>("showBuiltInView___void"); }
};

class TakeoverAvailability final : public Binding<TakeoverAvailability> {
public:
    static constexpr std::string_view kManagedName = "Vantor.Takeover.TakeoverAvailability";
    static constexpr std::string_view kNativeClass = "vantor.android.takeover.TakeoverAvailability";
    static constexpr std::string_view _bridgeClassName = "vantor.bridge.takeover.TakeoverAvailabilityBridge";
    using Binding::Binding;
    int32_t getAvailableCount() const { return Call<int32_t>("getAvailableCount___int"); }
    bool isPrecise() const { return Call<bool>("isPrecise___boolean"); }
};

struct Takeovers {
    static std::shared_ptr<TakeoverAvailability> checkAvailability(const std::string& event) {
        // There is no object to call on yet, so the bridge class is named here instead of coming
        // from a Binding. The name reads as checkAvailability, returning a TakeoverAvailability
        // and taking one String, which is the event.
        return vantor::bridge::CallBridge<std::shared_ptr<TakeoverAvailability>>(
            "vantor.bridge.takeover.TakeoversBridge", "checkAvailability___TakeoverAvailability_String", event);
    }
};

class ReportAppEventCommand final : public Binding<ReportAppEventCommand> {
public:
    static constexpr std::string_view kManagedName = "Vantor.Appevent.ReportAppEventCommand";
    static constexpr std::string_view kNativeClass = "vantor.android.appevent.ReportAppEventCommand";
    static constexpr std::string_view _bridgeClassName = "vantor.bridge.appevent.ReportAppEventCommandBridge";
    using Binding::Binding;
    std::string getEventName() const { return Call<std::string>("getEventName___String"); }
    // Returns a wrapper for the command that Java hands back, so calls can be chained. The map is
    // passed under a name that says HashMap, while getParameters reads it back under one that says
    // Map; each string has to keep its own spelling.
    std::shared_ptr<ReportAppEventCommand> setParameters(const std::map<std::string, std::string>& p) const {
        return Call<std::shared_ptr<ReportAppEventCommand>>("setParameters___ReportAppEventCommand_HashMap", p);
    }
    std::map<std::string, std::string> getParameters() const {
        return Call<std::map<std::string, std::string>>("getParameters___Map");
    }
    void validate() const { Call<vantor::bridge::Wrapped<void>>("validate___void"); }
    // The suffix is Void with a capital, unlike the lower-case void in the other names here. The
    // name is passed as written, so it must not be made uniform with them.
    void execute() const { Call<void>("execute___Void"); }
};

struct AppEvents {
    static std::shared_ptr<ReportAppEventCommand> report(const std::string& name) {
        return vantor::bridge::CallBridge<std::shared_ptr<ReportAppEventCommand>>(
            "vantor.bridge.appevent.AppEventsBridge", "report___ReportAppEventCommand_String", name);
    }
};

// The lambda exists for its side effect: initialising this constant adds the table. Being inline,
// the constant is one variable however many source files include the header, so the table is added
// once. A new Binding class needs its TypeInfo() in the list.
inline const bool kTypesRegistered = [] {
    // Static storage keeps the entries alive after the lambda returns, so the registry does not
    // depend on a local array.
    static const vantor::bridge::BridgeTypeInfo table[] = {TakeoverEvent::TypeInfo(), TakeoverResponse::TypeInfo(),
                                                           TakeoverAvailability::TypeInfo(),
                                                           ReportAppEventCommand::TypeInfo()};
    vantor::bridge::TypeRegistry::AddTable(table);
    return true;
}();

// The virtual base lets one listener implement this interface together with another callback
// interface and still hold a single ICallback part.
struct ITakeoverCallback : virtual vantor::ICallback {
    virtual void onStartTakeoverRequest(std::shared_ptr<TakeoverEvent> takeoverEvent) = 0;
    virtual void onLoadTakeover(std::shared_ptr<TakeoverEvent> takeoverEvent,
                                std::shared_ptr<TakeoverResponse> takeoverResponse) = 0;
    virtual void onDismissTakeover(std::shared_ptr<TakeoverEvent> takeoverEvent) = 0;
    virtual void onFailTakeover(std::shared_ptr<TakeoverEvent> takeoverEvent,
                                std::shared_ptr<vantor::VantorException> exception) = 0;
    virtual void onEndTakeoverRequest(std::shared_ptr<TakeoverEvent> takeoverEvent) = 0;
};
class ITakeoverCallbackProxy final : public GeneratedCallbackProxy<ITakeoverCallbackProxy, ITakeoverCallback> {
public:
    static constexpr std::string_view kInterfaceName = "ITakeoverCallback";
    static constexpr std::string_view kProxyName = "ITakeoverCallbackProxy";
    static constexpr std::string_view sNativeClassName = "vantor.bridge.takeover.TakeoverCallbackProxy";
    // Each entry ties a method name to the member function that receives it. The load alone is
    // marked Synchronous, because it hands over a response for the listener to act on during the
    // call; the others use the default delivery. A listener therefore must not assume that calls
    // arrive in the order they were raised.
    static constexpr auto kMethods = std::make_tuple(
        ProxyMethod("onStartTakeoverRequest", &ITakeoverCallback::onStartTakeoverRequest),
        ProxyMethod("onLoadTakeover", &ITakeoverCallback::onLoadTakeover, Delivery::Synchronous),
        ProxyMethod("onDismissTakeover", &ITakeoverCallback::onDismissTakeover),
        ProxyMethod("onFailTakeover", &ITakeoverCallback::onFailTakeover),
        ProxyMethod("onEndTakeoverRequest", &ITakeoverCallback::onEndTakeoverRequest));
};
LL_REGISTER_CALLBACK_PROXY(ITakeoverCallback, ITakeoverCallbackProxy);

struct IDetectEnvarsCargoChangeCallback : virtual vantor::ICallback {
    virtual void onDetectEnvarsCargoChange(vantor::JsonObject cargo) = 0;
};
class IDetectEnvarsCargoChangeCallbackProxy final
    : public GeneratedCallbackProxy<IDetectEnvarsCargoChangeCallbackProxy, IDetectEnvarsCargoChangeCallback> {
public:
    static constexpr std::string_view kInterfaceName = "IDetectEnvarsCargoChangeCallback";
    static constexpr std::string_view kProxyName = "IDetectEnvarsCargoChangeCallbackProxy";
    static constexpr std::string_view sNativeClassName = "vantor.bridge.DetectEnvarsCargoChangeCallbackProxy";
    // No delivery is given, so this method takes the same default as the takeover stages other
    // than the load. A single entry still has to be a tuple, as in the other proxy.
    static constexpr auto kMethods = std::make_tuple(
        ProxyMethod("onDetectEnvarsCargoChange", &IDetectEnvarsCargoChangeCallback::onDetectEnvarsCargoChange));
};
LL_REGISTER_CALLBACK_PROXY(IDetectEnvarsCargoChangeCallback, IDetectEnvarsCargoChangeCallbackProxy);

}  // namespace road
