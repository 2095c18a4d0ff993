/*
 * Watches what UIViewController hands to its touch handlers by way of a subclass that stores each
 * record. Input is fed first and takes effect in the next engine step, so Frame clears the store,
 * steps once and returns what that single frame produced. Touches and the mouse arrive through the
 * same handlers, with touches taking precedence. Further tests follow the device posture through
 * to the screen orientation, and a fixture for the iPhone platform repeats the mouse check there.
 */
#include <gtest/gtest.h>

#include "tests/touchkit/TouchFixture.h"

namespace letterlanes {
namespace {

using ll::TouchPhase;

// Keeps every record its handlers receive, in order.
class Recorder : public UIViewController {
public:
    LL_COMPONENT(Recorder)
    std::vector<UITouch> got;
    void OnTouchBegan(const UITouch& t) override { got.push_back(t); }
    void OnTouchMoved(const UITouch& t) override { got.push_back(t); }
    void OnTouchEnded(const UITouch& t) override { got.push_back(t); }
    void OnTouchCanceled(const UITouch& t) override { got.push_back(t); }
};

class UIViewControllerTest : public testing::TouchTest {
protected:
    // The engine is built in the base constructor, so the platform has to be handed up here and
    // cannot be changed by a test later.
    explicit UIViewControllerTest(ll::RuntimePlatform platform = ll::RuntimePlatform::LinuxPlayer)
        : TouchTest(platform) {}
    Recorder* recorder = engine.CreateObject("Screen")->AddComponent<Recorder>();
    // The records of one frame.
    std::vector<UITouch> Frame() {
        // Clearing before the step keeps earlier records out of the result. The caller gets a
        // copy, which the next call does not touch.
        recorder->got.clear();
        engine.Step();
        return recorder->got;
    }
    void Mouse(bool down, ll::Vec2 at) { engine.input().FeedMouseButton(0, down, at); }
    void MouseTo(ll::Vec2 at) { engine.input().FeedMouseMove(at); }
};

TEST_F(UIViewControllerTest, TouchesAreDispatchedInOrderWithTheirFieldsAndStationaryOnesSkipped) {
    engine.input().FeedTouch(3, TouchPhase::Began, {10, 20});
    engine.input().FeedTouch(5, TouchPhase::Began, {30, 40});
    std::vector<UITouch> got = Frame();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].fingerId, 3);
    EXPECT_EQ(got[0].position, ll::Vec2(10, 20));
    EXPECT_EQ(got[0].tapCount, 1);
    EXPECT_EQ(got[1].fingerId, 5);
    EXPECT_EQ(got[1].phase, TouchPhase::Began);

    EXPECT_TRUE(Frame().empty());  // both stationary

    // Finger 5 is fed first, yet the record of finger 3 comes out first, so dispatch does not
    // follow the order of feeding within a frame.
    engine.input().FeedTouch(5, TouchPhase::Moved, {35, 50});
    engine.input().FeedTouch(3, TouchPhase::Canceled, {10, 20});
    got = Frame();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(got[1].phase, TouchPhase::Moved);
    // The difference from the last position: (35 - 30, 50 - 40).
    EXPECT_EQ(got[1].deltaPosition, ll::Vec2(5, 10));
    EXPECT_FLOAT_EQ(got[1].deltaTime, engine.fixedStep());

    // While a touch is down the mouse is not read.
    Mouse(true, {500, 500});
    // Finger 3 is gone but finger 5 is still down and stationary, so it gives no record of its own
    // and still keeps the mouse out.
    got = Frame();
    EXPECT_TRUE(got.empty());
}

TEST_F(UIViewControllerTest, MouseGivesOneRecordPerFrameAndMovesOnlyWhenItMoves) {
    Mouse(true, {100, 100});
    std::vector<UITouch> got = Frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].phase, TouchPhase::Began);
    // Mouse records use finger 0 and a tap count of 0, whereas a real touch in the test above
    // reports a tap count of 1.
    EXPECT_EQ(got[0].fingerId, 0);
    EXPECT_EQ(got[0].tapCount, 0);
    EXPECT_EQ(got[0].position, ll::Vec2(100, 100));

    EXPECT_TRUE(Frame().empty());  // held still

    // The first pass goes from (100, 100) to (110, 90), a delta of (10, -10); the second goes on
    // to (130, 90), a delta of (20, 0). The old x is read before the move is fed.
    for (float x : {110.0f, 130.0f}) {
        const float from = static_cast<float>(engine.input().mousePosition().x);
        MouseTo({x, 90});
        got = Frame();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].phase, TouchPhase::Moved);
        EXPECT_EQ(got[0].deltaPosition, ll::Vec2(x - from, x == 110.0f ? -10 : 0));
        EXPECT_FLOAT_EQ(got[0].deltaTime, engine.fixedStep());
    }

    Mouse(false, {130, 90});
    got = Frame();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].phase, TouchPhase::Ended);
    // The button is released where the last move ended, so the final record carries no movement.
    EXPECT_EQ(got[0].deltaPosition, ll::Vec2(0));

    MouseTo({200, 200});  // moving with the button up gives nothing
    EXPECT_TRUE(Frame().empty());
}

