#pragma once
// Whether a parental gate holds the screens: set by the gate (screens/ParentGate.h), read by every
// screen and by the Android keys. One per running game (a service of the engine). The release is a
// moment on the game clock rather than a delayed call of the gate's object, so a gate whose scene
// unloads still lets go on time.
#include <functional>

#include "engine/core/Engine.h"

namespace letterlanes {

class GateState {
public:
    explicit GateState(ll::Engine&) {}
    // The state of the current engine; none outside a running game.
    static GateState* Current();

    const void* owner = nullptr;  // the gate holding the flag
    bool panel = false;           // its panel is showing
    double releaseAt = -1;        // game time at which a closed gate lets go
    // Closes the showing panel without an answer (set by the gate while its panel shows).
    std::function<void()> dismiss;

    bool Opened() const { return owner || ll::Time::timeAsDouble() < releaseAt; }
};

}  // namespace letterlanes
