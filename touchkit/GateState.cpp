/*
 * Fetches the GateState service of the current engine, or null when there is none.
 */
#include "touchkit/GateState.h"

namespace letterlanes {

GateState* GateState::Current() {
    ll::Engine* engine = ll::Engine::CurrentOrNull();
    return engine ? &engine->Service<GateState>() : nullptr;
}

}  // namespace letterlanes
