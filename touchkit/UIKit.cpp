/*
 * Turns an element's centre and size into a pixel rectangle and tests touch points against it, and
 * builds overlay elements from a texture path. The button test picks the rectangle, applies the
 * clip, then leaves the bounds to the plain rectangle test.
 */
#include "touchkit/UIKit.h"

#include "engine/core/render/RenderComponents.h"
#include "touchkit/UIButton.h"

namespace letterlanes {

ll::Rect UIKit::GetScreenRectFromObject(const ll::GameObject& obj, float leftBorder, float rightBorder, float topBorder,
                                        float bottomBorder) {
    const ll::Vec3 p = obj.transform().position();
    const ll::Vec3 s = obj.transform().lossyScale();
    const auto w = static_cast<float>(ll::Screen::width());
    const auto h = static_cast<float>(ll::Screen::height());
    // Each border moves only its own edge: at width 1000, centre 0.5, size 0.2 and left border
    // 0.05 give x 450 and width 150, so the right edge stays at 600.
    return ll::Rect{(p.x - 0.5f * s.x + leftBorder) * w, (p.y - 0.5f * s.y + bottomBorder) * h,
                    (s.x - leftBorder - rightBorder) * w, (s.y - topBorder - bottomBorder) * h};
}

bool UIKit::CheckPointInsideRect(ll::Vec2 point, const ll::Rect& rect, float toleranceX, float toleranceY) {
    return point.x >= rect.x - toleranceX && point.x < rect.x + rect.width + toleranceX &&
           point.y >= rect.y - toleranceY && point.y < rect.y + rect.height + toleranceY;
}

bool UIKit::CheckPointInsideButton(ll::Vec2 point, const ll::GameObject& obj, float toleranceX, float toleranceY) {
    const UIButton* button = obj.GetComponent<UIButton>();
    const ll::Rect rect = button ? button->getRect() : GetScreenRectFromObject(obj);
    // A button under a clip (a scrolled strip) is pressed only where it shows.
    if (const std::optional<ll::Rect> clip = ll::ScreenClip::Of(obj); clip && !clip->Contains(point)) return false;
    // The tolerance widens the rectangle but not the clip, which was tested with the bare point.
    return CheckPointInsideRect(point, rect, toleranceX, toleranceY);
}

ll::GameObject* UIKit::CreateGUITextureObject(std::string_view path) {
    // Named after the texture; the whole path would read as a hierarchy path in Find.
    const size_t slash = path.find_last_of('/');
    // "Images/Common/back" gives an object named "back"; a path without a slash is used whole.
    ll::GameObject* obj = ll::Engine::Current().CreateObject(
        std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    auto* element = obj->AddComponent<ll::GUITexture>();
    element->texture = ll::Resources::Load<ll::Texture>(path);
    element->fit = ll::GUITexture::Fit::Contain;
    return obj;
}

ll::GameObject* UIKit::CreateUIButton(std::string_view path) {
    ll::GameObject* obj = CreateGUITextureObject(path);
    obj->AddComponent<UIButton>();
    return obj;
}

}  // namespace letterlanes
