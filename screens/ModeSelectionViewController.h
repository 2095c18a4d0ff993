#pragma once
// The mode selection: the numbered modes (locked until their first level opens), the pre-school
// mode (straight into play after 2 seconds), the Christmas mode, the themed word packs, and back to
// the garage. A locked mode shows its lock image and ignores taps: whether a mode button reacts is
// decided by its lock, not by the button's enabled flag.
#include <vector>

#include "screens/MenuViewController.h"
#include "shell/GameMode.h"

namespace letterlanes {

class ModeSelectionViewController : public MenuViewController {
public:
    LL_COMPONENT(ModeSelectionViewController)

    ll::GameObject* backButton = nullptr;
    std::vector<ll::GameObject*> modeButton;  // the regular modes, First to Fourth
    std::vector<ll::GameObject*> lockButton;  // lock image over each mode button
    ll::GameObject* preschoolButton = nullptr;
    ll::GameObject* xmasButton = nullptr;
    ll::GameObject* themesButton = nullptr;

    void Start() override;
    void OnTouchEnded(const UITouch& touch) override;
    int GetNumModes() const { return static_cast<int>(modeButton.size()); }

    // The mode the autoplay run was asked for (mode 0 unless said otherwise).
    ll::GameObject* AutoplayTarget() const override;
    static void Describe(ll::Describer<ModeSelectionViewController>& d);

private:
    void ChooseMode(GameMode mode);
    ll::GameObject* LockOf(size_t mode) const;
};

}  // namespace letterlanes
