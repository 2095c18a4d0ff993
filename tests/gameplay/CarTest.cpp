#include "GameplayFixture.h"

#include <functional>

#include "engine/core/animation/Animation.h"
#include "engine/core/physics/Collider.h"
#include "gameplay/CarController.h"
#include "touchkit/UIKit.h"

namespace letterlanes::testing {

class CarTest : public GameplayTest {
protected:
    // Level 0 of mode 0: the instructions run for 21.5 s, so the road turns and no letter is made
    // but the ones a test puts there.
    void StartQuiet() {
        UseLevels({{"Mode1_Level1", "0,Cat"}});
        StartLevel(GameMode::First, 0);
        engine->Step();
    }
    float CarX() const { return car->moveObject->transform().position().x; }
    void PlaceCar(float x) {
        ll::Vec3 p = car->moveObject->transform().position();
        p.x = x;
        car->moveObject->transform().SetPosition(p);
    }
};

// The geometry of the road: a letter made in lane i comes under the car near the top of the drum;
// a car standing where that letter passes collects it and touches no letter of the lanes beside
// it; the outer lanes are within the car's reach.
TEST_F(CarTest, TheCarsBoxMeetsTheLetterOfItsLaneOnly) {
    StartQuiet();
    for (int lane = 0; lane < 5; ++lane) {
        ll::GameObject* letter = director->CreateLetter('A', lane);
        director->_currentLetterObject = letter;
        const float laneX =
            letter->GetComponent<LetterController>()->transform().TransformPoint(LetterController::kColliderCenter).x;
        const float reach = car->maxHorizontalMoveDistance;
        PlaceCar(std::clamp(laneX, car->_fDefaultPosX - reach, car->_fDefaultPosX + reach));
        for (int side : {-1, 1})
            if (lane + side >= 0 && lane + side < 5) director->CreateLetter('Z', lane + side);
        const int correct = director->_nTotalCorrectLetter;
        const double made = Now();
        ASSERT_TRUE(RunUntil([&] { return director->_nTotalCorrectLetter > correct; }, 3)) << "lane " << lane;
        EXPECT_NEAR(Now() - made, 1.5, 0.2) << "45 degrees at 30 degrees a second, lane " << lane;
        RunUntil([&] { return RoadLetters().empty(); }, 4);
        EXPECT_EQ(director->_nTotalWrongLetter, 0) << "lane " << lane;
    }
}

// A held arrow key starts at a quarter input, so a tap only nudges the bus, and ramps to full input,
// so that from the middle the bus reaches an outer lane within 0.4 s at the default speed, near
// what full tilt takes (1/3 s). A finger held on the road ramps the same way from its half input;
// tilt is taken as it is.
TEST_F(CarTest, HeldKeysAndFingersRampToFullInputAndReachAnOuterLaneInTimeOfFullTilt) {
    StartQuiet();
    const float w = static_cast<float>(engine->screen().width), h = static_cast<float>(engine->screen().height);
    const float x0 = CarX();
    struct Hand {
        const char* what;
        std::function<void(bool)> hold;
        float firstInput;
    };
    const std::vector<Hand> hands = {
        {"right arrow", [&](bool down) { engine->input().FeedKey(ll::KeyCode::RightArrow, down); }, 0.25f},
        {"left arrow", [&](bool down) { engine->input().FeedKey(ll::KeyCode::LeftArrow, down); }, -0.25f},
        {"finger on the right",
         [&](bool down) {
             engine->input().FeedTouch(1, down ? ll::TouchPhase::Began : ll::TouchPhase::Ended,
                                       ll::Vec2(0.8f * w, 0.4f * h));
         },
         0.5f},
    };
    for (const Hand& hand : hands) {
        SCOPED_TRACE(hand.what);
        PlaceCar(x0);
        hand.hold(true);
        engine->Step();
        EXPECT_NEAR(car->handle->transform().localEulerAngles().z, ll::Repeat360(90 * hand.firstInput), 0.01f);
        const double start = Now() - engine->deltaTime();
        ASSERT_TRUE(RunUntil([&] { return std::fabs(CarX() - x0) >= 0.5f - 1e-4f; }, 1));
        EXPECT_LE(Now() - start, 0.4);
        EXPECT_GT(Now() - start, 0.33) << "no faster than full tilt";
        EXPECT_EQ(std::fabs(car->SteeringInput()), 1.0f);
        hand.hold(false);
        engine->RunFrames(2);
    }

    // A one-frame tap of a key moves the bus by a quarter input's frame: 0.5 x 0.25 x 3 / 60.
    PlaceCar(x0);
    engine->input().FeedKey(ll::KeyCode::RightArrow, true);
    engine->Step();
    engine->input().FeedKey(ll::KeyCode::RightArrow, false);
    engine->RunFrames(5);
    EXPECT_NEAR(std::fabs(CarX() - x0), 0.5f * 0.25f * 3 / 60, 1e-4f);

    // Tilt holds its own value: a quarter tilt for a second is 0.375 units.
    PlaceCar(x0);
    engine->input().FeedAcceleration(ll::Vec3(0.25f, -1, 0));
    engine->RunFrames(60);
    EXPECT_NEAR(std::fabs(CarX() - x0), 0.375f, 0.01f);
    EXPECT_FLOAT_EQ(car->SteeringInput(), 0.25f);
}

TEST_F(CarTest, AFullTiltTurnsTheBodyToItsLimitAndTheRoadTurnsThirtyDegreesASecond) {
    StartQuiet();
    engine->input().FeedAcceleration(ll::Vec3(1, -1, 0));
    const float d0 = car->curDistance;
    engine->RunFrames(60);
    float y = car->rotateObject->transform().localEulerAngles().y;
    if (y > 180) y -= 360;
    EXPECT_NEAR(y, 30, 1e-3);
    EXPECT_NEAR(car->handle->transform().localEulerAngles().z, 90, 1e-3);
    EXPECT_NEAR(car->curDistance - d0, 30, 1e-3);
    car->ShowPauseMenu(false);
    engine->RunFrames(30);
    EXPECT_NEAR(car->curDistance - d0, 30, 1e-3);  // the road stands still while paused
}

TEST_F(CarTest, TheLeverHoldsTheSpeedBetweenOneAndFive) {
    StartQuiet();
    const float height = static_cast<float>(engine->screen().height);
    for (float drag : {0.2f, -0.3f}) {
        UITouch down;
        down.fingerId = 3;
        down.position = ll::Vec2(car->transmission->transform().position().x * engine->screen().width,
                                 car->transmission->transform().position().y * height);
        car->OnTouchBegan(down);
        UITouch move = down;
        move.phase = ll::TouchPhase::Moved;
        move.deltaPosition = ll::Vec2(0, drag * height);
        car->OnTouchMoved(move);
        car->OnTouchEnded(move);
        EXPECT_FLOAT_EQ(car->generalSpeed, drag > 0 ? 5.0f : 1.0f);
        EXPECT_FLOAT_EQ(car->carEngineAudioSource->pitch, drag > 0 ? 2.0f : 0.5f);
    }
}

TEST_F(CarTest, TheApplicationGoingToTheBackgroundOpensThePauseMenu) {
    StartQuiet();
    engine->SetPaused(true);
    engine->Step();
    engine->SetPaused(false);
    engine->RunFrames(2);
    EXPECT_TRUE(car->pause);
    engine->RunFrames(70);
    EXPECT_NEAR(car->pauseMenuUp->transform().localPosition.y, 0.0f, 1e-5f);
    car->HidePauseMenu(true);
    EXPECT_FALSE(car->pause);
}

}  // namespace letterlanes::testing

