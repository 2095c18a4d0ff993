#pragma once
// A touch-kit controller on one screen-overlay element that tints the element while a finger
// presses it and shows a disabled tint when switched off. It never acts itself: screens hit-test
// it with UIKit::CheckPointInsideButton in their own touch-ended handlers.
//
// Press state: _curFingerId is -1 when free, the pressing finger's id after a Began inside the
// rectangle (a later Began by another finger takes the press over), and -1 again when that
// finger's touch ends or the button is disabled. A cancelled touch leaves the press as it is.
#include "engine/core/render/RenderComponents.h"
#include "touchkit/UIViewController.h"

namespace letterlanes {

class UIButton : public UIViewController {
public:
    LL_COMPONENT(UIButton)

    // Fractions of the screen trimmed from each side of the hit rectangle (negative enlarges).
    float leftBorder = 0;
    float rightBorder = 0;
    float topBorder = 0;
    float bottomBorder = 0;
    bool hightlightEffect = true;
    bool disableEffect = true;
    bool _enable = true;
    int _curFingerId = -1;
    ll::Color keyUpColor{0.5f, 0.5f, 0.5f, 1};
    ll::Color keyDownColor{0.3f, 0.3f, 0.3f, 1};
    ll::Color disableColor{0.25f, 0.25f, 0.25f, 1};

    // A disabled button neither follows input nor changes its tint.
    void Update() override;
    void OnTouchBegan(const UITouch& touch) override;
    void OnTouchMoved(const UITouch& touch) override;
    void OnTouchEnded(const UITouch& touch) override;

    void keyDown();
    void keyUp();
    void disable();
    void setEnable(bool enable);
    bool isEnable() const { return _enable; }
    // The hit rectangle in pixels (bottom-left origin), borders applied, starting above the bottom
    // kWristStrip of the screen.
    ll::Rect getRect() const;
    static constexpr float kWristStrip = 0.08f;

    // Helpers on a scene object; each does nothing when the object has no UIButton.
    static UIButton* getButton(const ll::GameObject* obj);
    static void enableButton(const ll::GameObject* obj);
    static void disableButton(const ll::GameObject* obj);
    // Whether the object is active in the hierarchy (not the button's own enable flag).
    static bool isEnableButton(const ll::GameObject* obj);
    static void setButtonBorder(const ll::GameObject* obj, float lBorder, float rBorder, float tBorder, float bBorder);
    static void setButtonHighlightEffect(const ll::GameObject* obj, bool enable);
    static void setButtonDisableEffect(const ll::GameObject* obj, bool enable);

    static void Describe(ll::Describer<UIButton>& d);

private:
    void SetTint(const ll::Color& color);
};

}  // namespace letterlanes
