// What the page hands the game from the browser's own events, as the SDL events the desktop
// platform already reads: the device's motion sensor as SDL_SENSORUPDATE (SDL's Emscripten back end
// has no sensors), and the browser's back gesture as the Escape key (the desktop's back key).
#include <SDL.h>
#include <emscripten.h>

#include <initializer_list>

extern "C" {

// Acceleration including gravity in m/s^2, in the screen's axes (x right, y up, z out of the
// screen), as SDL reports an accelerometer: a device held upright reads y = +9.81.
EMSCRIPTEN_KEEPALIVE void ll_web_motion(float x, float y, float z) {
    SDL_Event e{};
    e.type = SDL_SENSORUPDATE;
    e.sensor.which = 0;
    e.sensor.data[0] = x;
    e.sensor.data[1] = y;
    e.sensor.data[2] = z;
    e.sensor.timestamp_us = 0;
    SDL_PushEvent(&e);
}

EMSCRIPTEN_KEEPALIVE void ll_web_back() {
    for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = SDLK_ESCAPE;
        e.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&e);
    }
}
}
