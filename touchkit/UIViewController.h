#pragma once
// Base of every screen controller, of the gameplay director and of every button.
//
// Each frame (Update) it first keeps the screen in the landscape orientation matching how the
// device is held, then turns the frame's touches (or, when there are none, the primary mouse
// button) into UITouch records and calls its own handlers with them. Subclasses that override
// Update call UIViewController::Update() to keep this behaviour.
#include "engine/core/Engine.h"
#include "touchkit/UITouch.h"

namespace letterlanes {

class UIViewController : public ll::Component {
public:
    LL_COMPONENT(UIViewController)

    ll::DeviceOrientation currentOrientation = ll::DeviceOrientation::Unknown;
    ll::Vec3 _lastMousePosition{0};
    bool _bCanInteract = true;  // false: no touch or mouse event reaches the handlers

    void Update() override;
    virtual bool shouldAutorotateToInterfaceOrientation(ll::ScreenOrientation /*orientation*/) { return true; }
    virtual void OnTouchBegan(const UITouch& /*touch*/) {}
    virtual void OnTouchMoved(const UITouch& /*touch*/) {}
    virtual void OnTouchEnded(const UITouch& /*touch*/) {}
    virtual void OnTouchCanceled(const UITouch& /*touch*/) {}
    virtual void onDeviceUpSideDown(ll::DeviceOrientation /*orientation*/) {}

    // Screens switch interaction off when they start leaving; nothing switches it back on.
    void SetInteractEnable(bool enable) { _bCanInteract = enable; }
    void detectOrientation();
    void detectTouch();
    void initOrientationDetection();

    // Whether this device reports its landscape orientations the other way round (certain Amazon
    // tablets, recognised by manufacturer and model).
    static bool IsSwappedLandscapeDevice();
    // Both map PortraitUpsideDown, LandscapeLeft and LandscapeRight to themselves and anything else
    // to Portrait.
    static ll::DeviceOrientation iphoneScreenOrientationToDeviceOrientation(ll::ScreenOrientation o);
    static ll::ScreenOrientation deviceOrientationToIPhoneScreenOrientation(ll::DeviceOrientation o);
    static bool isPortraitUpSideDown(ll::DeviceOrientation o) { return o == ll::DeviceOrientation::PortraitUpsideDown; }
    static bool isPortrait(ll::DeviceOrientation o) {
        return o == ll::DeviceOrientation::Portrait || o == ll::DeviceOrientation::PortraitUpsideDown;
    }
    static bool isLandscape(ll::DeviceOrientation o) {
        return o == ll::DeviceOrientation::LandscapeLeft || o == ll::DeviceOrientation::LandscapeRight;
    }

    static void Describe(ll::Describer<UIViewController>& d);

protected:
    // Asked before every touch record is handed to the handlers; false drops it. Menu screens use
    // it to keep touches meant for the parental gate's panel away from the screen behind it.
    virtual bool AcceptsTouch(const UITouch& /*touch*/) { return true; }

private:
    void Dispatch(const UITouch& touch);
};

}  // namespace letterlanes
