#pragma once
// The level-complete screen after a finished level: the grade picture and voice, the best grade
// stored (only when it beats the stored one, and only when the child arrives from gameplay), a
// newly won car announced 1.5 seconds after the grade voice, and play (the next level, or the mode
// selection after the last one), replay, and garage (the new-car garage with the new skin already
// chosen). The back key leaves for the level selection at once. At levels 2, 5 and 8, while the
// game is not rated, a parent may take the rating invitation behind the parental gate. Each time
// the screen opens, the service controller may raise the after-level interstitial.
#include <vector>

#include "engine/core/render/RenderComponents.h"
#include "screens/MenuViewController.h"

namespace letterlanes {

class LevelCompleteViewController : public MenuViewController {
public:
    LL_COMPONENT(LevelCompleteViewController)

    static constexpr float kNewCarVoiceDelay = 1.5f;

    ll::GUITexture* gradeImageView = nullptr;
    std::vector<ll::Texture*> gradeTexture;  // by GlobalManager::nGrade
    ll::GameObject* playButton = nullptr;
    ll::GameObject* replayButton = nullptr;
    ll::GameObject* garageButton = nullptr;
    ll::GameObject* newCarUnlockImageView = nullptr;
    bool bNewCarUnlock = false;
    int nNewCarSkin = 0;
    ll::GameObject* commentButton = nullptr;  // the rating invitation
    ll::GameObject* dialog = nullptr;         // not read
    bool doWindow0 = true;                    // the invitation is still offered
    bool toggleTxt = true;                    // stored as the rated flag when the invitation is taken
    bool level = false;                       // the finished level is one of 2, 5 and 8

    void Start() override;
    void ScreenUpdate() override;
    void OnTouchEnded(const UITouch& touch) override;
    void PlayUnlockCarSfx();

    void FillState(nlohmann::json& screen) const override;
    ll::GameObject* AutoplayTarget() const override { return playButton; }
    static void Describe(ll::Describer<LevelCompleteViewController>& d);

private:
    void AnnounceAndStore();
    void OfferRating(const UITouch& touch);
};

}  // namespace letterlanes
