#pragma once
// PlatformBackend on SDL2: window, mouse, touch, key and sensor events into the engine's input;
// focus and minimising as application focus and pause; resizes as the screen size; open URL.
//
// Input mapping: the mouse is the mouse (the game's touch kit takes it as finger 0 when there is no
// touch); SDL touch events are touches with their phases, finger ids numbered from 0 in the order
// fingers went down; arrows, Escape (and the Android back key) as back, the Menu key (or M) as the
// menu key, F11 or Alt+Enter toggles fullscreen. Tilt comes from the accelerometer where SDL has
// one; otherwise A/D tilt left/right and W/S tip the device towards upright or flat.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/Backends.h"
#include "engine/core/Math.h"
#include "engine/desktop/Context.h"

union SDL_Event;

namespace ll::desktop {

class DesktopPlatform final : public PlatformBackend {
public:
    explicit DesktopPlatform(std::shared_ptr<DesktopContext> context);
    ~DesktopPlatform() override;

    void PumpEvents(Engine& engine) override;
    // Hands the URL to the desktop's opener (xdg-open and the like) when it is a plain absolute URL:
    // a scheme, then no spaces or control characters. Anything else (an option-like "-x", a bare
    // path) is refused, since the opener takes its argument as a command-line word.
    bool OpenURL(const std::string& url) override;
    static bool IsOpenableUrl(const std::string& url);

    // One event into the engine (PumpEvents calls it for each pending event; tests feed their own).
    void HandleEvent(Engine& engine, const SDL_Event& event);
    // Simulated tilt after `dt` seconds with the tilt keys as they are held.
    Vec3 SimulatedAcceleration(float dt);
    bool hasAccelerometer() const { return sensor_ != nullptr; }

private:
    void UpdateScreen(Engine& engine);
    Vec2 WindowToPixels(float x, float y) const;
    int FingerIndex(int64_t sdlFinger, bool allocate);

    std::shared_ptr<DesktopContext> context_;
    void* sensor_ = nullptr;   // SDL_Sensor*
    bool sensorSeen_ = false;  // a sensor reading has come as an event
    std::map<int64_t, int> fingers_;
    float tiltX_ = 0;  // -1 .. 1
    float pitch_ = 0;  // radians, 0 upright .. pi/2 flat face up
    bool keyLeft_ = false, keyRight_ = false, keyUp_ = false, keyDown_ = false;
    uint64_t lastTicks_ = 0;
};

}  // namespace ll::desktop
