#pragma once
// Hides the Android navigation bar through the immersive-mode plug-in, and restores the immersive
// mode when the game regains focus. It reaches Java through the engine's Java bridge: the engine's
// player class (kPlayerClass) for the current activity, and the plug-in class (kPluginClass) with
// the static methods "instance", "ImmersiveModeFromCache", "EnableAppPin" and "DisableAppPin" and the
// instance method "EnableImmersiveMode", each taking the activity.
//
// On the desktop there is no activity and no plug-in (no bridge, or a bridge without those
// classes): every call does nothing. The first enabler of a run stays across scene loads; a copy
// from a reloaded scene hides the bar again and is then destroyed.
#include <mutex>

#include "engine/core/Engine.h"
#include "engine/java/JavaBridge.h"

namespace letterlanes {

class ImmersiveModeEnabler : public ll::Component {
public:
    LL_COMPONENT(ImmersiveModeEnabler)
    static constexpr const char* kPlayerClass = "ll.engine.Player";
    static constexpr const char* kActivityField = "currentActivity";
    static constexpr const char* kPluginClass = "com.orvane.androidimmersivemode.Main";

    ll::java::JavaObjectPtr unityActivity;  // the current activity
    ll::java::JavaObjectPtr javaObj;        // the plug-in's singleton
    ll::java::JavaClassPtr javaClass;       // the class last opened
    bool paused = false;

    void Awake() override;
    void OnApplicationPause(bool pausedNow) override { paused = pausedNow; }
    void OnApplicationFocus(bool focused) override;
    void HideNavigationBar();
    void PinThisApp() { CallPluginStatic("EnableAppPin"); }
    void UnPinThisApp() { CallPluginStatic("DisableAppPin"); }

    static void Describe(ll::Describer<ImmersiveModeEnabler>& d);

private:
    void CallPluginStatic(const char* method);
    std::mutex lock_;
};

}  // namespace letterlanes
