/*
 * Runs the title screen: it turns the wheels and the scenery each frame, routes touches to
 * buttons, and offers a row of avatars for choosing the child who plays. Start builds the row from
 * the stored children; a tap on an avatar selects that child's slot, then reloads the bus and
 * moves the highlight. Links and the advert open only after the parental gate reports a correct
 * answer. While the gate is open, the touches handled here do nothing.
 */
#include "screens/TitleViewController.h"

#include <algorithm>

#include "children/ChildPrefs.h"
#include "gameplay/CarController.h"
#include "screens/ButtonDescriber.h"
#include "screens/ParentGate.h"
#include "services/VantorController.h"
#include "shell/GlobalManager.h"
#include "shell/ShellComponents.h"
#include "touchkit/CurrentPlatformSetting.h"
#include "touchkit/UIButton.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

void OpenStoreLink(const std::string& link, std::string_view what) {
    // An empty link is logged and nothing opens; `what` serves only that message.
    if (link.empty()) {
        ll::Debug::Log("no store link configured for " + std::string(what) + " on " +
                       std::string(PlatformName(CurrentPlatformSetting::currentPlatform)));
        return;
    }
    ll::Application::OpenURL(link);
}

void TitleViewController::Start() {
    GlobalManager& manager = GlobalManager::Main();
    manager.PlayTitleBgm();
    ScreenStateManager::DisableScreenSleep();
    // The flag is kept on the GlobalManager and not on this screen, so a later Start that finds it
    // set skips the greeting.
    if (!manager.bPlayedLaunchSfx) {
        manager.PlaySfx("Sfx/time_to_learn");
        manager.bPlayedLaunchSfx = true;
    }
    MakeAvatarRow();  // before the interface is fitted to the finger, which takes the avatars too
    ScaleInterface();
    manager.LoadCarSkin();
}

// The share of the 4:3 layout's width a full row may take, the frame included.
constexpr float kAvatarRowWidth = 0.88f;

void TitleViewController::MakeAvatarRow() {
    // The two lists run in parallel, avatarSlot_[k] being the slot of avatarButton[k], so they are
    // emptied and filled together.
    avatarButton.clear();
    avatarSlot_.clear();
    if (avatarHighlight) avatarHighlight->SetActive(false);
    // The store may be absent, which counts as having no children and hides the row.
    const children::ChildPrefsStore* store = children::ChildrenOf(engine());
    const std::vector<children::Child> kids = store ? store->children().Children() : std::vector<children::Child>{};
    // One child (or none) plays as ever: no row.
    if (!avatarRow || kids.size() < 2) {
        if (avatarRow) avatarRow->SetActive(false);
        return;
    }
    avatarRow->SetActive(true);
    const float z = avatarRow->transform().localPosition.z;
    // Six children at the full size would reach the edges of a 4:3 screen: a long row is closer
    // and smaller, the frame with it.
    const float n = static_cast<float>(kids.size());
    // The spacing shrinks only when the full one would overrun the row: with avatarDistance at
    // 0.2, four children keep 0.2 (0.88 / 4 is 0.22), while six get 0.88 / 6, about 0.147.
    const float distance = std::min(avatarDistance, kAvatarRowWidth / n);
    // Keeps the proportion of avatar to spacing, so avatars shrink with the row and never exceed
    // avatarSize.
    const float size = std::min(avatarSize, distance * avatarSize / avatarDistance);
    if (avatarHighlight) {
        // The scale is multiplied in place, so it must still be the scene's own when this runs.
        ll::Vec3& frame = avatarHighlight->transform().localScale;
        frame.x *= size / avatarSize;
        frame.y *= size / avatarSize;
    }
    // Centres the row on 0: three children at a spacing of 0.2 stand at -0.2, 0 and 0.2.
    const float first = -distance * (n - 1) / 2;
    for (size_t k = 0; k < kids.size(); ++k) {
        ll::GameObject* avatar = UIKit::CreateUIButton("Images/Interfaces/Garage/color_1");
        avatar->SetName("avatarButton[" + std::to_string(k) + "]");
        avatar->transform().SetParent(&avatarRow->transform(), false);
        avatar->transform().localPosition = {first + distance * static_cast<float>(k), 0, z + 1};
        avatar->transform().localScale = {size, size, 1};
        // Replaces the picture the button was created with by the thumbnail of the child's own
        // bus.
        avatar->GetComponent<ll::GUITexture>()->texture = GlobalManager::GetCarSkinThumbnail(kids[k].picture);
        avatarButton.push_back(avatar);
        avatarSlot_.push_back(kids[k].slot);
    }
    // Comes last because it searches the lists just filled.
    MarkCurrentChild();
}

