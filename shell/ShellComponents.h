#pragma once
// Small components of the game shell: the start-up component of the first scene, the persistence
// marker, the screen-sleep switch and the sound-effect player's marker.
#include "engine/core/Engine.h"

namespace letterlanes {

// In the first scene: asks for the title scene on its first frame, which also creates the manager.
class GameInitialization : public ll::Component {
public:
    LL_COMPONENT(GameInitialization)
    void Start() override;
    // Erases every stored preference of the game.
    void deleteAllSaves();
    void setLightsOutMode() {}
    static void Describe(ll::Describer<GameInitialization>& d);
};

// Marks its object to survive scene loads as soon as the object is created.
class DontDestroyOnLoad : public ll::Component {
public:
    LL_COMPONENT(DontDestroyOnLoad)
    void Awake() override;
};

class ScreenStateManager {
public:
    static void DisableScreenSleep();
    static void EnableScreenSleep();
};

// Keeps the screen awake while its scene is loaded.
class InGameScreenStateControl : public ll::Component {
public:
    LL_COMPONENT(InGameScreenStateControl)
    void Start() override;
    void OnDestroy() override;
};

// On the "SoundPlayer" object, whose AudioSource is the sound-effect channel: keeps the object
// across scene loads.
class SoundPlayer : public ll::Component {
public:
    LL_COMPONENT(SoundPlayer)
    void Start() override;
};

// Registers the shell's components by name for scene files.
void RegisterShellComponents();

}  // namespace letterlanes
