/*
 * Puts the engine's component types into the registry; it must run before a scene file naming them
 * is built.
 */
#include "engine/core/Registration.h"

#include "engine/core/Audio.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/core/tween/CoreSystems.h"

namespace ll {

void RegisterEngineComponents() {
    RegisterComponent<AudioSource>();
    RegisterComponent<AudioListener>();
    RegisterRenderComponents();
    RegisterCoreSystemComponents();  // colliders, animation, particles
}

}  // namespace ll
