#pragma once
// The theme selection of the themed mode: the eight word packs, Countries on its own button
// (freeThemeButton) and City to Stationary on themeButton[0..6], and back to the mode selection.
// Every pack is playable. The free pack's branch does not look at the parental gate; the others do.
// A ninth button, My words, opens a parent's own lists; it shows only while a list is filled.
#include <vector>

#include "screens/MenuViewController.h"

namespace letterlanes {

class ThemeSelectionViewController : public MenuViewController {
public:
    LL_COMPONENT(ThemeSelectionViewController)

    ll::GameObject* backButton = nullptr;
    ll::GameObject* freeThemeButton = nullptr;  // Countries (theme 0)
    std::vector<ll::GameObject*> themeButton;   // entry k selects theme k + 1
    ll::GameObject* myWordsButton = nullptr;    // theme 8, a parent's own lists

    void OnEnable() override;
    void Start() override;
    void OnTouchEnded(const UITouch& touch) override;
    int GetNumThemes() const { return static_cast<int>(themeButton.size()); }

    // The pack the autoplay run was asked for (Countries unless said otherwise).
    ll::GameObject* AutoplayTarget() const override;
    static void Describe(ll::Describer<ThemeSelectionViewController>& d);
};

}  // namespace letterlanes
