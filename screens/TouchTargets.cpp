#include "screens/TouchTargets.h"

#include <algorithm>

#include "touchkit/UIButton.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

namespace {
// Half a dp to spare, so that rounding never takes a fitted rectangle under the least size.
constexpr float kSpareDp = 0.5f;
}  // namespace

bool FitTouchTarget(ll::GameObject& button) {
    const auto w = static_cast<float>(ll::Screen::width());
    const auto h = static_cast<float>(ll::Screen::height());
    const float dpi = ll::Screen::dpi();
    if (w <= 0 || h <= 0 || dpi <= 0) return false;
    const float least = (kLeastTouchDp + kSpareDp) * dpi / 160.0f;  // pixels

    const UIButton* b = button.GetComponent<UIButton>();
    const float left = b ? b->leftBorder : 0, right = b ? b->rightBorder : 0;
    const float top = b ? b->topBorder : 0, bottom = b ? b->bottomBorder : 0;
    ll::Transform& t = button.transform();
    const ll::Vec3 size = t.lossyScale();
    if (size.x <= 0 || size.y <= 0) return false;

    // The hit rectangle is (scale - borders) x screen size; the borders do not grow with the button.
    const float k = std::max({1.0f, (least / w + left + right) / size.x, (least / h + top + bottom) / size.y});
    if (k > 1) {
        t.localScale.x *= k;
        t.localScale.y *= k;
    }

    const ll::Rect r = UIKit::GetScreenRectFromObject(button, left, right, top, bottom);
    const float strip = UIButton::kWristStrip * h;
    float dx = 0, dy = 0;
    if (r.y < strip && r.y + r.height - strip < least) dy = least - (r.y + r.height - strip);
    if (k > 1 || dy > 0) {
        // Back inside the screen, only where the growth or the lift took it out.
        dy = std::min(dy, h - (r.y + r.height));
        if (r.x < 0) dx = -r.x;
        else if (r.x + r.width > w) dx = w - (r.x + r.width);
    }
    if (dx != 0 || dy != 0) t.SetPosition(t.position() + ll::Vec3(dx / w, dy / h, 0));
    return k > 1 || dx != 0 || dy != 0;
}

}  // namespace letterlanes
