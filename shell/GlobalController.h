#pragma once
// The component on the persistent "GlobalManager" object: performs scene loads (at once or after a
// delay, by the delayed call "LoadNextScene") and keeps the screen in landscape.
#include "engine/core/Engine.h"
#include "shell/Scene.h"

namespace letterlanes {

class GlobalController : public ll::Component {
public:
    LL_COMPONENT(GlobalController)

    Scene nextScene = Scene::None;  // waiting to be loaded; None when no load is pending

    // Stores the request; a later request made before the delay ends replaces it, and the load
    // then serves the later scene at the earlier time.
    void LoadLevel(Scene scene, float delay);
    void LoadNextScene();
    // Follows the device between the two landscape orientations.
    void UpdateOrientation();
    void Reactive();

    // Marks the object persistent and allows rotation to the two landscape orientations only.
    void Awake() override;
    // Applies the orientation, then switches its own object off for one step ("Reactive").
    void Start() override;

    static void Describe(ll::Describer<GlobalController>& d);
};

}  // namespace letterlanes
