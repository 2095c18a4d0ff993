/*
 * Runs the frame, touch filtering, button lists, locks and autoplay that menu screens share.
 * Update gives the frame to the touch kit first, then to the bot, then to the screen's own
 * ScreenUpdate. Button tables are kept per type name: DeclaredButtons hands one out to be filled,
 * ListButtons runs it against a screen, and ListPressable adds the Android keys. FitToFinger
 * enlarges that combined set together with the gate's keys.
 */
#include "screens/MenuViewController.h"

#include <map>

#include "screens/ButtonDescriber.h"
#include "screens/ParentGate.h"
#include "screens/TouchTargets.h"
#include "shell/GlobalManager.h"
#include "touchkit/AndroidButtonsManager.h"
#include "touchkit/ModalPanel.h"
#include "touchkit/UIButton.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

namespace {
bool gMenuAutoplay = false;
constexpr double kAutoplayDelay = 1.5;
}  // namespace

void SetMenuAutoplay(bool on) { gMenuAutoplay = on; }
bool MenuAutoplay() { return gMenuAutoplay; }

void ScreenButtons::Add(std::string name, ll::GameObject* button, ll::GameObject* lock) {
    buttons_.push_back({std::move(name), button, lock});
    if (lock) locks_.push_back({buttons_.back().name + ".lock", lock, nullptr});
}

void ScreenButtons::Add(const std::string& name, const std::vector<ll::GameObject*>& buttons,
                        const std::vector<ll::GameObject*>& locks) {
    // A shorter lock list is fine: with six buttons and four locks, entries 4 and 5 get a null
    // lock. Unlike the single-button form above, this one leaves locks_ alone; AddLocks fills it.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons_.push_back({name + "[" + std::to_string(i) + "]", buttons[i], i < locks.size() ? locks[i] : nullptr});
}

void ScreenButtons::AddLocks(const std::string& name, const std::vector<ll::GameObject*>& locks) {
    for (size_t i = 0; i < locks.size(); ++i) locks_.push_back({name + "[" + std::to_string(i) + "]", locks[i], nullptr});
}

void MenuViewController::Update() {
    UIViewController::Update();
    if (gMenuAutoplay) RunAutoplay();
    ScreenUpdate();
}

bool MenuViewController::GateOpened() { return ParentGate::GateOpened(); }

bool MenuViewController::AcceptsTouch(const UITouch& touch) {
    // A touch belongs to whatever was showing when it began: one that began on a gate's panel is
    // the panel's until it ends.
    bool& behind = behindPanel_[touch.fingerId];
    // The answer is fixed when the touch begins, so closing the panel midway does not let that
    // touch through. A finger whose beginning was not seen here gets false from operator[] and is
    // accepted.
    if (touch.phase == ll::TouchPhase::Began) behind = ParentGate::PanelShowing() || ModalPanel::AnyShowing();
    // Copied before the erase below, which destroys the map entry that `behind` refers to.
    const bool accept = !behind;
    if (touch.phase == ll::TouchPhase::Ended || touch.phase == ll::TouchPhase::Canceled)
        behindPanel_.erase(touch.fingerId);
    return accept;
}

bool MenuViewController::Hit(const ll::GameObject* button, const UITouch& touch) {
    return button && UIKit::CheckPointInsideButton(touch.position, *button);
}

void MenuViewController::Leave(Scene target, std::string_view sfx, float delay) {
    SetInteractEnable(false);
    GlobalManager& manager = GlobalManager::Main();
    manager.PlaySfx(sfx);
    manager.LoadLevel(target, delay);
}

float MenuViewController::InterfaceRatio() {
    // Worked in floats so that integer division cannot truncate the ratio: a 2000 x 1000 screen
    // gives 1333.3 / 2000, about 0.67.
    return (static_cast<float>(ll::Screen::height()) * 4.0f / 3.0f) / static_cast<float>(ll::Screen::width());
}

void MenuViewController::ScaleInterface() {
    SqueezeInterface();
    // Fitted after the squeeze, which their world size depends on.
    if (fitButtonsToFinger) FitToFinger();
}

void MenuViewController::SqueezeInterface() {
    const float r = InterfaceRatio();
    // The scale is set, not multiplied, so a second call does not squeeze twice; whatever local
    // scale the object had is replaced.
    for (ll::GameObject* o : scaleObject)
        if (o) o->transform().localScale = {r, 1, 1};
}

