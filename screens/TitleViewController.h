#pragma once
// The title screen: the car on a slowly turning landscape with spinning wheels, the title music,
// the launch jingle once per process; start (to the garage), parent (to the parent area), the
// more-games takeover and the sequel's store page behind the parental gate; a tap anywhere else
// makes the car jump and honk. The tap that completes a gate began on its panel, so it never
// reaches the title (MenuViewController): the next tap is the child's own.
// With more than one child in the store, a row of their bus pictures (no reading needed) sits
// under the car: one tap plays as that child, whose picture wears the highlight frame.
#include <vector>

#include "screens/MenuViewController.h"

namespace letterlanes {

class CarController;

class TitleViewController : public MenuViewController {
public:
    LL_COMPONENT(TitleViewController)

    float generalSpeed = 3;
    CarController* carController = nullptr;
    ll::GameObject* frontLeftWheel = nullptr;
    ll::GameObject* frontRightWheel = nullptr;
    ll::GameObject* RearWheel = nullptr;
    ll::GameObject* sceneObject = nullptr;
    ll::Vec3 rotateSceneSpeed{10, 0, 0};  // degrees per second per unit of generalSpeed
    ll::GameObject* startButton = nullptr;
    ll::GameObject* parentButton = nullptr;
    ll::GameObject* getRL2button = nullptr;  // the sequel
    ll::GameObject* moregamebutton = nullptr;
    ll::GameObject* avatarRow = nullptr;        // the avatars' parent, centred where the row goes
    ll::GameObject* avatarHighlight = nullptr;  // the frame moved onto the current child's avatar
    float avatarSize = 0.15f;                   // an avatar's height in the row's units
    float avatarDistance = 0.17f;               // from one avatar's centre to the next
    // Built at start: one per child, in slot order.
    std::vector<ll::GameObject*> avatarButton;

    void Start() override;
    void ScreenUpdate() override;
    void OnTouchEnded(const UITouch& touch) override;

    void OnMoreAppsClicked();
    void OnNumboClicked();
    void OnRolloClicked();

    // "avatars": [{"name", "picture", "current"}], one per avatar shown.
    void FillState(nlohmann::json& screen) const override;
    ll::GameObject* AutoplayTarget() const override { return startButton; }
    static void Describe(ll::Describer<TitleViewController>& d);

private:
    void MakeAvatarRow();
    void MarkCurrentChild();
    void SwitchChild(size_t avatar);
    size_t HitAvatar(const UITouch& touch) const;  // avatarButton.size() for none
    void OpenSequelPage();
    // Opens a product's store page on the phone platforms; elsewhere logs `what`.
    void OpenProductPage(const std::string& link, const char* what);

    std::vector<int> avatarSlot_;  // the child's slot behind each avatar
};

// Opens `link` when it is configured; otherwise logs one line naming what is missing.
void OpenStoreLink(const std::string& link, std::string_view what);

}  // namespace letterlanes
