#pragma once
// Rectangles of screen-overlay elements and hit tests against them.
//
// An element's object position x, y is its centre and its scale x, y its size, as fractions of the
// screen from the bottom-left corner. Rectangles are in pixels in the same space as touches. None
// of these tests looks at whether the object is active or visible.
#include <string_view>

#include "engine/core/Engine.h"

namespace letterlanes {

class UIKit {
public:
    // Borders are fractions of the screen trimmed from each side (negative ones enlarge).
    static ll::Rect GetScreenRectFromObject(const ll::GameObject& obj, float leftBorder = 0, float rightBorder = 0,
                                            float topBorder = 0, float bottomBorder = 0);
    // Left and bottom edges are inside, right and top edges outside; tolerances in pixels.
    static bool CheckPointInsideRect(ll::Vec2 point, const ll::Rect& rect, float toleranceX = 0, float toleranceY = 0);
    // Against the object's UIButton rectangle (with its borders) when it has one, else its plain one.
    static bool CheckPointInsideButton(ll::Vec2 point, const ll::GameObject& obj, float toleranceX = 0,
                                       float toleranceY = 0);
    // A new object with a screen-overlay texture loaded from `path` (none when missing).
    static ll::GameObject* CreateGUITextureObject(std::string_view path);
    static ll::GameObject* CreateUIButton(std::string_view path);
};

}  // namespace letterlanes
