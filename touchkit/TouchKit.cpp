/*
 * Hands the engine the kit's seven component types, with the base controller ahead of the two that
 * derive from it.
 */
#include "touchkit/TouchKit.h"

namespace letterlanes {

void RegisterTouchKitComponents() {
    ll::RegisterComponent<UIViewController>();
    ll::RegisterComponent<UIButton>();
    ll::RegisterComponent<CurrentPlatformSetting>();
    ll::RegisterComponent<AndroidButtonsManager>();
    ll::RegisterComponent<ModalPanel>();
    ll::RegisterComponent<AspectResize>();
    ll::RegisterComponent<ImmersiveModeEnabler>();
}

}  // namespace letterlanes
