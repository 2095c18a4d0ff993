/*
 * Calls the engine's registration first and then that of each game library in turn, keeping no
 * state of its own between calls.
 */
#include "screens/GameComponents.h"

#include "engine/core/Registration.h"
#include "gameplay/Gameplay.h"
#include "screens/Screens.h"
#include "services/VantorController.h"
#include "shell/ShellComponents.h"
#include "touchkit/TouchKit.h"

namespace letterlanes {

void RegisterGameComponents() {
    ll::RegisterEngineComponents();
    RegisterShellComponents();
    RegisterTouchKitComponents();
    RegisterGameplayComponents();
    RegisterScreensComponents();
    RegisterServicesComponents();
}

}  // namespace letterlanes
