#include "touchkit/AndroidButtonsManager.h"

#include "shell/GlobalManager.h"
#include "touchkit/GateState.h"
#include "touchkit/ModalPanel.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

void AndroidButtonsManager::Start() {
    _userState = USERSTATE::NORMAL;
    ShowHideGameObjects(_ShowWhenBack, false);
    // Only the prompt is hidden at once; the ordinary objects are switched on half a second later
    // through the delayed call.
    ShowGameObjectsWhenReturnFromBack();
}

void AndroidButtonsManager::Update() {
    // The base update feeds OnTouchBegan and OnTouchEnded, so without this call the title buttons
    // would stop responding.
    UIViewController::Update();
    if (ll::Input::GetKeyDown(ll::KeyCode::Escape)) AndroidBack();
    if (ll::Input::GetKeyDown(ll::KeyCode::Menu)) AndroidMenu();
}

void AndroidButtonsManager::Leave(Scene target, const char* sfx, float delay) {
    // Touch handling goes off before the load is requested, so while a delayed load is pending no
    // further touch can start another change.
    SetInteractEnable(false);
    GlobalManager& manager = GlobalManager::Main();
    manager.PlaySfx(sfx);
    manager.LoadLevel(target, delay);
}

void AndroidButtonsManager::AndroidBack() {
    GlobalManager& manager = GlobalManager::Main();
    ll::Debug::Log("Android Back<==============" + std::string(SceneMemberName(manager.currentScene)));
    if (GateState* gate = GateState::Current(); gate && gate->panel && gate->dismiss) {
        // Copied: dismissing clears the state's own.
        const std::function<void()> dismiss = gate->dismiss;
        dismiss();
        return;
    }
    switch (manager.currentScene) {
        case Scene::Title:
            if (_userState == USERSTATE::NORMAL) ShowBackOptions();
            else if (_userState == USERSTATE::RETURNCLICKED) HideBackOptions();
            break;
        case Scene::Parent:
        case Scene::Garage:
        case Scene::LevelComplete: Leave(Scene::Title, "Sfx/button_back", 0); break;
        case Scene::ModeSelection: Leave(Scene::Garage, "Sfx/button_back", 0); break;
        case Scene::LevelSelection:
            if (manager.currentGameMode == GameMode::Themed) Leave(Scene::ThemeSelection, "Sfx/button_back", 0.5f);
            else Leave(Scene::ModeSelection, "Sfx/button_back", 0);
            break;
        case Scene::ThemeSelection: Leave(Scene::ModeSelection, "Sfx/button_back", 0); break;
        case Scene::Gameplay:
            ll::Debug::Log("currentGameMode<============" + std::to_string(ModeNumber(manager.currentGameMode)));
            Leave(manager.currentGameMode == GameMode::PreSchool ? Scene::ModeSelection : Scene::LevelSelection,
                  "Sfx/button_back", 0);
            break;
        default: break;  // the garage's other entries and the privacy text
    }
}

void AndroidButtonsManager::AndroidMenu() {
    GlobalManager& manager = GlobalManager::Main();
    ll::Debug::Log("=========>GlobalManager.currentScene: " + std::string(SceneMemberName(manager.currentScene)));
    // Menu switches back and forth between Title and Parent and does nothing in other scenes.
    if (manager.currentScene == Scene::Title) Leave(Scene::Parent, "Sfx/button_parents", 0);
    else if (manager.currentScene == Scene::Parent) Leave(Scene::Title, "Sfx/button_back", 0);
}

bool AndroidButtonsManager::AcceptsTouch(const UITouch& touch) {
    if (touch.phase != ll::TouchPhase::Began) return true;  // the touch followed, or none
    if (_userState == USERSTATE::RETURNCLICKED) return ModalPanel::OnTop(ModalPanel::FirstPanel(_ShowWhenBack));
    return !ModalPanel::AnyShowing();
}

void AndroidButtonsManager::OnTouchBegan(const UITouch& touch) {
    // The first finger down is followed until it is released; others that land meanwhile are
    // ignored, here and in OnTouchEnded.
    if (following_) return;
    following_ = true;
    followedFinger_ = touch.fingerId;
}

