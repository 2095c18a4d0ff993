#pragma once
// The theme selection of the themed mode: the eight word packs, Countries on its own button
// (freeThemeButton) and City to Stationary on themeButton[0..6], and back to the mode selection.
// Every pack is playable. The free pack's branch does not look at the parental gate; the others do.
// A ninth button, My words, opens a parent's own lists; it shows only while a list is filled.
// A tenth, Review, plays the current child's words due for review as one level, straight from here;
// it shows once at least five words are due.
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
    ll::GameObject* reviewButton = nullptr;     // theme 9, the child's words due for review

    void OnEnable() override;
    void Start() override;
    void OnTouchEnded(const UITouch& touch) override;
    int GetNumThemes() const { return static_cast<int>(themeButton.size()); }

    // The pack the autoplay run was asked for (Countries unless said otherwise).
    ll::GameObject* AutoplayTarget() const override;
    // "reviewDue": the words due for review when the screen opened.
    void FillState(nlohmann::json& screen) const override;
    static void Describe(ll::Describer<ThemeSelectionViewController>& d);

private:
    bool Shown(const ll::GameObject* button) const { return button && button->activeInHierarchy(); }
    size_t reviewDue_ = 0;
    bool placesRead_ = false;  // the scene's places of My words (centreX_) and Review, read once
    float centreX_ = 0, stepX_ = 0;
};

}  // namespace letterlanes
