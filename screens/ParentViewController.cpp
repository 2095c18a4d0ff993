#include "screens/ParentViewController.h"

#include "screens/ParentGate.h"
#include "shell/GlobalManager.h"

namespace letterlanes {

void ParentViewController::Start() {
    GlobalManager::Main().PlayTitleBgm();
    ScaleInterface();
}

void ParentViewController::OnTouchEnded(const UITouch& touch) {
    // While the gate holds the screens (open, and for its release after it closes) no button here
    // acts, the back button included.
    if (GateOpened()) return;
    if (Hit(backButton, touch)) {
        Leave(Scene::Title, "Sfx/button_back", 0.5f);
    } else if (Hit(myWordsButton, touch)) {
        if (!parentGate) return;
        parentGate->OpenParentGate([this](bool correct) {
            if (correct) Leave(Scene::MyWords, "Sfx/button_parents", 0.5f);
        });
    }
}

void ParentViewController::Describe(ll::Describer<ParentViewController>& d) {
    d.Inherit<MenuViewController>();
    d.Field("backButton", &ParentViewController::backButton);
    d.Field("myWordsButton", &ParentViewController::myWordsButton);
}

}  // namespace letterlanes
