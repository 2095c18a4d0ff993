/*
 * Checks easing curves on their own, then tweens of position, scale, rotation and alpha on a
 * running engine. A tween is started by a free function on an object and moves on as the engine
 * steps, so a test starts it, runs the clock to a chosen time and reads the object. Ending,
 * destroying and cancelling are checked through the count of live tweens or the object's own
 * state.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/core/tween/Tween.h"

namespace {

using ll::Vec3;

TEST(Easing, CurvesMatchTheirFormulas) {
    struct Case {
        ll::Ease ease;
        float p, expected;
    };
    // Cubic out at 0.5 is 1 - 0.5^3 = 0.875; circular in is 1 - sqrt(1 - 0.25) = 0.134. Progress
    // outside 0 to 1 is held at the ends: 2 gives 1 and -1 gives 0.
    for (const Case& c : {Case{ll::Ease::Default, 0.25f, 0.25f}, Case{ll::Ease::Linear, 0.5f, 0.5f},
                          Case{ll::Ease::CubicOut, 0.5f, 0.875f}, Case{ll::Ease::CircularIn, 0.5f, 0.1339746f},
                          Case{ll::Ease::CubicOut, 1.0f, 1.0f}, Case{ll::Ease::CircularIn, 2.0f, 1.0f},
                          Case{ll::Ease::CubicOut, -1.0f, 0.0f}})
        EXPECT_NEAR(ll::EaseValue(c.ease, c.p), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.p;
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override { obj = engine.CreateObject("Card"); }
    // Times count from the engine's start, not from the call. The small allowance keeps rounding
    // in the summed frame times from costing one frame too many.
    void RunTo(double seconds) {
        while (engine.time() + 1e-9 < seconds) engine.Step();
    }
    ll::Engine engine;
    ll::GameObject* obj = nullptr;
};

TEST_F(TweenTest, MoveWaitsForItsDelayStartsFromWhereTheObjectIsThenAndEndsOnTheTarget) {
    // Three seconds of delay and one of movement: under way from 3 to 4.
    ll::tween::MoveLocal(*obj, Vec3(1, 0, 0), 1, {3});
    RunTo(2.0);
    EXPECT_EQ(obj->transform().localPosition, Vec3(0));
    obj->transform().localPosition = Vec3(-1, 0, 0);  // moved during the delay
    // Halfway from -1 to 1 is 0; a start remembered from the call, 0, would give 0.5.
    RunTo(3.5);
    EXPECT_NEAR(obj->transform().localPosition.x, 0.0f, 0.02f);
    RunTo(4.0);
    EXPECT_FLOAT_EQ(obj->transform().localPosition.x, 1.0f);
    engine.Step();
    EXPECT_EQ(ll::tween::Count(engine), 0u);
}

// Each tween runs from where its object stands when it begins, not from zero.
TEST_F(TweenTest, ScaleAndCubicOutMoveAreEasedOnTheVirtualClock) {
    obj->transform().localPosition = Vec3(0, 4, 0);
    ll::tween::ScaleLocal(*obj, Vec3(0, 0, 1), 1);
    // At half time the move has covered 0.875 of the way from 4 to 2 and stands at 2.25.
    ll::tween::MoveLocalY(*obj, 2, 1, {0, ll::Ease::CubicOut});
    RunTo(0.5);
    EXPECT_NEAR(obj->transform().localScale.x, 0.5f, 1e-4f);
    EXPECT_NEAR(obj->transform().localPosition.y, 4 - 2 * 0.875f, 1e-4f);
    RunTo(1.0);
    EXPECT_EQ(obj->transform().localScale, Vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(obj->transform().localPosition.y, 2.0f);
}

TEST_F(TweenTest, RotateByAFullTurnPassesHalfAndReturnsToTheStartOrientation) {
    obj->transform().SetLocalEulerAngles(Vec3(0, 30, 0));
    // Start and end are the same orientation, so blending between the two would not move at all.
    // Half the turn gives 30 + 180 = 210, the whole 390, which reads as 30.
    ll::tween::RotateBy(*obj, Vec3(0, 1, 0), 360, 1);
    RunTo(0.5);
    EXPECT_NEAR(obj->transform().localEulerAngles().y, 210.0f, 0.1f);
    RunTo(1.0);
    EXPECT_NEAR(obj->transform().localEulerAngles().y, 30.0f, 0.01f);
}

TEST_F(TweenTest, AlphaFadesMaterialsAndOverlaysOfTheObjectAndItsChildren) {
    ll::GameObject* child = engine.CreateObject("Text", obj);
    auto* text = child->AddComponent<ll::GUIText>();
    auto* tex = obj->AddComponent<ll::GUITexture>();
    tex->color = ll::Color(0.5f, 0.5f, 0.5f, 0.5f);
    ll::tween::Alpha(*obj, 0.6f, 0);  // no delay, no duration: at once
    EXPECT_EQ(text->color.a, 0.6f);
    EXPECT_EQ(tex->color.a, 0.6f);
    ll::tween::Alpha(*obj, 0, 0.5f, {1});
    // One second of delay and a quarter of the half second: half faded, from 0.6 to 0.3.
    RunTo(1.25);
    EXPECT_NEAR(text->color.a, 0.3f, 0.02f);
    RunTo(1.5);
    EXPECT_EQ(text->color.a, 0.0f);
    EXPECT_EQ(tex->color.r, 0.5f);  // colour kept, only alpha faded
}

TEST_F(TweenTest, ADestroyedObjectEndsItsTweensQuietly) {
    ll::tween::MoveLocal(*obj, Vec3(5), 2);
    RunTo(0.5);
    ll::Destroy(obj);
    engine.Step();
    engine.Step();
    // The tween had until second 2 to run, so an empty count this early comes from the object's
    // end.
    EXPECT_EQ(ll::tween::Count(engine), 0u);
}

TEST_F(TweenTest, CancelAllStopsAnObjectsTweens) {
    ll::tween::MoveLocal(*obj, Vec3(5), 1);
    ll::tween::ScaleLocal(*obj, Vec3(5), 1);
    EXPECT_TRUE(ll::tween::IsTweening(*obj));
    ll::tween::CancelAll(*obj);
    // Runs out the full second the tweens would have taken; the object stays where it was and does
    // not jump to the target.
    RunTo(1.0);
    EXPECT_FALSE(ll::tween::IsTweening(*obj));
    EXPECT_EQ(obj->transform().localPosition, Vec3(0));
}

}  // namespace
