#pragma once
// The parent area: an information page for adults, with the back button and, behind the parental
// gate, the editor of the child's own word lists (My words).
#include "screens/MenuViewController.h"

namespace letterlanes {

class ParentViewController : public MenuViewController {
public:
    LL_COMPONENT(ParentViewController)
    ll::GameObject* backButton = nullptr;
    ll::GameObject* myWordsButton = nullptr;

    void Start() override;
    void OnTouchEnded(const UITouch& touch) override;
    void ListButtons(ScreenButtons& out) const override {
        out.Add("backButton", backButton);
        out.Add("myWordsButton", myWordsButton);
    }
    static void Describe(ll::Describer<ParentViewController>& d);
};

}  // namespace letterlanes
