/*
 * Turns dp into the screen fractions that transforms hold, taking out the parent's position and
 * scale so that a child lands on the same screen spot under a different parent.
 */
#include "screens/DpLayout.h"

namespace letterlanes {

float Dp(float pixels) { return pixels * 160.0f / ll::Screen::dpi(); }
float ScreenWidthDp() { return Dp(static_cast<float>(ll::Screen::width())); }
float ScreenHeightDp() { return Dp(static_cast<float>(ll::Screen::height())); }

void PlaceDp(ll::GameObject* o, float x, float y, float w, float h) {
    if (!o) return;
    const float W = ScreenWidthDp(), H = ScreenHeightDp();
    ll::Transform& t = o->transform();
    const ll::Transform* parent = t.parent();
    const ll::Vec3 origin = parent ? parent->position() : ll::Vec3(0);
    const ll::Vec3 scale = parent ? parent->lossyScale() : ll::Vec3(1);
    // With W = 400 and no parent, x = 100 gives 0.5 + 0.25 = 0.75.
    t.localPosition = {(0.5f + x / W - origin.x) / scale.x, (y / H - origin.y) / scale.y, t.localPosition.z};
    // Without both sizes above 0 the object keeps its scale; z is kept either way.
    if (w > 0 && h > 0) t.localScale = {w / W / scale.x, h / H / scale.y, t.localScale.z};
}
void PlaceDp(ll::GUIText* label, float x, float y) {
    if (label) PlaceDp(&label->gameObject(), x, y);
}
void Show(ll::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}
void Show(ll::GUIText* label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}

}  // namespace letterlanes
