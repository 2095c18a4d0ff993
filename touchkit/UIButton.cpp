/*
 * Turns touches on one element into tint changes and remembers which finger holds the press.
 * Update passes control to the base controller only while the button is enabled, and the touch
 * handlers check the same flag. Hit tests go through getRect, which UIKit also uses for buttons,
 * so what tints is also what screens see as hit. The static helpers reach the same state from a
 * scene object.
 */
#include "touchkit/UIButton.h"

#include <algorithm>

#include "touchkit/UIKit.h"

namespace letterlanes {

void UIButton::Update() {
    if (_enable) UIViewController::Update();
}

void UIButton::OnTouchBegan(const UITouch& touch) {
    if (!_enable || !UIKit::CheckPointInsideRect(touch.position, getRect())) return;
    _curFingerId = touch.fingerId;
    keyDown();
}

// Sliding off restores the normal tint but keeps the finger, so sliding back in shows the press
// again.
void UIButton::OnTouchMoved(const UITouch& touch) {
    if (!_enable || touch.fingerId != _curFingerId) return;
    if (UIKit::CheckPointInsideRect(touch.position, getRect())) keyDown();
    else keyUp();
}

void UIButton::OnTouchEnded(const UITouch& touch) {
    if (!_enable || touch.fingerId != _curFingerId) return;
    keyUp();
    _curFingerId = -1;
}

void UIButton::SetTint(const ll::Color& color) {
    if (auto* element = GetComponent<ll::GUITexture>()) element->color = color;
}

void UIButton::keyDown() {
    if (hightlightEffect) SetTint(keyDownColor);
}

// Ignores hightlightEffect, unlike keyDown, so a press tinted before the effect was switched off
// is still restored.
void UIButton::keyUp() { SetTint(keyUpColor); }

void UIButton::disable() {
    if (disableEffect) SetTint(disableColor);
    // Forgetting the finger means its remaining moves and its end are ignored, even if the button
    // is enabled again before it lifts.
    _curFingerId = -1;
}

void UIButton::setEnable(bool enable) {
    _enable = enable;
    if (enable) keyUp();
    else disable();
}

ll::Rect UIButton::getRect() const {
    ll::Rect r = UIKit::GetScreenRectFromObject(gameObject(), leftBorder, rightBorder, topBorder, bottomBorder);
    // Small children rest their wrists on the bottom edge: no button takes a touch there.
    const float strip = kWristStrip * static_cast<float>(ll::Screen::height());
    // Raises the bottom edge and leaves the top where it was. On a screen 1000 high the strip is
    // 80: a rectangle at y 50 with height 100 becomes y 80 with height 70. One wholly inside the
    // strip gets height 0 and holds no point unless the caller adds a tolerance.
    if (r.y < strip) {
        r.height = std::max(0.0f, r.height - (strip - r.y));
        r.y = strip;
    }
    return r;
}

UIButton* UIButton::getButton(const ll::GameObject* obj) { return obj ? obj->GetComponent<UIButton>() : nullptr; }

void UIButton::enableButton(const ll::GameObject* obj) {
    if (UIButton* b = getButton(obj)) {
        b->_enable = true;
        b->keyUp();
    }
}

void UIButton::disableButton(const ll::GameObject* obj) {
    if (UIButton* b = getButton(obj)) {
        b->_enable = false;
        b->disable();
    }
}

bool UIButton::isEnableButton(const ll::GameObject* obj) { return getButton(obj) && obj->activeInHierarchy(); }

void UIButton::setButtonBorder(const ll::GameObject* obj, float lBorder, float rBorder, float tBorder, float bBorder) {
    if (UIButton* b = getButton(obj)) {
        b->leftBorder = lBorder;
        b->rightBorder = rBorder;
        b->topBorder = tBorder;
        b->bottomBorder = bBorder;
    }
}

void UIButton::setButtonHighlightEffect(const ll::GameObject* obj, bool enable) {
    if (UIButton* b = getButton(obj)) b->hightlightEffect = enable;
}

void UIButton::setButtonDisableEffect(const ll::GameObject* obj, bool enable) {
    if (UIButton* b = getButton(obj)) b->disableEffect = enable;
}

void UIButton::Describe(ll::Describer<UIButton>& d) {
    d.Inherit<UIViewController>();
    d.Field("leftBorder", &UIButton::leftBorder);
    d.Field("rightBorder", &UIButton::rightBorder);
    d.Field("topBorder", &UIButton::topBorder);
    d.Field("bottomBorder", &UIButton::bottomBorder);
    d.Field("hightlightEffect", &UIButton::hightlightEffect);
    d.Field("disableEffect", &UIButton::disableEffect);
    d.Field("keyUpColor", &UIButton::keyUpColor);
    d.Field("keyDownColor", &UIButton::keyDownColor);
    d.Field("disableColor", &UIButton::disableColor);
}

}  // namespace letterlanes