void AndroidButtonsManager::OnTouchEnded(const UITouch& touch) {
    // The action is chosen by where the followed finger is lifted. Where it began is not checked,
    // so sliding onto a button and letting go counts.
    if (!following_ || touch.fingerId != followedFinger_) return;
    if (GlobalManager::Main().currentScene == Scene::Title) {
        // While the prompt is open the info button is out of reach, because this branch takes the
        // touch even if it hits neither choice. Confirm is tested first and wins where the two
        // overlap. With _ConfirmBack unset the test fails and the info branch runs instead.
        if (_ConfirmBack && _userState == USERSTATE::RETURNCLICKED) {
            if (UIKit::CheckPointInsideButton(touch.position, *_ConfirmBack)) ll::Application::Quit();
            else if (_ReturnFromBack && UIKit::CheckPointInsideButton(touch.position, *_ReturnFromBack))
                HideBackOptions();
        } else if (_infoBtn && UIKit::CheckPointInsideButton(touch.position, *_infoBtn)) {
            const GateState* gate = GateState::Current();
            if (gate && gate->Opened()) return;  // the touch stays followed
            ll::Debug::Log("_infoBtn");
            Leave(Scene::Privacy, "Sfx/button_back", 0);
        }
    }
    following_ = false;
}

void AndroidButtonsManager::ShowHideGameObjects(const std::vector<ll::GameObject*>& objects, bool show) {
    // Empty entries in a list are skipped, so the lists may contain nulls.
    for (ll::GameObject* o : objects)
        if (o) o->SetActive(show);
}

void AndroidButtonsManager::HideGameObjectsWhenBack() { ShowHideGameObjects(_HideWhenBack, false); }

// The delayed call finds its method by name, so this string must match the one registered in
// Describe.
void AndroidButtonsManager::ShowGameObjectsWhenReturnFromBack() { Invoke("postponeShowHideObjs", 0.5f); }

void AndroidButtonsManager::postponeShowHideObjs() { ShowHideGameObjects(_HideWhenBack, true); }

void AndroidButtonsManager::ShowBackOptions() {
    _userState = USERSTATE::RETURNCLICKED;
    // Both lists switch in the same frame here, unlike on closing, where the hidden objects come
    // back after half a second.
    ShowHideGameObjects(_ShowWhenBack, true);
    ShowHideGameObjects(_HideWhenBack, false);
}

void AndroidButtonsManager::HideBackOptions() {
    // The state returns to normal immediately, so the next Back press can open the prompt again
    // even before the delayed objects reappear.
    _userState = USERSTATE::NORMAL;
    ShowHideGameObjects(_ShowWhenBack, false);
    ShowGameObjectsWhenReturnFromBack();
}

// Registers fields and methods under text names, through which they can be set or called without
// the C++ type. Renaming a string breaks whatever refers to it, even though the code still
// compiles.
void AndroidButtonsManager::Describe(ll::Describer<AndroidButtonsManager>& d) {
    d.Inherit<UIViewController>();
    d.Field("_ShowWhenBack", &AndroidButtonsManager::_ShowWhenBack);
    d.Field("_HideWhenBack", &AndroidButtonsManager::_HideWhenBack);
    d.Field("_ShowWhenMenu", &AndroidButtonsManager::_ShowWhenMenu);
    d.Field("_HideWhenMenu", &AndroidButtonsManager::_HideWhenMenu);
    d.Field("_infoBtn", &AndroidButtonsManager::_infoBtn);
    d.Field("_ReturnFromBack", &AndroidButtonsManager::_ReturnFromBack);
    d.Field("_ConfirmBack", &AndroidButtonsManager::_ConfirmBack);
    // Needed by the Invoke in ShowGameObjectsWhenReturnFromBack, which passes this same name.
    d.Method("postponeShowHideObjs", &AndroidButtonsManager::postponeShowHideObjs);
    d.Method("ShowBackOptions", &AndroidButtonsManager::ShowBackOptions);
    d.Method("HideBackOptions", &AndroidButtonsManager::HideBackOptions);
    d.Method("HideGameObjectsWhenBack", &AndroidButtonsManager::HideGameObjectsWhenBack);
}

}  // namespace letterlanes
