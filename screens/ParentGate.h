#pragma once
// The parental gate: a panel asking for three digits spelled out as words ("FOUR, ONE, NINE"),
// with ten digit keys. After the third digit the caller learns whether the answer was right; the
// panel closes 1 second later and the gate stays closed to the screens for 0.5 seconds more.
//
// States of the shared gate (GateOpened is one flag per running game, read by every screen):
//   Closed    -> OpenParentGate -> Asking (panel shown, GateOpened true)
//   Asking    -> third digit    -> Judged (callback called, panel still shown)
//   Judged    -> 1 s            -> Releasing (panel hidden, GateOpened still true)
//   Releasing -> 0.5 s          -> Closed
// The keys are touch-kit buttons under the panel; each carries a ParentGateButton naming the
// method it calls ("EnterAnswer4"). A key takes a tap only when the touch began on it while the
// panel was showing and on top (no other panel shown over it), so the tap that opened the gate
// never types a digit.
#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/render/RenderComponents.h"
#include "touchkit/UIViewController.h"

namespace letterlanes {

class ParentGate : public UIViewController {
public:
    LL_COMPONENT(ParentGate)

    static constexpr int QuestionDigitNumber = 3;
    static constexpr std::array<std::string_view, 10> NumberTexts = {"ZERO", "ONE", "TWO",   "THREE", "FOUR",
                                                                     "FIVE", "SIX", "SEVEN", "EIGHT", "NINE"};
    static constexpr float kCloseDelay = 1.0f;    // from the third digit to the panel closing
    static constexpr float kReleaseDelay = 0.5f;  // from the panel closing to the screens taking taps

    ll::GameObject* ParentGateGameObject = nullptr;  // the panel
    ll::GUIText* QuestionText = nullptr;
    ll::GUIText* AnswerInputText = nullptr;
    std::vector<ll::GameObject*> keys;  // the digit keys, each with a UIButton and a ParentGateButton
    std::string Answer;

    // True from the moment a gate opens until 0.5 seconds after its panel has closed.
    static bool GateOpened();
    // Whether a gate's panel is showing (Asking or Judged).
    static bool PanelShowing();

    // Ignored while a gate is open (the earlier request stays in force, this callback is dropped).
    void OpenParentGate(std::function<void(bool)> onGateClosed);
    void CreateQuestion();
    void EnterAnswer0() { EnterDigit(0); }
    void EnterAnswer1() { EnterDigit(1); }
    void EnterAnswer2() { EnterDigit(2); }
    void EnterAnswer3() { EnterDigit(3); }
    void EnterAnswer4() { EnterDigit(4); }
    void EnterAnswer5() { EnterDigit(5); }
    void EnterAnswer6() { EnterDigit(6); }
    void EnterAnswer7() { EnterDigit(7); }
    void EnterAnswer8() { EnterDigit(8); }
    void EnterAnswer9() { EnterDigit(9); }
    void CheckAnswer();
    void CloseParentGate();
    // The back key: the panel closes at once with no answer given (the caller is not called) and
    // the screens are released as after any close.
    void Dismiss();

    const std::string& question() const;
    const std::string& typed() const;
    // Whether this gate is the one holding the shared flag.
    bool isOpen() const { return owner_; }

    void Awake() override;
    void OnDestroy() override;
    void OnTouchBegan(const UITouch& touch) override;
    void OnTouchEnded(const UITouch& touch) override;
    static void Describe(ll::Describer<ParentGate>& d);

protected:
    bool AcceptsTouch(const UITouch& touch) override;

private:
    void EnterDigit(int digit);
    void Release();
    ll::GameObject* KeyAt(ll::Vec2 point) const;

    std::function<void(bool)> _onGateClosed;
    bool owner_ = false;                      // this gate opened the shared flag and has not released it
    std::map<int, ll::GameObject*> pressed_;  // finger id -> key it began on
    std::string question_;
    std::string typed_;
};

// On each digit key: names the gate method the key calls, and switches the key's button on
// whenever the key becomes active.
class ParentGateButton : public ll::Component {
public:
    LL_COMPONENT(ParentGateButton)
    std::string onClick;  // "EnterAnswer0" .. "EnterAnswer9"
    void OnEnable() override;
    static void Describe(ll::Describer<ParentGateButton>& d);
};

}  // namespace letterlanes