namespace letterlanes::testing {

TEST_F(CarTest, SkidsHornBackKeyAndMusicButton) {
    StartQuiet();
    auto skids = [&] { return PlayedAt("Sfx/bus_skid1").size() + PlayedAt("Sfx/bus_skid2").size(); };
    // A sudden tilt sounds a skid, at most once every 0.8 s.
    engine->RunFrames(60);
    engine->input().FeedAcceleration(ll::Vec3(0.5f, -1, 0));
    engine->RunFrames(2);
    EXPECT_EQ(skids(), 1u);
    engine->input().FeedAcceleration(ll::Vec3(0, -1, 0));
    engine->RunFrames(2);
    EXPECT_EQ(skids(), 1u);
    engine->RunFrames(60);
    engine->input().FeedAcceleration(ll::Vec3(0.5f, -1, 0));
    engine->RunFrames(2);
    EXPECT_EQ(skids(), 2u);
    // No skid while a card is shown.
    car->bCanControl = false;
    engine->RunFrames(60);
    engine->input().FeedAcceleration(ll::Vec3(-0.5f, -1, 0));
    engine->RunFrames(2);
    EXPECT_EQ(skids(), 2u);
    car->bCanControl = true;

    // The horn: the lower three quarters of the screen, outside the buttons.
    const float h = static_cast<float>(engine->screen().height), w = static_cast<float>(engine->screen().width);
    UITouch tap;
    tap.phase = ll::TouchPhase::Ended;
    tap.position = ll::Vec2(0.5f * w, 0.9f * h);
    car->OnTouchEnded(tap);
    engine->Step();
    EXPECT_TRUE(PlayedAt("Sfx/horn").empty());
    tap.position = ll::Vec2(0.5f * w, 0.5f * h);
    car->OnTouchEnded(tap);
    engine->Step();
    EXPECT_EQ(PlayedAt("Sfx/horn").size(), 1u);

    // The music button switches the music off and on.
    const ll::Rect music = UIKit::GetScreenRectFromObject(*car->musicButton);
    tap.position = ll::Vec2(music.x + music.width / 2, music.y + music.height / 2);
    car->OnTouchEnded(tap);
    EXPECT_TRUE(car->mute);
    EXPECT_EQ(gm().bgmAudioSource()->volume, 0.0f);
    EXPECT_EQ(car->musicButton->GetComponent<ll::GUITexture>()->texture, car->musicOffTexture);
    car->OnTouchEnded(tap);
    EXPECT_FALSE(car->mute);
    EXPECT_EQ(gm().bgmAudioSource()->volume, 1.0f);

    // The back key opens the pause menu and closes it again.
    for (bool expected : {true, false}) {
        engine->input().FeedKey(ll::KeyCode::Escape, true);
        engine->Step();
        engine->input().FeedKey(ll::KeyCode::Escape, false);
        engine->Step();
        EXPECT_EQ(car->pause, expected);
    }
}

}  // namespace letterlanes::testing

