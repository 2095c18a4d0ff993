#pragma once
// The Android back and menu keys in every scene (the escape and M keys on the desktop), and on the
// title scene the quit confirmation and the privacy-information button.
//
// Back walks the scene graph backwards (see AndroidBack); on the title it toggles the quit
// confirmation, whose confirm button ends the program. While a parental gate's panel shows, back
// closes the gate and does nothing else. The quit confirmation's buttons take only touches that
// began while it was the topmost panel, and the information button only touches that began while
// no panel showed. Menu opens the parent area from the title
// and returns from it. The current scene is GlobalManager::currentScene.
#include <vector>

#include "touchkit/UIViewController.h"

namespace letterlanes {

enum class Scene : int;

class AndroidButtonsManager : public UIViewController {
public:
    LL_COMPONENT(AndroidButtonsManager)

    enum class USERSTATE : int { NORMAL = 0, RETURNCLICKED = 1, MENUCLICKED = 2 };

    std::vector<ll::GameObject*> _ShowWhenBack;  // shown while the quit confirmation is up
    std::vector<ll::GameObject*> _HideWhenBack;  // hidden while it is up
    std::vector<ll::GameObject*> _ShowWhenMenu;  // kept for the scenes; the menu key does not use them
    std::vector<ll::GameObject*> _HideWhenMenu;
    ll::GameObject* _infoBtn = nullptr;
    ll::GameObject* _ReturnFromBack = nullptr;
    ll::GameObject* _ConfirmBack = nullptr;
    USERSTATE _userState = USERSTATE::NORMAL;

    void Start() override;
    void Update() override;
    void AndroidBack();
    void AndroidMenu();
    void OnTouchBegan(const UITouch& touch) override;
    void OnTouchEnded(const UITouch& touch) override;

    static void ShowHideGameObjects(const std::vector<ll::GameObject*>& objects, bool show);
    void HideGameObjectsWhenBack();
    void ShowGameObjectsWhenReturnFromBack();
    void postponeShowHideObjs();
    void ShowBackOptions();
    void HideBackOptions();

    static void Describe(ll::Describer<AndroidButtonsManager>& d);

protected:
    bool AcceptsTouch(const UITouch& touch) override;

private:
    void Leave(Scene target, const char* sfx, float delay);
    bool following_ = false;  // currentTouch is set
    int followedFinger_ = 0;
};

}  // namespace letterlanes
