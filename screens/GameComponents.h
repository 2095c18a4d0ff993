#pragma once
// Every component type the game's scenes and prefabs may name: the engine's own and those of the
// shell, the touch kit, gameplay, the menu screens and the services. The program, the test
// fixtures and the benchmarks that load the game's scenes all register through this one function.
// Here because the screens' library is the one that stands on all the others.
namespace letterlanes {

// Registers them with the component registry; calling it again changes nothing.
void RegisterGameComponents();

}  // namespace letterlanes
