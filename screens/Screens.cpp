/*
 * Registers the menu components and describes the live menu screen as JSON. FillScreenState finds
 * the screen through its base class, asks it for its buttons and locks, adds the gate's state and
 * lets the screen append its own entries. Every rectangle passes through TopLeftRect, so the
 * report uses one coordinate system although the touch kit counts from the bottom.
 */
#include "screens/Screens.h"

#include <cmath>

#include "screens/GarageViewController.h"
#include "screens/LevelCompleteViewController.h"
#include "screens/LevelSelectionViewController.h"
#include "screens/ModeSelectionViewController.h"
#include "screens/MyWordsViewController.h"
#include "screens/ParentGate.h"
#include "screens/ParentViewController.h"
#include "screens/PrivacyViewController.h"
#include "screens/ThemeSelectionViewController.h"
#include "screens/TitleViewController.h"
#include "touchkit/AndroidButtonsManager.h"
#include "touchkit/UIButton.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

// A new menu component needs a line here before a scene file can name it.
void RegisterScreensComponents() {
    ll::RegisterComponent<MenuViewController>();
    ll::RegisterComponent<ParentGate>();
    ll::RegisterComponent<ParentGateButton>();
    ll::RegisterComponent<TitleViewController>();
    ll::RegisterComponent<ModeSelectionViewController>();
    ll::RegisterComponent<ThemeSelectionViewController>();
    ll::RegisterComponent<LevelSelectionViewController>();
    ll::RegisterComponent<LevelCompleteViewController>();
    ll::RegisterComponent<GarageViewController>();
    ll::RegisterComponent<ParentViewController>();
    ll::RegisterComponent<PrivacyViewController>();
    ll::RegisterComponent<MyWordsViewController>();
}

namespace {

// A hit rectangle turned from the touch kit's bottom-left origin to the top-left one.
nlohmann::json TopLeftRect(const ll::Rect& r) {
    // The top edge is the screen height less the rectangle's upper end: at height 1080, y 100 and
    // height 50 give 930.
    const auto h = static_cast<float>(ll::Screen::height());
    // Rounds to two decimals in double, so 12.346 is written as 12.35 without the stray digits of
    // a float.
    auto round = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
    return nlohmann::json::array({round(r.x), round(h - (r.y + r.height)), round(r.width), round(r.height)});
}

ll::Rect HitRect(const ll::GameObject& o) {
    // A UIButton supplies its own rectangle, which can differ from the object's drawn area by the
    // button's borders; an object without one is measured as drawn.
    const UIButton* b = o.GetComponent<UIButton>();
    return b ? b->getRect() : UIKit::GetScreenRectFromObject(o);
}

nlohmann::json GateState(const ParentGate* gate) {
    nlohmann::json g;
    // The flag is shared by all gates, so this can be true even when the gate passed in is null or
    // is not the one that opened.
    g["open"] = ParentGate::GateOpened();
    g["question"] = gate ? gate->question() : "";
    g["typed"] = gate ? gate->typed() : "";
    nlohmann::json keys = nlohmann::json::object();
    if (gate)
        for (const ll::GameObject* key : gate->keys) {
            if (!key) continue;
            const auto* binding = key->GetComponent<ParentGateButton>();
            const std::string method = binding ? binding->onClick : "";
            // "EnterAnswer4" is the key "4".
            const std::string digit = method.size() > 11 ? method.substr(11) : key->name();
            keys[digit] = TopLeftRect(HitRect(*key));
        }
    g["keys"] = std::move(keys);
    return g;
}

}  // namespace

void FillScreenState(nlohmann::json& state) {
    ll::Engine* engine = ll::Engine::CurrentOrNull();
    // Without an engine or a menu screen the function returns before touching state, so no
    // "screen" entry is added.
    if (!engine) return;
    const MenuViewController* screen = engine->FindObjectOfType<MenuViewController>();
    if (!screen) return;
    nlohmann::json out;
    out["controller"] = std::string(screen->Type().name);
    ScreenButtons list;
    screen->ListPressable(list);
    if (const auto* keys = engine->FindObjectOfType<AndroidButtonsManager>())
        out["quitConfirmation"] = keys->_userState == AndroidButtonsManager::USERSTATE::RETURNCLICKED;
    nlohmann::json buttons = nlohmann::json::object();
    for (const ScreenButtons::Entry& e : list.buttons()) {
        // Buttons not set in the scene are left out of the report, while inactive ones stay in it
        // with "active" false.
        if (!e.object) continue;
        const UIButton* b = e.object->GetComponent<UIButton>();
        buttons[e.name] = {{"rect", TopLeftRect(HitRect(*e.object))},
                           {"active", e.object->activeInHierarchy()},
                           {"enabled", b ? b->isEnable() : true},
                           {"locked", MenuViewController::IsLocked(e.lock)}};
    }
    out["buttons"] = std::move(buttons);
    nlohmann::json locks = nlohmann::json::object();
    for (const ScreenButtons::Entry& e : list.locks())
        if (e.object)
            locks[e.name] = {{"rect", TopLeftRect(UIKit::GetScreenRectFromObject(*e.object))},
                             {"active", e.object->activeInHierarchy()}};
    out["locks"] = std::move(locks);
    // The screen's own gate comes first; otherwise a gate found in the engine is used, and
    // GateState copes with null.
    const ParentGate* gate = screen->parentGate ? screen->parentGate : engine->FindObjectOfType<ParentGate>();
    out["gate"] = GateState(gate);
    // Called after the shared entries are in place, so a screen that writes one of their names
    // replaces it.
    screen->FillState(out);
    state["screen"] = std::move(out);
}

}  // namespace letterlanes