TEST_F(UIViewControllerTest, SwitchedOffControllerGetsNothingButStillFollowsTheDevice) {
    // The switch cuts off touches and the mouse alike, but the posture fed in the same frame must
    // still turn the screen.
    recorder->SetInteractEnable(false);
    engine.input().FeedDeviceOrientation(ll::DeviceOrientation::LandscapeRight);
    engine.input().FeedTouch(1, TouchPhase::Began, {10, 10});
    Mouse(true, {10, 10});
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(engine.screen().orientation, ll::ScreenOrientation::LandscapeRight);
}

TEST_F(UIViewControllerTest, DesktopFollowsTheLandscapeSidesAndIgnoresOtherPostures) {
    using D = ll::DeviceOrientation;
    using S = ll::ScreenOrientation;
    struct Case {
        D device;
        S screen;
    };
    // The rows build on one another, since one engine runs through them in order: Portrait keeps
    // the LandscapeRight of the row before, and the postures after LandscapeLeft keep that side.
    // Reordering the rows changes the expected values.
    const Case cases[] = {{D::LandscapeRight, S::LandscapeRight},
                          {D::Portrait, S::LandscapeRight},
                          {D::LandscapeLeft, S::LandscapeLeft},
                          {D::FaceUp, S::LandscapeLeft},
                          {D::PortraitUpsideDown, S::LandscapeLeft},
                          {D::FaceDown, S::LandscapeLeft},
                          {D::Unknown, S::LandscapeLeft}};
    for (const Case& c : cases) {
        engine.input().FeedDeviceOrientation(c.device);
        engine.Step();
        EXPECT_EQ(engine.screen().orientation, c.screen) << static_cast<int>(c.device);
    }
    // Off Android there is no maker or model, so the sides are not swapped.
    EXPECT_EQ(BuildAndroid::MANUFACTURER(), std::nullopt);
    EXPECT_EQ(BuildAndroid::MODEL(), std::nullopt);
}

TEST_F(UIViewControllerTest, OrientationHelpers) {
    using D = ll::DeviceOrientation;
    using S = ll::ScreenOrientation;
    EXPECT_EQ(UIViewController::iphoneScreenOrientationToDeviceOrientation(S::LandscapeRight), D::LandscapeRight);
    // Values with no counterpart on the other side fall back to portrait, as AutoRotation does
    // here and FaceUp below.
    EXPECT_EQ(UIViewController::iphoneScreenOrientationToDeviceOrientation(S::AutoRotation), D::Portrait);
    EXPECT_EQ(UIViewController::deviceOrientationToIPhoneScreenOrientation(D::PortraitUpsideDown), S::PortraitUpsideDown);
    EXPECT_EQ(UIViewController::deviceOrientationToIPhoneScreenOrientation(D::FaceUp), S::Portrait);
    EXPECT_TRUE(UIViewController::isPortrait(D::PortraitUpsideDown));
    EXPECT_FALSE(UIViewController::isLandscape(D::FaceDown));
    recorder->initOrientationDetection();
    // No posture has been fed in this test, so LandscapeLeft is what detection starts from.
    EXPECT_EQ(recorder->currentOrientation, D::LandscapeLeft);
}

class IPhoneControllerTest : public UIViewControllerTest {
protected:
    IPhoneControllerTest() : UIViewControllerTest(ll::RuntimePlatform::IPhonePlayer) {}
};

TEST_F(IPhoneControllerTest, MouseIsNotReadOnIPhone) {
    Mouse(true, {100, 100});
    EXPECT_TRUE(Frame().empty());
    // The touch gets through with the mouse button still held, which shows that the empty frame
    // came from ignoring the mouse and not from an idle controller.
    engine.input().FeedTouch(1, TouchPhase::Began, {10, 10});
    EXPECT_EQ(Frame().size(), 1u);
}

}  // namespace
}  // namespace letterlanes