namespace letterlanes::testing {

// A decoy under the car counts as wrong, shakes the bus and raises a dust cloud behind it; the
// right letter makes it jump; either way the run animation is queued to follow.
TEST_F(CarTest, ContactJumpsOrShakesTheBusAndADecoyRaisesDust) {
    StartQuiet();
    auto* carController = car->moveObject->GetComponent<CarController>();
    ASSERT_NE(carController, nullptr);
    auto* animation = carController->carObject->GetComponent<ll::Animation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->IsPlaying("play_run"));

    director->CreateLetter('Q', 2);  // the car stands in lane 2
    ASSERT_TRUE(RunUntil([&] { return director->_nTotalWrongLetter == 1; }, 3));
    EXPECT_TRUE(animation->IsPlaying("play_shake"));
    EXPECT_TRUE(animation->State("play_run")->queued);
    ll::Transform* dust = car->moveObject->transform().Find("DustEmitter");
    ASSERT_NE(dust, nullptr);
    EXPECT_EQ(dust->localPosition, ll::Vec3(0, 0.1f, 0));
    EXPECT_NEAR(dust->localEulerAngles().y, 180, 1e-3);

    RunUntil([&] { return animation->IsPlaying("play_run") && !animation->IsPlaying("play_shake"); }, 2);
    director->_currentLetterObject = director->CreateLetter('A', 2);
    ASSERT_TRUE(RunUntil([&] { return director->_nTotalCorrectLetter == 1; }, 3));
    EXPECT_TRUE(animation->IsPlaying("play_jump"));
    ASSERT_TRUE(RunUntil([&] { return !animation->IsPlaying("play_jump"); }, 2));
    EXPECT_TRUE(animation->IsPlaying("play_run"));
}

}  // namespace letterlanes::testing

