#pragma once
// Registers the engine's own component types by name so scene files can use them.
// Sub-systems of the core (physics, tweens, animation, particles) register theirs here too.
namespace ll {
void RegisterEngineComponents();
}  // namespace ll