// Finds the avatar whose slot is the store's current one and puts the frame on it. Only x and y
// are copied, so the frame keeps its own depth. If no avatar matches, the frame is hidden.
void TitleViewController::MarkCurrentChild() {
    const children::ChildPrefsStore* store = children::ChildrenOf(engine());
    if (!avatarHighlight || !store) return;
    for (size_t k = 0; k < avatarButton.size(); ++k) {
        if (avatarSlot_[k] != store->currentSlot()) continue;
        ll::Vec3& at = avatarHighlight->transform().localPosition;
        at.x = avatarButton[k]->transform().localPosition.x;
        at.y = avatarButton[k]->transform().localPosition.y;
        avatarHighlight->SetActive(true);
        return;
    }
    avatarHighlight->SetActive(false);
}

// The grades, the unlocked buses and the chosen one are read through the preferences wherever
// they are shown, so only the bus worn here needs reading again.
void TitleViewController::SwitchChild(size_t avatar) {
    children::ChildPrefsStore* store = children::ChildrenOf(engine());
    if (!store || avatar >= avatarSlot_.size()) return;
    GlobalManager& manager = GlobalManager::Main();
    // A tap on the child already playing skips the switch but still gets the sound and the jump.
    if (store->currentSlot() != avatarSlot_[avatar]) {
        // If the selection fails, nothing else happens: no sound, and the bus and the frame stay
        // as they were.
        if (!store->Select(avatarSlot_[avatar])) return;
        // Must follow Select, since the bus is read from the preferences of the child then
        // current.
        manager.ReloadCarSkin();
        MarkCurrentChild();
    }
    manager.PlaySfx("Sfx/button_selectbus");
    if (carController) carController->PlayAnimation(CarAnimation::CAR_JUMP);
}

void TitleViewController::ScreenUpdate() {
    const float dt = ll::Time::deltaTime();
    // Scaling by the frame time keeps the speed independent of the frame rate: a generalSpeed of 1
    // turns the wheels by 100 each second.
    const float wheel = 100 * generalSpeed * dt;
    for (ll::GameObject* w : {frontLeftWheel, frontRightWheel, RearWheel})
        if (w) w->transform().Rotate(ll::Vec3(wheel, 0, 0));
    if (sceneObject) sceneObject->transform().Rotate(rotateSceneSpeed * generalSpeed * dt);
}

// The first match takes the touch, so the order of the branches decides between overlapping
// buttons. A touch that hits none of them sounds the horn and makes the bus jump.
void TitleViewController::OnTouchEnded(const UITouch& touch) {
    if (Hit(startButton, touch)) {
        if (!GateOpened()) Leave(Scene::Garage, "Sfx/button_play", 0.5f);
    } else if (Hit(parentButton, touch)) {
        if (!GateOpened()) Leave(Scene::Parent, "Sfx/button_parents", 0.5f);
    } else if (Hit(moregamebutton, touch)) {
        // No gate check here, because the method makes its own.
        OnMoreAppsClicked();
    } else if (Hit(getRL2button, touch)) {
        if (GateOpened() || !parentGate) return;
        // The callback uses this controller, so the controller must still exist when the gate
        // gives its answer.
        parentGate->OpenParentGate([this](bool correct) {
            if (correct) OpenSequelPage();
        });
    } else if (const size_t avatar = HitAvatar(touch); avatar < avatarButton.size()) {
        if (!GateOpened()) SwitchChild(avatar);
    } else if (!GateOpened()) {
        if (carController) carController->PlayAnimation(CarAnimation::CAR_JUMP);
        GlobalManager::Main().PlaySfx("Sfx/horn");
    }
}

// Returns the number of avatars when none is hit; the caller's comparison with the size reads that
// as a miss, and an empty row is always one.
size_t TitleViewController::HitAvatar(const UITouch& touch) const {
    for (size_t k = 0; k < avatarButton.size(); ++k)
        if (Hit(avatarButton[k], touch)) return k;
    return avatarButton.size();
}

