/*
 * Turns the engine's polled input into handler calls and sets the screen orientation from the
 * device's. Real touches and mouse events both become UITouch records and pass through Dispatch,
 * so the AcceptsTouch filter and the choice of handler by phase sit in one place. The mouse path
 * carries state between frames in _lastMousePosition, from which drag deltas are computed.
 * Orientation handling keeps no state of its own and runs even while interaction is switched off.
 */
#include "touchkit/UIViewController.h"

#include "touchkit/BuildAndroid.h"

namespace letterlanes {

void UIViewController::Update() {
    detectOrientation();
    detectTouch();
}

bool UIViewController::IsSwappedLandscapeDevice() {
    const std::optional<std::string>& maker = BuildAndroid::MANUFACTURER();
    // An unknown manufacturer counts as not swapped, and the comparison is case-sensitive.
    if (!maker || *maker != "Amazon") return false;
    const std::string model = BuildAndroid::MODEL().value_or("");
    return (model.starts_with("KF") && model != "KFOT") || model == "WFJWI" || model == "KFJWA";
}

void UIViewController::detectOrientation() {
    using ll::DeviceOrientation;
    using ll::ScreenOrientation;
    const DeviceOrientation device = ll::Input::deviceOrientation();
    // Any other reading, portrait included, leaves the screen orientation as it was.
    if (device != DeviceOrientation::LandscapeLeft && device != DeviceOrientation::LandscapeRight) return;
    const bool left = device == DeviceOrientation::LandscapeLeft;
    const bool swapped = IsSwappedLandscapeDevice();
    // The comparison acts as an exclusive or: LandscapeLeft gives LandscapeLeft on an ordinary
    // device (true != false) but LandscapeRight on a swapped one (true != true).
    ll::Screen::SetOrientation(left != swapped ? ScreenOrientation::LandscapeLeft : ScreenOrientation::LandscapeRight);
}

void UIViewController::Dispatch(const UITouch& touch) {
    if (!AcceptsTouch(touch)) return;
    switch (touch.phase) {
        case ll::TouchPhase::Began: OnTouchBegan(touch); break;
        case ll::TouchPhase::Moved: OnTouchMoved(touch); break;
        case ll::TouchPhase::Ended: OnTouchEnded(touch); break;
        case ll::TouchPhase::Canceled: OnTouchCanceled(touch); break;
        case ll::TouchPhase::Stationary: break;
    }
}

void UIViewController::detectTouch() {
    if (!_bCanInteract) return;
    const int count = ll::Input::touchCount();
    if (count > 0) {
        for (int i = 0; i < count; ++i) {
            const ll::Touch& t = ll::Input::GetTouch(i);
            Dispatch(UITouch{t.fingerId, t.tapCount, t.deltaTime, t.position, t.deltaPosition, t.phase});
            // Interaction is checked once per frame: a handler that switches it off still gets
            // the rest of this frame's touches.
        }
        // Frames with touches never reach the mouse code, so a press reported both ways is not
        // delivered twice.
        return;
    }
    if (ll::Application::platform() == ll::RuntimePlatform::IPhonePlayer) return;

    const ll::Vec3 mouse = ll::Input::mousePosition();
    const ll::Vec2 at{mouse.x, mouse.y};
    if (ll::Input::GetMouseButtonDown(0)) {
        Dispatch(UITouch{0, 0, 0, at, ll::Vec2(0), ll::TouchPhase::Began});
    } else if (ll::Input::GetMouseButtonUp(0)) {
        // Press and release are tested before movement, so a frame yields at most one mouse event;
        // movement in the release frame shows only in the position of Ended, whose delta is zero.
        Dispatch(UITouch{0, 0, 0, at, ll::Vec2(0), ll::TouchPhase::Ended});
    } else if (ll::Input::GetMouseButton(0) && glm::length(mouse - _lastMousePosition) > 0) {
        const ll::Vec3 delta = mouse - _lastMousePosition;
        Dispatch(UITouch{0, 0, ll::Time::deltaTime(), at, ll::Vec2(delta.x, delta.y), ll::TouchPhase::Moved});
    }
    // Stored after the delta is taken, and also while the button is up, so a drag from (100, 50)
    // to (104, 47) reports (4, -3).
    _lastMousePosition = mouse;
}

void UIViewController::initOrientationDetection() {
    // Starts from the screen's orientation, not the device's; detectOrientation does not update
    // this field.
    currentOrientation = iphoneScreenOrientationToDeviceOrientation(ll::Screen::orientation());
}

ll::DeviceOrientation UIViewController::iphoneScreenOrientationToDeviceOrientation(ll::ScreenOrientation o) {
    switch (o) {
        case ll::ScreenOrientation::PortraitUpsideDown: return ll::DeviceOrientation::PortraitUpsideDown;
        case ll::ScreenOrientation::LandscapeLeft: return ll::DeviceOrientation::LandscapeLeft;
        case ll::ScreenOrientation::LandscapeRight: return ll::DeviceOrientation::LandscapeRight;
        default: return ll::DeviceOrientation::Portrait;
    }
}

ll::ScreenOrientation UIViewController::deviceOrientationToIPhoneScreenOrientation(ll::DeviceOrientation o) {
    switch (o) {
        case ll::DeviceOrientation::PortraitUpsideDown: return ll::ScreenOrientation::PortraitUpsideDown;
        case ll::DeviceOrientation::LandscapeLeft: return ll::ScreenOrientation::LandscapeLeft;
        case ll::DeviceOrientation::LandscapeRight: return ll::ScreenOrientation::LandscapeRight;
        // Unknown also lands here, so converting there and back does not restore it.
        default: return ll::ScreenOrientation::Portrait;
    }
}

void UIViewController::Describe(ll::Describer<UIViewController>& /*d*/) {}

}  // namespace letterlanes
