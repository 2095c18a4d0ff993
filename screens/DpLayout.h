#pragma once
// Laying screen objects out in dp (a finger's units) rather than in fractions of the screen, for the
// layouts made for small screens: x from the screen's centre line, y up from its bottom edge.
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/render/RenderComponents.h"

namespace letterlanes {

float Dp(float pixels);
float ScreenWidthDp();
float ScreenHeightDp();

// Places an object (a child of a squeezed interface, or of nothing) at a centre and, when given, a
// size, all in dp.
void PlaceDp(ll::GameObject* o, float x, float y, float w = 0, float h = 0);
void PlaceDp(ll::GUIText* label, float x, float y);
void Show(ll::GameObject* o, bool shown);
void Show(ll::GUIText* label, bool shown);

}  // namespace letterlanes
