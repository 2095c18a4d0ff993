#pragma once
// The engine passes that live in the core's sub-folders: tweens, animation clips, particles and
// trigger contacts. Each is a per-engine service whose constructor adds its pass to the frame.
// All four are installed together by the first use of any of them, so a pass never adds another
// pass while the engine is running its passes (a trigger handler starting the first tween).
namespace ll {
class Engine;
void InstallCoreSystems(Engine& engine);
// Registers the components of these folders by name for scene and prefab files: BoxCollider,
// Animation, ParticleEmitter.
void RegisterCoreSystemComponents();
}  // namespace ll
