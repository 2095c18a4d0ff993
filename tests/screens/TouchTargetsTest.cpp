// Fitting a button to a finger: nothing changes where the layout's size is enough (a tablet); on a
// phone the button grows about its centre with its proportions kept, is lifted where the wrist strip
// cuts it, and stays on the screen.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "screens/TouchTargets.h"
#include "touchkit/UIButton.h"
#include "touchkit/UIKit.h"

namespace letterlanes::testing {
namespace {

struct Layout {
    ll::Vec2 position, size;  // fractions of the screen, as a scene sets them
};
struct Fitted {
    ll::Rect hit;  // pixels, bottom-left origin
    ll::Vec3 scale;
    bool changed;
};

Fitted Fit(int w, int h, float dpi, const Layout& l, float border = 0) {
    ll::EngineConfig config;
    config.screen.width = w;
    config.screen.height = h;
    config.screen.dpi = dpi;
    ll::Engine engine(std::move(config));
    ll::GameObject* button = engine.CreateObject("Button");
    button->AddComponent<ll::GUITexture>();
    button->AddComponent<UIButton>()->topBorder = border;
    button->transform().localPosition = {l.position.x, l.position.y, 0};
    button->transform().localScale = {l.size.x, l.size.y, 1};
    const bool changed = FitTouchTarget(*button);
    return {button->GetComponent<UIButton>()->getRect(), button->transform().localScale, changed};
}

float Dp(float px, float dpi) { return px * 160 / dpi; }

TEST(TouchTargets, ATabletKeepsTheLayoutAsDrawn) {
    const Layout parent{{0.14f, 0.93f}, {0.18f, 0.098f}};  // 78 px tall: 58 dp at 213 dpi
    const Fitted f = Fit(1280, 800, 213, parent);
    EXPECT_FALSE(f.changed);
    EXPECT_FLOAT_EQ(f.scale.x, 0.18f);
    EXPECT_FLOAT_EQ(f.scale.y, 0.098f);
}

TEST(TouchTargets, OnAPhoneAButtonGrowsAboutItsCentreToAFingersSize) {
    struct Case {
        int w, h;
        float dpi;
    };
    for (const Case& c : {Case{1280, 800, 320}, Case{1280, 720, 320}, Case{1920, 1080, 400}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const Layout parent{{0.14f, 0.6f}, {0.18f, 0.098f}};
        const Fitted f = Fit(c.w, c.h, c.dpi, parent);
        EXPECT_TRUE(f.changed);
        EXPECT_GE(Dp(f.hit.height, c.dpi), kLeastTouchDp);
        EXPECT_LT(Dp(f.hit.height, c.dpi), kLeastTouchDp + 1) << "grown no more than needed";
        EXPECT_NEAR(f.scale.x / f.scale.y, 0.18f / 0.098f, 1e-4) << "the picture keeps its proportions";
        EXPECT_NEAR(f.hit.x + f.hit.width / 2, 0.14f * c.w, 0.5f);
        EXPECT_NEAR(f.hit.y + f.hit.height / 2, 0.6f * c.h, 0.5f);
    }
    // A border trims the hit rectangle, not the picture: the growth makes up for it.
    const Fitted bordered = Fit(1280, 720, 320, {{0.5f, 0.5f}, {0.3f, 0.14f}}, 0.02f);
    EXPECT_GE(Dp(bordered.hit.height, 320), kLeastTouchDp);
}

TEST(TouchTargets, ButtonsCutByTheWristStripAreLiftedAndGrownOnesStayOnTheScreen) {
    // The title's start button stands half in the strip: big enough on a tablet, cut to 44 dp on a phone.
    const Layout start{{0.5f, 0.13f}, {0.225f, 0.144f}};
    EXPECT_FALSE(Fit(1280, 800, 213, start).changed);
    const Fitted lifted = Fit(1280, 720, 320, start);
    EXPECT_TRUE(lifted.changed);
    EXPECT_GE(Dp(lifted.hit.height, 320), kLeastTouchDp);
    EXPECT_NEAR(lifted.hit.y, UIButton::kWristStrip * 720, 0.5f);

    // Grown past the top-left corner: moved back in.
    const Fitted corner = Fit(1280, 720, 320, {{0.03f, 0.97f}, {0.06f, 0.06f}});
    EXPECT_NEAR(corner.hit.x, 0, 0.5f);
    EXPECT_NEAR(corner.hit.y + corner.hit.height, 720, 0.5f);
    EXPECT_GE(Dp(corner.hit.width, 320), kLeastTouchDp);
}

}  // namespace
}  // namespace letterlanes::testing
