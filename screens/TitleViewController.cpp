#include "screens/TitleViewController.h"

#include "gameplay/CarController.h"
#include "screens/ParentGate.h"
#include "services/VantorController.h"
#include "shell/GlobalManager.h"
#include "shell/ShellComponents.h"
#include "touchkit/CurrentPlatformSetting.h"

namespace letterlanes {

void OpenStoreLink(const std::string& link, std::string_view what) {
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
    if (!manager.bPlayedLaunchSfx) {
        manager.PlaySfx("Sfx/time_to_learn");
        manager.bPlayedLaunchSfx = true;
    }
    ScaleInterface();
    manager.LoadCarSkin();
}

void TitleViewController::ScreenUpdate() {
    const float dt = ll::Time::deltaTime();
    const float wheel = 100 * generalSpeed * dt;
    for (ll::GameObject* w : {frontLeftWheel, frontRightWheel, RearWheel})
        if (w) w->transform().Rotate(ll::Vec3(wheel, 0, 0));
    if (sceneObject) sceneObject->transform().Rotate(rotateSceneSpeed * generalSpeed * dt);
}

void TitleViewController::OnTouchEnded(const UITouch& touch) {
    if (Hit(startButton, touch)) {
        if (!GateOpened()) Leave(Scene::Garage, "Sfx/button_play", 0.5f);
    } else if (Hit(parentButton, touch)) {
        if (!GateOpened()) Leave(Scene::Parent, "Sfx/button_parents", 0.5f);
    } else if (Hit(moregamebutton, touch)) {
        OnMoreAppsClicked();
    } else if (Hit(getRL2button, touch)) {
        if (GateOpened() || !parentGate) return;
        parentGate->OpenParentGate([this](bool correct) {
            if (correct) OpenSequelPage();
        });
    } else if (!GateOpened()) {
        if (carController) carController->PlayAnimation(CarAnimation::CAR_JUMP);
        GlobalManager::Main().PlaySfx("Sfx/horn");
    }
}

void TitleViewController::OnMoreAppsClicked() {
    if (GateOpened() || !parentGate) return;
    parentGate->OpenParentGate([](bool correct) {
        if (!correct) return;
        if (VantorController* services = VantorController::Instance()) services->LoadInterstitialAdAtMainMenu();
    });
}

void TitleViewController::OpenSequelPage() {
    switch (CurrentPlatformSetting::currentPlatform) {
        case Platform::Amazon:
        case Platform::Android: OpenStoreLink(CurrentPlatformSetting::sequelLink, "the sequel"); break;
        default: break;
    }
}

void TitleViewController::OpenProductPage(const std::string& link, const char* what) {
    const ll::RuntimePlatform p = ll::Application::platform();
    if (p == ll::RuntimePlatform::Android || p == ll::RuntimePlatform::IPhonePlayer) OpenStoreLink(link, what);
    else ll::Debug::Log(what);
}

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

void TitleViewController::ListButtons(ScreenButtons& out) const {
    out.Add("startButton", startButton);
    out.Add("parentButton", parentButton);
    out.Add("moregamebutton", moregamebutton);
    out.Add("getRL2button", getRL2button);
}

void TitleViewController::Describe(ll::Describer<TitleViewController>& d) {
    d.Inherit<MenuViewController>();
    d.Field("generalSpeed", &TitleViewController::generalSpeed);
    d.Field("carController", &TitleViewController::carController);
    d.Field("frontLeftWheel", &TitleViewController::frontLeftWheel);
    d.Field("frontRightWheel", &TitleViewController::frontRightWheel);
    d.Field("RearWheel", &TitleViewController::RearWheel);
    d.Field("sceneObject", &TitleViewController::sceneObject);
    d.Field("rotateSceneSpeed", &TitleViewController::rotateSceneSpeed);
    d.Field("startButton", &TitleViewController::startButton);
    d.Field("parentButton", &TitleViewController::parentButton);
    d.Field("getRL2button", &TitleViewController::getRL2button);
    d.Field("moregamebutton", &TitleViewController::moregamebutton);
    d.Method("OnMoreAppsClicked", &TitleViewController::OnMoreAppsClicked);
    d.Method("OnNumboClicked", &TitleViewController::OnNumboClicked);
    d.Method("OnRolloClicked", &TitleViewController::OnRolloClicked);
}

}  // namespace letterlanes
