#include "screens/ParentViewController.h"

#include "shell/GlobalManager.h"

namespace letterlanes {

void ParentViewController::Start() {
    GlobalManager::Main().PlayTitleBgm();
    ScaleInterface();
}

void ParentViewController::OnTouchEnded(const UITouch& touch) {
    if (Hit(backButton, touch)) Leave(Scene::Title, "Sfx/button_back", 0.5f);
}

void ParentViewController::Describe(ll::Describer<ParentViewController>& d) {
    d.Inherit<MenuViewController>();
    d.Field("backButton", &ParentViewController::backButton);
}

}  // namespace letterlanes
