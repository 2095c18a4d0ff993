#pragma once
// The parent area: an information page for adults whose only control is the back button.
#include "screens/MenuViewController.h"

namespace letterlanes {

class ParentViewController : public MenuViewController {
public:
    LL_COMPONENT(ParentViewController)
    ll::GameObject* backButton = nullptr;

    void Start() override;
    void OnTouchEnded(const UITouch& touch) override;
    void ListButtons(ScreenButtons& out) const override { out.Add("backButton", backButton); }
    static void Describe(ll::Describer<ParentViewController>& d);
};

}  // namespace letterlanes