void TitleViewController::OnMoreAppsClicked() {
    if (GateOpened() || !parentGate) return;
    parentGate->OpenParentGate([](bool correct) {
        if (!correct) return;
        // The service is looked up when the answer arrives, and a missing one is passed over.
        if (VantorController* services = VantorController::Instance()) services->LoadInterstitialAdAtMainMenu();
    });
}

void TitleViewController::OpenSequelPage() {
    // On other platforms a correct answer opens nothing.
    switch (CurrentPlatformSetting::currentPlatform) {
        case Platform::Amazon:
        case Platform::Android: OpenStoreLink(CurrentPlatformSetting::sequelLink, "the sequel"); break;
        default: break;
    }
}

// Only Android and iPhone builds go to the store; elsewhere the name is logged in place of opening
// the link.
void TitleViewController::OpenProductPage(const std::string& link, const char* what) {
    const ll::RuntimePlatform p = ll::Application::platform();
    if (p == ll::RuntimePlatform::Android || p == ll::RuntimePlatform::IPhonePlayer) OpenStoreLink(link, what);
    else ll::Debug::Log(what);
}

// Reached by the name registered in Describe, not through the touch handler, so it checks the gate
// for itself.
void TitleViewController::OnNumboClicked() {
    if (GateOpened() || !parentGate) return;
    parentGate->OpenParentGate([this](bool correct) {
        if (correct) OpenProductPage(CurrentPlatformSetting::numboLink, "OnNumboClicked");
    });
}

void TitleViewController::OnRolloClicked() {
    if (GateOpened() || !parentGate) return;
    parentGate->OpenParentGate([this](bool correct) {
        if (correct) OpenProductPage(CurrentPlatformSetting::rolloLink, "OnRolloClicked");
    });
}


void TitleViewController::FillState(nlohmann::json& screen) const {
    const children::ChildPrefsStore* store = children::ChildrenOf(engine());
    nlohmann::json avatars = nlohmann::json::array();
    // Without a store the loop does not run and the state still gets an empty array. A slot that
    // no longer holds a child is left out, so entries need not line up with avatarButton.
    for (size_t k = 0; store && k < avatarSlot_.size(); ++k)
        if (const children::Child* child = store->children().InSlot(avatarSlot_[k]))
            avatars.push_back(
                {{"name", child->name}, {"picture", child->picture}, {"current", child->slot == store->currentSlot()}});
    screen["avatars"] = avatars;
}

void TitleViewController::Describe(ll::Describer<TitleViewController>& d) {
    d.Inherit<MenuViewController>();
    ButtonDescriber b(d);
    d.Field("generalSpeed", &TitleViewController::generalSpeed);
    d.Field("carController", &TitleViewController::carController);
    d.Field("frontLeftWheel", &TitleViewController::frontLeftWheel);
    d.Field("frontRightWheel", &TitleViewController::frontRightWheel);
    d.Field("RearWheel", &TitleViewController::RearWheel);
    d.Field("sceneObject", &TitleViewController::sceneObject);
    d.Field("rotateSceneSpeed", &TitleViewController::rotateSceneSpeed);
    b.Button("startButton", &TitleViewController::startButton);
    b.Button("parentButton", &TitleViewController::parentButton);
    b.Button("getRL2button", &TitleViewController::getRL2button);
    b.Button("moregamebutton", &TitleViewController::moregamebutton);
    d.Field("avatarRow", &TitleViewController::avatarRow);
    d.Field("avatarHighlight", &TitleViewController::avatarHighlight);
    d.Field("avatarSize", &TitleViewController::avatarSize);
    d.Field("avatarDistance", &TitleViewController::avatarDistance);
    // Registered differently from the buttons above because MakeAvatarRow creates these at run
    // time.
    b.BuiltButtons("avatarButton", &TitleViewController::avatarButton);
    d.Method("OnMoreAppsClicked", &TitleViewController::OnMoreAppsClicked);
    d.Method("OnNumboClicked", &TitleViewController::OnNumboClicked);
    d.Method("OnRolloClicked", &TitleViewController::OnRolloClicked);
}

}  // namespace letterlanes
