#include "touchkit/TouchKit.h"

namespace letterlanes {

void RegisterTouchKitComponents() {
    ll::RegisterComponent<UIViewController>();
    ll::RegisterComponent<UIButton>();
    ll::RegisterComponent<CurrentPlatformSetting>();
}

}  // namespace letterlanes
