/*
 * Copies two static Java strings into a per-engine Values service, which both accessors read
 * through Get.
 */
#include "touchkit/BuildAndroid.h"

#include "engine/core/Engine.h"
#include "engine/java/JavaBridge.h"

namespace letterlanes {

BuildAndroid::Values::Values(ll::Engine& engine) {
    if (engine.application().platform != ll::RuntimePlatform::Android) return;
    // Values is built once per engine, so a bridge that appears after this check is not consulted
    // and both optionals stay empty.
    ll::java::JavaBridge* bridge = ll::java::CurrentBridge();
    if (!bridge) {
        ll::Debug::LogWarning("BuildAndroid: no Java bridge; manufacturer and model stay unknown");
        return;
    }
    try {
        ll::java::JavaClassPtr build = bridge->OpenClass("android.os.Build");
        manufacturer = build->GetStaticField("MANUFACTURER", ll::java::JavaType::String).AsString();
        model = build->GetStaticField("MODEL", ll::java::JavaType::String).AsString();
    } catch (const ll::java::JavaException& e) {
        // MODEL can fail after MANUFACTURER was already stored; clearing both keeps callers from
        // seeing half a pair.
        manufacturer.reset();
        model.reset();
        ll::Debug::LogWarning(std::string("BuildAndroid: cannot read android.os.Build: ") + e.what());
    }
}

const BuildAndroid::Values& BuildAndroid::Get() { return ll::Engine::Current().Service<Values>(); }

const std::optional<std::string>& BuildAndroid::MANUFACTURER() { return Get().manufacturer; }

const std::optional<std::string>& BuildAndroid::MODEL() { return Get().model; }

}  // namespace letterlanes
