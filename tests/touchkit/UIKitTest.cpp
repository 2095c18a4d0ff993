/*
 * Checks the geometry behind the touch buttons and the ways a button comes into being. An
 * element's position, scale and borders, given as fractions of the screen, become a pixel
 * rectangle; a point is tested against that rectangle, and the button hit test joins the two
 * steps. The remaining tests create elements through UIKit and set button fields by their
 * registered names. The expected numbers hold for the fixture's 1280 x 800 screen.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/touchkit/TouchFixture.h"

namespace letterlanes {
namespace {

class UIKitTest : public testing::TouchTest {};

// Compares with a small tolerance because fractions such as 0.1 are not exact in floating point
// and rarely give whole pixels.
void ExpectRect(const ll::Rect& actual, const ll::Rect& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3);
    EXPECT_NEAR(actual.y, expected.y, 1e-3);
    EXPECT_NEAR(actual.width, expected.width, 1e-3);
    EXPECT_NEAR(actual.height, expected.height, 1e-3);
}

TEST_F(UIKitTest, ScreenRectFromPositionScaleAndBorders) {
    struct Case {
        float l, r, t, b;
        ll::Rect rect;
    };
    // Positive borders shrink the rectangle and negative ones grow it. Since y counts upwards, a
    // bottom border raises y while a top border only cuts the height: 0.025 at both edges is 20
    // pixels each, so y goes from 360 to 380 and the height from 80 to 40.
    const Case cases[] = {
        {0, 0, 0, 0, {512, 360, 256, 80}},           {0.05f, 0.05f, 0, 0, {576, 360, 128, 80}},
        {0, 0, 0.025f, 0.025f, {512, 380, 256, 40}}, {0.1f, 0, 0.05f, 0, {640, 360, 128, 40}},
        {-0.05f, -0.05f, 0, 0, {448, 360, 384, 80}},
    };
    ll::GameObject* element = Element("E", 0.5f, 0.5f, 0.2f, 0.1f);
    for (const Case& c : cases) ExpectRect(UIKit::GetScreenRectFromObject(*element, c.l, c.r, c.t, c.b), c.rect);
}

TEST_F(UIKitTest, ScreenRectUsesWorldPositionAndLossyScale) {
    ll::GameObject* parent = engine.CreateObject("Panel");
    parent->transform().localScale = {2, 1, 1};
    ll::GameObject* child = Element("E", 0.25f, 0.5f, 0.1f, 0.1f);
    // Passing false keeps the child's local values, so the parent's scale applies to them: the
    // centre becomes 0.25 x 2 = 0.5 and the width 0.1 x 2 = 0.2, the same rectangle as an
    // unparented element.
    child->transform().SetParent(&parent->transform(), false);
    ExpectRect(UIKit::GetScreenRectFromObject(*child), {512, 360, 256, 80});
}

TEST_F(UIKitTest, LeftAndBottomEdgesAreInsideRightAndTopOutside) {
    const ll::Rect rect{512, 360, 256, 80};
    struct Case {
        float x, y, tolerance;
        bool inside;
    };
    // A tolerance moves the edges outwards but keeps the rule. With 1, x runs from 511 up to but
    // not including 769, and y from 359 up to but not including 441.
    const Case cases[] = {
        {512, 360, 0, true},     {767.9f, 439.9f, 0, true}, {768, 400, 0, false}, {600, 440, 0, false},
        {511.9f, 400, 0, false}, {600, 359.9f, 0, false},   {768, 400, 1, true},  {769, 400, 1, false},
        {511, 359, 1, true},     {600, 441, 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIKit::CheckPointInsideRect({c.x, c.y}, rect, c.tolerance, c.tolerance), c.inside)
            << c.x << "," << c.y << " tolerance " << c.tolerance;
}

TEST_F(UIKitTest, ButtonHitTestUsesTheButtonsBordersAndIgnoresVisibility) {
    UIButton* button = Button();
    button->leftBorder = 0.05f;
    ll::GameObject* plain = Element("Plain", 0.5f, 0.5f, 0.2f, 0.1f);
    // The left border moves the button's edge from 512 to 576, so x = 520 misses. A tolerance of
    // 60 brings the edge to 516 and it hits. The plain element has no button and so no borders,
    // and is hit from 512 on.
    const ll::Vec2 nearLeft{520, 400};
    EXPECT_FALSE(UIKit::CheckPointInsideButton(nearLeft, button->gameObject()));
    EXPECT_TRUE(UIKit::CheckPointInsideButton(nearLeft, button->gameObject(), 60, 0));
    EXPECT_TRUE(UIKit::CheckPointInsideButton(nearLeft, *plain));
    // The hit test looks at geometry alone, so callers that care about hidden buttons must check
    // the active state themselves.
    button->gameObject().SetActive(false);
    EXPECT_TRUE(UIKit::CheckPointInsideButton({600, 400}, button->gameObject()));
    EXPECT_FALSE(UIButton::isEnableButton(&button->gameObject()));
}

TEST_F(UIKitTest, CreatedElementsCarryAnOverlayAndAButton) {
    ll::GameObject* button = UIKit::CreateUIButton("Images/Interfaces/none");
    ASSERT_NE(button->GetComponent<ll::GUITexture>(), nullptr);
    // No image is found under this path, yet the overlay component exists; only its texture is
    // null. The object is named after the last part of the path.
    EXPECT_EQ(button->GetComponent<ll::GUITexture>()->texture, nullptr);
    EXPECT_NE(UIButton::getButton(button), nullptr);
    EXPECT_EQ(button->name(), "none");
    ll::GameObject* image = UIKit::CreateGUITextureObject("Images/Interfaces/none");
    EXPECT_EQ(UIButton::getButton(image), nullptr);
}

TEST_F(UIKitTest, ButtonFieldsAreSetByNameAsInSceneFiles) {
    const ll::ComponentType* type = ll::ComponentRegistry::Find("UIButton");
    ASSERT_NE(type, nullptr);
    UIButton* button = Button();
    const ll::Json fields = ll::Json::parse(
        R"({"leftBorder": 0.05, "rightBorder": 0.05, "topBorder": -0.1, "hightlightEffect": false,
            "disableEffect": false, "keyDownColor": [0.1, 0.2, 0.3]})");
    ll::FieldContext ctx;
    ctx.engine = &engine;
    for (const auto& [name, value] : fields.items()) {
        // Names are matched as text, so each key must equal the registered name exactly, including
        // the spelling of hightlightEffect.
        const ll::FieldInfo* field = type->FindField(name);
        ASSERT_NE(field, nullptr) << name;
        field->read(*button, value, ctx);
    }
    // The side borders give x 576 and width 128 as before. The negative top border adds 0.1 x 800
    // = 80 pixels, doubling the height to 160 with y unchanged.
    ExpectRect(button->getRect(), {576, 360, 128, 160});
    EXPECT_FALSE(button->hightlightEffect);
    EXPECT_FALSE(button->disableEffect);
    // A colour written with three numbers gets an alpha of 1.
    EXPECT_EQ(button->keyDownColor, (ll::Color{0.1f, 0.2f, 0.3f, 1}));
    EXPECT_NE(ll::ComponentRegistry::Find("UIViewController"), nullptr);
}

}  // namespace
}  // namespace letterlanes