namespace letterlanes::testing {

// A dust prefab that cannot be built is logged; the decoy still counts and shakes the bus.
TEST_F(CarTest, ABrokenDustPrefabIsLoggedAndTheDecoyStillCounts) {
    UseLevels({{"Mode1_Level1", "0,Cat"}});
    ReplaceAsset("Prefab/BusPrefab/DustEmitter.prefab.json",
                 R"({"name": "DustEmitter", "components": [{"type": "NoSuchEmitter"}]})");
    StartLevel(GameMode::First, 0);
    engine->Step();
    ll::ScopedLogCapture log;
    director->CreateLetter('Q', 2);  // the car stands in lane 2
    ASSERT_TRUE(RunUntil([&] { return director->_nTotalWrongLetter == 1; }, 3));
    EXPECT_EQ(car->moveObject->transform().Find("DustEmitter"), nullptr);
    EXPECT_EQ(log.Count("cannot instantiate prefab"), 1u);
}

// A finger held on the road steers towards its half of the screen from half a full tilt, up to the
// same stop as the keys; the sky and the bottom strip where wrists rest steer nothing; neither a
// hold nor a resting wrist honks when it lifts, a tap still does.
TEST_F(CarTest, AFingerHeldOnTheRoadSteersToItsSideWithinTheLimits) {
    StartQuiet();
    const float w = static_cast<float>(engine->screen().width), h = static_cast<float>(engine->screen().height);
    const float x0 = CarX();
    struct Case {
        float x, y;   // share of the screen
        float moved;  // after a fifth of a second, towards the screen's right (world -x)
    };
    // Half input ramping to full, frame by frame, at 0.5 x 3 / 60 a frame of full input.
    float ramped = 0;
    for (int frame = 0; frame < 12; ++frame)
        ramped += GameplayViewController::RampedInput(0.5f, frame * kFrame, car->steerRampSeconds) * 0.5f * 3 * kFrame;
    for (const Case& k :
         {Case{0.8f, 0.4f, ramped}, Case{0.2f, 0.3f, -ramped}, Case{0.8f, 0.05f, 0}, Case{0.2f, 0.8f, 0}}) {
        SCOPED_TRACE(::testing::Message() << k.x << "," << k.y);
        PlaceCar(x0);
        const ll::Vec2 at{k.x * w, k.y * h};
        engine->input().FeedTouch(1, ll::TouchPhase::Began, at);
        engine->RunFrames(12);
        EXPECT_NEAR(x0 - CarX(), k.moved, 0.02f);
        engine->RunFrames(60);
        EXPECT_NEAR(x0 - CarX(), k.moved == 0 ? 0.0f : std::copysign(0.5f, k.moved), 1e-4f) << "held at the stop";
        engine->input().FeedTouch(1, ll::TouchPhase::Ended, at);
        engine->RunFrames(2);
    }
    EXPECT_TRUE(PlayedAt("Sfx/horn").empty()) << "holds do not honk";
    const float held = CarX();
    engine->input().FeedTouch(1, ll::TouchPhase::Began, ll::Vec2(0.8f * w, 0.4f * h));
    engine->RunFrames(3);
    engine->input().FeedTouch(1, ll::TouchPhase::Ended, ll::Vec2(0.8f * w, 0.4f * h));
    engine->RunFrames(2);
    EXPECT_EQ(PlayedAt("Sfx/horn").size(), 1u);
    EXPECT_LT(CarX(), held) << "a tap steers for as long as it lasts";
    engine->RunFrames(30);
    EXPECT_EQ(car->SteeringInput(), 0.0f);
}

// No control of the gameplay screen starts in the bottom 8 % of the screen, whatever the speed.
TEST_F(CarTest, ControlsStayClearOfTheWristStrip) {
    StartQuiet();
    const float h = static_cast<float>(engine->screen().height);
    for (float speed : {1.0f, 5.0f}) {
        car->generalSpeed = speed;
        car->UpdateTransmission();
        for (ll::GameObject* control : {car->transmission, car->musicButton, car->pauseButton}) {
            SCOPED_TRACE(control->name());
            EXPECT_GE(UIKit::GetScreenRectFromObject(*control).y, GameplayViewController::kWristStrip * h - 0.5f)
                << "at speed " << speed;
        }
    }
}

}  // namespace letterlanes::testing
