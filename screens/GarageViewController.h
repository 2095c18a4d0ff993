#pragma once
// The garage, where the child chooses the bus colour: the chosen bus turns on a stage, a strip of
// 13 thumbnails (four in view, clipped to its frame) scrolls by dragging, locked colours carry a lock. The next button
// drives on after 3.5 seconds with everything frozen; back returns to the title. One scene serves
// three entries, told apart by GlobalManager::currentScene: Garage (from the title),
// GarageNewCar (a colour was just won and chosen) and GarageGameplay (from the level-complete
// screen); the last two hide the back button and lead on to the level list.
#include <vector>

#include "screens/MenuViewController.h"

namespace ll {
class AudioSource;
class GUITexture;
class Texture;
}  // namespace ll

namespace letterlanes {

class CarController;

class GarageViewController : public MenuViewController {
public:
    LL_COMPONENT(GarageViewController)

    ll::GameObject* nextButton = nullptr;
    ll::GameObject* backButton = nullptr;
    ll::GameObject* highlight = nullptr;
    ll::GameObject* scrollView = nullptr;  // parent of the strip; its local x is the scroll offset
    // The strip's frame: the strip is clipped to it, for drawing and taps.
    ll::GameObject* stripWindow = nullptr;
    std::vector<ll::GameObject*> thumbnailButton;  // made at start
    std::vector<ll::GameObject*> lockImage;        // made at start
    ll::GUITexture* title = nullptr;
    ll::Texture* garageTexture = nullptr;
    ll::Texture* newCarTexture = nullptr;
    ll::Vec2 touchBeganPosition{0};
    int nNumOfSkin = 13;
    int nButtonPerPage = 4;
    static constexpr float fButtonDistance = 0.23f;
    float fMinScrollX = 0;
    ll::GameObject* carStage = nullptr;
    int nVoiceIndex = 0;
    CarController* pCarController = nullptr;
    ll::AudioSource* rotateSfx = nullptr;

    static constexpr float kLeaveDelay = 3.5f;
    static constexpr float kTapSlop = 20;  // pixels sideways a tap may move

    void Start() override;
    void ScreenUpdate() override;
    void OnTouchBegan(const UITouch& touch) override;
    void OnTouchMoved(const UITouch& touch) override;
    void OnTouchEnded(const UITouch& touch) override;
    void PlayChooseCarVoice();

    void FillState(nlohmann::json& screen) const override;
    ll::GameObject* AutoplayTarget() const override { return nextButton; }
    static void Describe(ll::Describer<GarageViewController>& d);

private:
    void MakeStrip();
    void Select(int skin);
    void DriveOn();
};

}  // namespace letterlanes
