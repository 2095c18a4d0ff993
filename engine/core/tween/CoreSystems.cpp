/*
 * Asks the engine for the four services in one fixed order. The tween code calls this before each
 * use of its list, so it must bear repeated calls; component registration is separate and needs no
 * engine.
 */
#include "engine/core/tween/CoreSystems.h"

#include "engine/core/Engine.h"
#include "engine/core/animation/Animation.h"
#include "engine/core/particles/ParticleEmitter.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/tween/Tween.h"

namespace ll {

void InstallCoreSystems(Engine& engine) {
    engine.Service<tween::TweenService>();
    engine.Service<AnimationService>();
    engine.Service<ParticleService>();
    engine.Service<physics::TriggerService>();
}

void RegisterCoreSystemComponents() {
    RegisterComponent<BoxCollider>();
    RegisterComponent<Animation>();
    RegisterComponent<ParticleEmitter>();
}

}  // namespace ll
