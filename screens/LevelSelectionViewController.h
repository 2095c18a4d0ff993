#pragma once
// The level selection of the current mode (or, in the themed mode, the current pack): one button
// per level with its stored grade and its lock, up to three preview cars wearing the skins this
// mode's levels 2, 5 and 8 award (greyed while locked; the basic car in the Christmas and themed
// modes), the title and background of the mode or pack, and back to the mode or theme selection.
// A level starts 2 seconds after its tap, with the good-luck voice. The screen stores nothing.
#include <array>
#include <vector>

#include "engine/core/render/RenderComponents.h"
#include "screens/MenuViewController.h"
#include "shell/GameMode.h"

namespace letterlanes {

class LevelSelectionViewController : public MenuViewController {
public:
    LL_COMPONENT(LevelSelectionViewController)

    static constexpr int kPreviewCars = 3;

    ll::GameObject* interfaceView = nullptr;  // not read
    ll::GameObject* backButton = nullptr;
    std::vector<ll::GameObject*> levelButton;  // index = level number
    std::vector<ll::GameObject*> levelRating;  // grade image of each level
    std::vector<ll::GameObject*> levelLock;    // lock image of each level
    ll::GUITexture* title = nullptr;
    std::vector<ll::Texture*> titleTexture;        // by the mode number of currentGameMode
    std::vector<ll::Texture*> titleThemeTexture;   // by currentTheme
    std::vector<ll::Texture*> ratingTexture;       // by grade
    ll::Texture* fullLevelSelectBG = nullptr;      // themed mode
    ll::Texture* liteXmasLevelSelectBG = nullptr;  // Christmas mode
    ll::GUITexture* bg = nullptr;
    std::vector<ll::MeshRenderer*> carRenderer;  // the preview cars' bodies, at most 3 used

    void Start() override;
    void OnTouchEnded(const UITouch& touch) override;
    int GetNumLevels() const { return static_cast<int>(levelButton.size()); }

    void FillState(nlohmann::json& screen) const override;
    // The first open level without a grade; when every open level has one, the level in
    // currentLevel (where the level-complete screen's play button points).
    ll::GameObject* AutoplayTarget() const override;
    static void Describe(ll::Describer<LevelSelectionViewController>& d);

private:
    void DressPreviews(GameMode mode);
    void ShowLevels(GameMode mode);
    ll::GameObject* LockOf(size_t level) const;
    bool started_ = false;
    std::array<bool, kPreviewCars> previewGreyed_{};
};

}  // namespace letterlanes
