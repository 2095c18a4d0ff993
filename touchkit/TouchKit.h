#pragma once
// The touch kit in one include, and the registration of its components for scene files.
#include "touchkit/AndroidButtonsManager.h"
#include "touchkit/AspectResize.h"
#include "touchkit/BuildAndroid.h"
#include "touchkit/CurrentPlatformSetting.h"
#include "touchkit/GateState.h"
#include "touchkit/ImmersiveModeEnabler.h"
#include "touchkit/ModalPanel.h"
#include "touchkit/UIButton.h"
#include "touchkit/UIKit.h"
#include "touchkit/UITouch.h"
#include "touchkit/UIViewController.h"

namespace letterlanes {

void RegisterTouchKitComponents();

}  // namespace letterlanes
