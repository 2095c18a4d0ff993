/*
 * Finds the current activity and the plug-in object through the Java bridge, then posts the
 * plug-in calls to the UI thread. Awake does the lookup and keeps both handles in the component.
 * Later calls, on regained focus or for app pinning, reuse the activity and go through
 * CallPluginStatic. A per-engine flag decides which enabler survives scene loads.
 */
#include "touchkit/ImmersiveModeEnabler.h"

namespace letterlanes {

namespace {
using ll::java::JavaType;
using ll::java::JavaValue;

// One enabler per running game.
struct Created {
    explicit Created(ll::Engine&) {}
    bool created = false;
};
}  // namespace

void ImmersiveModeEnabler::Awake() {
    // Comes before the duplicate check so that a copy about to be destroyed still renews the
    // hiding.
    if (!ll::Application::isEditor()) HideNavigationBar();
    bool& created = engine().Service<Created>().created;
    if (created) {
        ll::Destroy(&gameObject());
        return;
    }
    ll::DontDestroyOnLoad(&gameObject());
    created = true;
}

void ImmersiveModeEnabler::HideNavigationBar() {
    // Held for the whole lookup, because javaClass is reused for two different classes in turn.
    std::lock_guard hold(lock_);
    ll::java::JavaBridge* bridge = ll::java::CurrentBridge();
    if (!bridge) return;
    try {
        javaClass = bridge->OpenClass(kPlayerClass);
        unityActivity = javaClass->GetStaticField(kActivityField, JavaType::Object).AsObject();
        javaClass.reset();
        if (!unityActivity) return;
        javaClass = bridge->OpenClass(kPluginClass);
        javaObj = javaClass->CallStatic("instance", JavaType::Object, {}).AsObject();
        if (javaObj) {
            // The posted block owns its own references and does not touch this component, which
            // may be a copy destroyed before the block runs.
            const ll::java::JavaObjectPtr plugin = javaObj;
            const ll::java::JavaObjectPtr activity = unityActivity;
            bridge->RunOnUiThread([plugin, activity] {
                const JavaValue args[] = {JavaValue(activity)};
                // The outer handler covers the lookup and the posting, not a block that runs later
                // on another thread.
                try {
                    plugin->Call("EnableImmersiveMode", JavaType::Void, args);
                } catch (const ll::java::JavaException& e) {
                    ll::Debug::LogWarning(std::string("immersive mode: ") + e.what());
                }
            });
        }
        javaClass.reset();
    } catch (const ll::java::JavaException& e) {
        // Off Android the classes are absent: the bar stays as it is.
        javaClass.reset();
        ll::Debug::Log(std::string("immersive mode not available: ") + e.what());
    }
}

void ImmersiveModeEnabler::OnApplicationFocus(bool focused) {
    // Without a plug-in object the lookup did not succeed, so there is no mode to restore; while
    // paused the call is skipped.
    if (!focused || !javaObj || paused) return;
    CallPluginStatic("ImmersiveModeFromCache");
}

void ImmersiveModeEnabler::CallPluginStatic(const char* method) {
    ll::java::JavaBridge* bridge = ll::java::CurrentBridge();
    if (!bridge || !unityActivity) return;
    const ll::java::JavaObjectPtr activity = unityActivity;
    // An owned copy of the name, so the block does not depend on the caller's pointer when it
    // runs.
    const std::string name = method;
    bridge->RunOnUiThread([bridge, activity, name] {
        const JavaValue args[] = {JavaValue(activity)};
        try {
            bridge->CallStatic(kPluginClass, name, JavaType::Void, args);
        } catch (const ll::java::JavaException& e) {
            ll::Debug::LogWarning("immersive mode: " + name + ": " + e.what());
        }
    });
}

void ImmersiveModeEnabler::Describe(ll::Describer<ImmersiveModeEnabler>& d) {
    d.Method("HideNavigationBar", &ImmersiveModeEnabler::HideNavigationBar);
    d.Method("PinThisApp", &ImmersiveModeEnabler::PinThisApp);
    d.Method("UnPinThisApp", &ImmersiveModeEnabler::UnPinThisApp);
}

}  // namespace letterlanes
