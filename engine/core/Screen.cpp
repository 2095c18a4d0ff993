/*
 * Forwards each static call to the ScreenState of the current engine. The engine is looked up anew
 * through state() every time, so values follow a change of current engine and nothing is cached
 * here.
 */
#include "engine/core/Screen.h"

#include "engine/core/Engine.h"

namespace ll {

ScreenState& Screen::state() { return Engine::Current().screen(); }
int Screen::width() { return state().width; }
int Screen::height() { return state().height; }
float Screen::dpi() { return state().dpi; }
ScreenOrientation Screen::orientation() { return state().orientation; }
// Like the other setters, this only stores the value in the shared state; it calls no backend, so
// whoever applies the setting has to read it from there.
void Screen::SetOrientation(ScreenOrientation o) { state().orientation = o; }
bool Screen::autorotateToPortrait() { return state().autorotateToPortrait; }
bool Screen::autorotateToPortraitUpsideDown() { return state().autorotateToPortraitUpsideDown; }
bool Screen::autorotateToLandscapeLeft() { return state().autorotateToLandscapeLeft; }
bool Screen::autorotateToLandscapeRight() { return state().autorotateToLandscapeRight; }
void Screen::SetAutorotateToPortrait(bool v) { state().autorotateToPortrait = v; }
void Screen::SetAutorotateToPortraitUpsideDown(bool v) { state().autorotateToPortraitUpsideDown = v; }
void Screen::SetAutorotateToLandscapeLeft(bool v) { state().autorotateToLandscapeLeft = v; }
void Screen::SetAutorotateToLandscapeRight(bool v) { state().autorotateToLandscapeRight = v; }
int Screen::sleepTimeout() { return state().sleepTimeout; }
void Screen::SetSleepTimeout(int v) { state().sleepTimeout = v; }

}  // namespace ll