void MenuViewController::FitToFinger() {
    ScreenButtons pressable;
    ListPressable(pressable);
    for (const ScreenButtons::Entry& e : pressable.buttons())
        if (e.object) FitTouchTarget(*e.object);
    const ParentGate* gate = parentGate ? parentGate : ll::Engine::Current().FindObjectOfType<ParentGate>();
    if (gate)
        for (ll::GameObject* key : gate->keys)
            if (key) FitTouchTarget(*key);
}

namespace {
std::map<std::string, std::vector<detail::ButtonLister>, std::less<>>& ButtonTables() {
    static std::map<std::string, std::vector<detail::ButtonLister>, std::less<>> tables;
    return tables;
}
}  // namespace

std::vector<detail::ButtonLister>& detail::DeclaredButtons(std::string_view type) {
    auto& tables = ButtonTables();
    auto it = tables.find(type);
    // Map entries never move, so a reference returned earlier stays valid while other types are
    // added.
    if (it == tables.end()) it = tables.emplace(std::string(type), std::vector<ButtonLister>{}).first;
    return it->second;
}

void MenuViewController::ListButtons(ScreenButtons& out) const {
    const auto& tables = ButtonTables();
    // Looked up under the object's own type name; a type without a table lists nothing.
    const auto it = tables.find(Type().name);
    if (it == tables.end()) return;
    for (const detail::ButtonLister& list : it->second) list(*this, out);
}

void MenuViewController::ListPressable(ScreenButtons& out) const {
    ListButtons(out);
    if (const auto* keys = ll::Engine::Current().FindObjectOfType<AndroidButtonsManager>()) {
        out.Add("_infoBtn", keys->_infoBtn);
        out.Add("_ConfirmBack", keys->_ConfirmBack);
        out.Add("_ReturnFromBack", keys->_ReturnFromBack);
    }
}

void MenuViewController::SetLocked(ll::GameObject* button, ll::GameObject* lock, bool locked) {
    // A button without a lock image is still disabled when locked, but IsLocked then answers false
    // for it.
    if (lock) lock->SetActive(locked);
    if (locked) UIButton::disableButton(button);
    else UIButton::enableButton(button);
}

bool MenuViewController::IsLocked(const ll::GameObject* lock) { return lock && lock->activeInHierarchy(); }

// The bot presses its target like a finger would, through the frame's input: down in one frame,
// up in the next, at the centre of the target's hit rectangle.
void MenuViewController::RunAutoplay() {
    ll::GameObject* target = AutoplayTarget();
    if (!target || !_bCanInteract) return;
    const double now = ll::Time::timeAsDouble();
    // A negative time means no tap is planned yet, so the wait starts at the first frame with a
    // target and interaction on, not at the screen's start. If that is at 10.0 s, the press comes
    // at 11.5, the release one frame later, and the next press 1.5 s after the release.
    if (autoplayTapAt_ < 0) autoplayTapAt_ = now + kAutoplayDelay;
    // The tiny tolerance keeps a rounding error from costing a frame. An open gate holds the tap
    // back without moving its planned time.
    if (now + 1e-9 < autoplayTapAt_ || GateOpened()) return;
    const UIButton* button = target->GetComponent<UIButton>();
    const ll::Rect r = button ? button->getRect() : UIKit::GetScreenRectFromObject(*target);
    const ll::Vec2 centre{r.x + r.width / 2, r.y + r.height / 2};
    // A fingerId no real touch uses, so the bot's tap never mixes with a player's.
    constexpr int kBotFinger = 9;
    engine().input().FeedTouch(kBotFinger, autoplayPressed_ ? ll::TouchPhase::Ended : ll::TouchPhase::Began, centre);
    autoplayPressed_ = !autoplayPressed_;
    if (!autoplayPressed_) autoplayTapAt_ = now + kAutoplayDelay;  // tap again later if still here
}

void MenuViewController::Describe(ll::Describer<MenuViewController>& d) {
    d.Inherit<UIViewController>();
    d.Field("ParentGate", &MenuViewController::parentGate);
    d.Field("scaleObject", &MenuViewController::scaleObject);
    d.Field("fitButtonsToFinger", &MenuViewController::fitButtonsToFinger);
}

}  // namespace letterlanes
