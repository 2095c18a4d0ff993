#pragma once
// Base of every menu screen controller. It holds what nearly every tap branch of a menu does:
//   - the parental-gate guard: GateOpened() is true while a gate is open and shortly after; and a
//     touch that began while a gate's panel (or another ModalPanel) was showing never reaches the
//     screen's handlers;
//   - Leave(scene, sound, delay): interaction off, the click sound, the scene load after its delay;
//   - ScaleInterface(): every object in `scaleObject` gets the local scale (H * 4/3 / W, 1, 1), so
//     layouts drawn for 4:3 keep their proportions on wider screens; then every pressable button
//     (the screen's, the Android keys' and the gate's keys) is fitted to a finger on physically
//     small screens (screens/TouchTargets.h);
//   - locks over buttons: SetLocked shows a lock and disables its button, IsLocked reads it back.
// The frame is fixed here: orientation and touch dispatch first (the touch kit), then the
// screen's own ScreenUpdate(); a screen overrides ScreenUpdate, never Update.
//
// For --state-out and tests a screen's buttons and locks are listed by field name (ListButtons,
// from the buttons its Describe tagged: screens/ButtonDescriber.h) and the screen adds anything of
// its own (FillState).
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "shell/Scene.h"
#include "touchkit/UIViewController.h"

namespace letterlanes {

class ParentGate;

// The named buttons and locks of one screen, as its fields call them ("modeButton[2]").
class ScreenButtons {
public:
    struct Entry {
        std::string name;
        ll::GameObject* object;
        ll::GameObject* lock;  // the lock image shown over it, if any
    };
    void Add(std::string name, ll::GameObject* button, ll::GameObject* lock = nullptr);
    // Entries "name[i]", each paired with locks[i] when given.
    void Add(const std::string& name, const std::vector<ll::GameObject*>& buttons,
             const std::vector<ll::GameObject*>& locks = {});
    void AddLocks(const std::string& name, const std::vector<ll::GameObject*>& locks);
    const std::vector<Entry>& buttons() const { return buttons_; }
    const std::vector<Entry>& locks() const { return locks_; }

private:
    std::vector<Entry> buttons_;
    std::vector<Entry> locks_;
};

class MenuViewController : public UIViewController {
public:
    LL_COMPONENT(MenuViewController)

    ParentGate* parentGate = nullptr;          // scene field "ParentGate"
    std::vector<ll::GameObject*> scaleObject;  // squeezed horizontally on wide screens
    // Buttons grow to a finger's size on phones (FitTouchTarget).
    bool fitButtonsToFinger = true;

    // Touch kit first, then the screen: subclasses override ScreenUpdate.
    void Update() final;
    virtual void ScreenUpdate() {}

    static bool GateOpened();
    // Whether `button` exists and the point lies in its hit rectangle (with its borders).
    static bool Hit(const ll::GameObject* button, const UITouch& touch);
    // Interaction off, the sound, and the scene requested after `delay` seconds.
    void Leave(Scene target, std::string_view sfx, float delay);

    // (H * 4/3) / W: 1 on a 4:3 screen, 0.75 on 16:9.
    static float InterfaceRatio();
    // SqueezeInterface, then FitToFinger where the scene fits its buttons.
    void ScaleInterface();
    // Squeezes the scaleObject list to the screen's ratio.
    void SqueezeInterface();
    // Grows every pressable button (and the gate's keys) to a finger's size where it is smaller.
    void FitToFinger();

    // Shows `lock` (when there is one) and disables `button`, or hides the lock and enables it.
    static void SetLocked(ll::GameObject* button, ll::GameObject* lock, bool locked);
    // A lock is showing when it is active in the scene.
    static bool IsLocked(const ll::GameObject* lock);

    // The buttons and locks this screen's type tagged in its Describe, in their order.
    void ListButtons(ScreenButtons& out) const;
    // ListButtons, then the Android keys' own buttons where the scene has them (the title's quit
    // confirmation and information button).
    void ListPressable(ScreenButtons& out) const;
    virtual void FillState(nlohmann::json& /*screen*/) const {}
    // The button the autoplay bot taps on this screen; none: the bot leaves the screen alone.
    virtual ll::GameObject* AutoplayTarget() const { return nullptr; }

    static void Describe(ll::Describer<MenuViewController>& d);

protected:
    bool AcceptsTouch(const UITouch& touch) final;

private:
    void RunAutoplay();
    std::map<int, bool> behindPanel_;  // finger id -> began while a gate's panel was showing
    double autoplayTapAt_ = -1;
    bool autoplayPressed_ = false;
};

// With autoplay on, every menu screen started afterwards taps its AutoplayTarget like a child
// would, 1.5 seconds after it starts; it never answers a parental gate.
void SetMenuAutoplay(bool on);
bool MenuAutoplay();

}  // namespace letterlanes
