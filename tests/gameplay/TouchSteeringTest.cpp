// Steering with a finger held on the road, in the cases where a finger does something else than
// press and lift: it is taken away, held across the pause menu, slid across, held on a button, or
// held a little longer than a tap.
#include "GameplayFixture.h"

#include "touchkit/UIKit.h"

namespace letterlanes::testing {

class TouchSteeringTest : public GameplayTest {
protected:
    // Level 0 of mode 0: the instructions run for 21.5 s, so the road turns and no letter comes.
    void SetUp() override {
        GameplayTest::SetUp();
        UseLevels({{"Mode1_Level1", "0,Cat"}});
        StartLevel(GameMode::First, 0);
        engine->Step();
        car->tiltOverride = 0.0f;  // a device lying flat
    }
    ll::Vec2 At(float x, float y) const {
        return {x * static_cast<float>(engine->screen().width), y * static_cast<float>(engine->screen().height)};
    }
    static ll::Vec2 Centre(const ll::GameObject& o) {
        const ll::Rect r = UIKit::GetScreenRectFromObject(o);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Touch(ll::TouchPhase phase, ll::Vec2 at, int finger = 1) { engine->input().FeedTouch(finger, phase, at); }
    float CarX() const { return car->moveObject->transform().position().x; }
};

TEST_F(TouchSteeringTest, ACanceledTouchStopsSteering) {
    Touch(ll::TouchPhase::Began, At(0.8f, 0.4f));
    engine->RunFrames(10);
    ASSERT_GT(car->SteeringInput(), 0.0f);
    Touch(ll::TouchPhase::Canceled, At(0.8f, 0.4f));
    engine->RunFrames(2);
    EXPECT_EQ(car->SteeringInput(), 0.0f);
    const float x = CarX();
    engine->RunFrames(30);
    EXPECT_FLOAT_EQ(CarX(), x);
    EXPECT_TRUE(PlayedAt("Sfx/horn").empty());
}

// The pause menu takes the finger's steering away; when play resumes the same finger, still down,
// does not steer again (it would pull the car aside with nobody meaning it).
TEST_F(TouchSteeringTest, AFingerHeldAcrossPauseAndResumeDoesNotSteerAfterIt) {
    Touch(ll::TouchPhase::Began, At(0.8f, 0.4f));
    engine->RunFrames(10);
    ASSERT_GT(car->SteeringInput(), 0.0f);
    engine->input().FeedKey(ll::KeyCode::Escape, true);
    engine->Step();
    engine->input().FeedKey(ll::KeyCode::Escape, false);
    engine->RunFrames(30);
    ASSERT_TRUE(car->pause);
    engine->input().FeedKey(ll::KeyCode::Escape, true);
    engine->Step();
    engine->input().FeedKey(ll::KeyCode::Escape, false);
    engine->RunFrames(2);
    ASSERT_FALSE(car->pause);
    Touch(ll::TouchPhase::Moved, At(0.85f, 0.4f));
    engine->RunFrames(30);
    EXPECT_EQ(car->SteeringInput(), 0.0f);
    Touch(ll::TouchPhase::Ended, At(0.85f, 0.4f));
    engine->RunFrames(2);
    EXPECT_EQ(car->SteeringInput(), 0.0f);
}

TEST_F(TouchSteeringTest, SlidingTheFingerToTheOtherSideTurnsTheOtherWay) {
    Touch(ll::TouchPhase::Began, At(0.8f, 0.4f));
    engine->RunFrames(10);
    EXPECT_GT(car->SteeringInput(), 0.0f);
    Touch(ll::TouchPhase::Moved, At(0.2f, 0.4f));
    engine->RunFrames(2);
    EXPECT_LT(car->SteeringInput(), 0.0f);
    Touch(ll::TouchPhase::Moved, At(0.7f, 0.5f));
    engine->RunFrames(2);
    EXPECT_GT(car->SteeringInput(), 0.0f);
    Touch(ll::TouchPhase::Ended, At(0.7f, 0.5f));
    engine->RunFrames(2);
    EXPECT_EQ(car->SteeringInput(), 0.0f);
}

// A finger held on the pause or the music button steers nothing, and the button still acts when
// it lifts. The buttons are moved down over the road, where a finger would otherwise steer (on
// some screens they reach below the sky line).
TEST_F(TouchSteeringTest, HoldingAButtonNeitherSteersNorLosesItsPress) {
    for (ll::GameObject* button : {car->musicButton, car->pauseButton}) {
        ASSERT_NE(button, nullptr);
        SCOPED_TRACE(button->name());
        ll::Vec3 p = button->transform().position();
        p.y = 0.5f;
        button->transform().SetPosition(p);
        const float h = Centre(*button).y / static_cast<float>(engine->screen().height);
        ASSERT_GT(h, GameplayViewController::kWristStrip);
        ASSERT_LT(h, GameplayViewController::kSkyLine);
        const float x = CarX();
        Touch(ll::TouchPhase::Began, Centre(*button));
        engine->RunFrames(60);
        EXPECT_EQ(car->SteeringInput(), 0.0f);
        EXPECT_FLOAT_EQ(CarX(), x);
        Touch(ll::TouchPhase::Ended, Centre(*button));
        engine->RunFrames(2);
    }
    EXPECT_TRUE(car->mute);
    EXPECT_TRUE(car->pause);
    EXPECT_TRUE(PlayedAt("Sfx/horn").empty());
}

// A tap (up to 0.3 s) honks; anything longer steered and does not, however short of a long hold.
TEST_F(TouchSteeringTest, OnlyATapHonks) {
    struct Case {
        int frames;  // held, at 60 a second
        size_t horns;
    };
    size_t horns = 0;
    for (const Case& c : {Case{6, 1}, Case{16, 1}, Case{20, 0}, Case{27, 0}, Case{35, 0}, Case{60, 0}}) {
        SCOPED_TRACE(c.frames);
        Touch(ll::TouchPhase::Began, At(0.8f, 0.4f));
        engine->RunFrames(c.frames);
        Touch(ll::TouchPhase::Ended, At(0.8f, 0.4f));
        engine->RunFrames(2);
        horns += c.horns;
        EXPECT_EQ(PlayedAt("Sfx/horn").size(), horns);
    }
}

}  // namespace letterlanes::testing
