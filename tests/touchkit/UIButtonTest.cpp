/*
 * Drives one on-screen button with touches and follows two things after every frame: its tint and
 * the finger it holds in _curFingerId, where -1 means no press. The fixture's Touch feeds a single
 * event and steps the engine once, so each call is one frame. Later tests switch the highlight or
 * the button itself off and check which of the two still changes. The last one calls the static
 * helpers on objects with and without a button.
 */
#include <gtest/gtest.h>

#include "tests/touchkit/TouchFixture.h"

namespace letterlanes {
namespace {

using ll::TouchPhase;

class UIButtonTest : public testing::TouchTest {
protected:
    // The base class has already built the engine when this runs. It must stay declared before
    // untinted, which reads the new button's colour, because members are initialised in
    // declaration order.
    UIButton* button = Button();
    const ll::Color untinted = Tint(button);  // the element's own colour before any input
    // The button covers x 512 to 768 and y 360 to 440, so (600, 400) lies inside it and (100, 100)
    // well outside.
    static constexpr float kInX = 600, kInY = 400, kOutX = 100, kOutY = 100;
};

TEST_F(UIButtonTest, PressFollowsTheFingerThatBeganInside) {
    // Beginning outside and sliding in does not press.
    Touch(1, TouchPhase::Began, kOutX, kOutY);
    Touch(1, TouchPhase::Moved, kInX, kInY);
    // A finger that began outside is not adopted when it slides in, so its release over the button
    // sets no colour either.
    EXPECT_EQ(Tint(button), untinted);
    EXPECT_EQ(button->_curFingerId, -1);
    Touch(1, TouchPhase::Ended, kInX, kInY);
    EXPECT_EQ(Tint(button), untinted);

    struct Step {
        TouchPhase phase;
        float x, y;
        ll::Color tint;
        int finger;
    };
    // Sliding out shows the key-up colour but keeps finger 2, which is why sliding back in presses
    // the button again. Only the end of the touch resets the finger to -1.
    const Step steps[] = {
        {TouchPhase::Began, kInX, kInY, button->keyDownColor, 2},
        {TouchPhase::Moved, kOutX, kOutY, button->keyUpColor, 2},
        {TouchPhase::Moved, kInX, kInY, button->keyDownColor, 2},
        {TouchPhase::Ended, kInX, kInY, button->keyUpColor, -1},
    };
    for (const Step& s : steps) {
        Touch(2, s.phase, s.x, s.y);
        EXPECT_EQ(Tint(button), s.tint) << static_cast<int>(s.phase);
        EXPECT_EQ(button->_curFingerId, s.finger);
    }
}

TEST_F(UIButtonTest, SecondFingerTakesThePressOver) {
    Touch(1, TouchPhase::Began, kInX, kInY);
    Touch(2, TouchPhase::Began, kInX + 10, kInY);
    EXPECT_EQ(button->_curFingerId, 2);
    // Finger 1 lost the press when finger 2 began on the button, so neither its move outside nor
    // its end may release the button.
    Touch(1, TouchPhase::Moved, kOutX, kOutY);
    EXPECT_EQ(Tint(button), button->keyDownColor);
    Touch(1, TouchPhase::Ended, kOutX, kOutY);
    EXPECT_EQ(Tint(button), button->keyDownColor);
    EXPECT_EQ(button->_curFingerId, 2);
    Touch(2, TouchPhase::Ended, kInX, kInY);
    EXPECT_EQ(Tint(button), button->keyUpColor);
    EXPECT_EQ(button->_curFingerId, -1);
}

TEST_F(UIButtonTest, CancelledTouchLeavesThePressAsItIs) {
    Touch(4, TouchPhase::Began, kInX, kInY);
    Touch(4, TouchPhase::Canceled, kInX, kInY);
    // One more frame shows that the press is not dropped late either: a cancelled touch does not
    // count as a release here.
    engine.Step();
    EXPECT_EQ(Tint(button), button->keyDownColor);
    EXPECT_EQ(button->_curFingerId, 4);
}

TEST_F(UIButtonTest, WithoutHighlightAPressKeepsTheTintButReleaseSetsKeyUp) {
    // The flag governs only the key-down tint. The finger is still tracked, and its release still
    // sets the key-up colour.
    UIButton::setButtonHighlightEffect(&button->gameObject(), false);
    Touch(1, TouchPhase::Began, kInX, kInY);
    EXPECT_EQ(Tint(button), untinted);
    EXPECT_EQ(button->_curFingerId, 1);
    Touch(1, TouchPhase::Ended, kInX, kInY);
    EXPECT_EQ(Tint(button), button->keyUpColor);
}

TEST_F(UIButtonTest, DisablingReleasesThePressAndStopsFollowingInput) {
    struct Case {
        bool disableEffect;
        bool pressedTintStays;
    };
    // Without disableEffect the key-down colour stays on the disabled button; with it the button
    // takes disableColor. Either way the finger is let go at once.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.disableEffect);
        // Undoes the disabling done at the end of the previous pass.
        button->setEnable(true);
        button->disableEffect = c.disableEffect;
        Touch(1, TouchPhase::Began, kInX, kInY);
        button->setEnable(false);
        EXPECT_EQ(button->_curFingerId, -1);
        EXPECT_EQ(Tint(button), c.pressedTintStays ? button->keyDownColor : button->disableColor);
        EXPECT_FALSE(button->isEnable());
        // Finger 1 is still down from before the disabling. Neither its release nor a fresh press
        // by finger 2 may alter the tint or the held finger.
        const ll::Color frozen = Tint(button);
        Touch(1, TouchPhase::Ended, kInX, kInY);
        Touch(2, TouchPhase::Began, kInX, kInY);
        EXPECT_EQ(Tint(button), frozen);
        EXPECT_EQ(button->_curFingerId, -1);
        // Lifts finger 2 so that the next pass starts with no touch down.
        Touch(2, TouchPhase::Ended, kInX, kInY);
    }
    UIButton::enableButton(&button->gameObject());
    EXPECT_TRUE(button->isEnable());
    EXPECT_EQ(Tint(button), button->keyUpColor);
}

TEST_F(UIButtonTest, StaticHelpersIgnoreObjectsWithoutAButton) {
    ll::GameObject* image = Element("Image", 0.5f, 0.5f, 0.2f, 0.1f);
    const ll::Color before = image->GetComponent<ll::GUITexture>()->color;
    UIButton::disableButton(image);
    UIButton::setButtonBorder(image, 1, 1, 1, 1);
    UIButton::enableButton(nullptr);
    EXPECT_EQ(UIButton::getButton(image), nullptr);
    // The image is active, but without a button component the answer is still false.
    EXPECT_FALSE(UIButton::isEnableButton(image));
    EXPECT_EQ(image->GetComponent<ll::GUITexture>()->color, before);

    // Borders are fractions of the screen: 0.05 of 1280 is 64 pixels, so the left edge moves from
    // 512 to 576 and the width shrinks from 256 to 128.
    UIButton::setButtonBorder(&button->gameObject(), 0.05f, 0.05f, 0, 0);
    EXPECT_NEAR(button->getRect().x, 576, 1e-3);
    EXPECT_NEAR(button->getRect().width, 128, 1e-3);
    UIButton::disableButton(&button->gameObject());
    EXPECT_FALSE(button->isEnable());
    EXPECT_TRUE(UIButton::isEnableButton(&button->gameObject()));  // active, whatever its own flag says
}

}  // namespace
}  // namespace letterlanes
