/*
 * Drives the car and the road from player input. Touch handlers only record state (the lever's
 * speed, the steering finger, the pause flags), and Update turns that state into motion once a
 * frame: it picks one steering value from -1 to 1, then moves the car, leans its body and camera,
 * spins the wheels and rolls the road with it. Start must run first, because it stores the rest
 * pose that the limits and camera angles are measured from. While paused, Update stops before any
 * of the motion, so car and road stand still.
 */
#include "gameplay/GameplayViewController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/tween/Tween.h"
#include "shell/GlobalManager.h"
#include "touchkit/UIKit.h"

namespace letterlanes {

namespace {
// Maps an Euler angle read as 0..360 to a signed one, so 350 becomes -10. Without it a small lean
// to one side would look like almost a full turn to the camera easing in Update.
float Signed(float degrees) { return degrees > 180 ? degrees - 360 : degrees; }
}  // namespace

// The strings are the names the fields are described under, so renaming one breaks data that uses
// the old name. Tuning values and object links are listed; running state such as pause and
// curDistance is not.
void GameplayViewController::Describe(ll::Describer<GameplayViewController>& d) {
    d.Inherit<UIViewController>();
    d.Field("generalSpeed", &GameplayViewController::generalSpeed);
    d.Field("transmissionBaseY", &GameplayViewController::transmissionBaseY);
    d.Field("transmissionTravel", &GameplayViewController::transmissionTravel);
    d.Field("generalSpeedMin", &GameplayViewController::generalSpeedMin);
    d.Field("generalSpeedMax", &GameplayViewController::generalSpeedMax);
    d.Field("horizontalMoveSpeed", &GameplayViewController::horizontalMoveSpeed);
    d.Field("maxHorizontalMoveDistance", &GameplayViewController::maxHorizontalMoveDistance);
    d.Field("maxRotateAngle", &GameplayViewController::maxRotateAngle);
    d.Field("maxRotateCameraAngle", &GameplayViewController::maxRotateCameraAngle);
    d.Field("rotateSceneSpeed", &GameplayViewController::rotateSceneSpeed);
    d.Field("transmission", &GameplayViewController::transmission);
    d.Field("handle", &GameplayViewController::handle);
    d.Field("moveObject", &GameplayViewController::moveObject);
    d.Field("rotateObject", &GameplayViewController::rotateObject);
    d.Field("frontLeftWheel", &GameplayViewController::frontLeftWheel);
    d.Field("frontRightWheel", &GameplayViewController::frontRightWheel);
    d.Field("RearWheel", &GameplayViewController::RearWheel);
    d.Field("carCamera", &GameplayViewController::carCamera);
    d.Field("tiltCamera", &GameplayViewController::tiltCamera);
    d.Field("sceneObject", &GameplayViewController::sceneObject);
    d.Field("carEngineAudioSource", &GameplayViewController::carEngineAudioSource);
    d.Field("pauseButton", &GameplayViewController::pauseButton);
    d.Field("continueButton", &GameplayViewController::continueButton);
    d.Field("exitButton", &GameplayViewController::exitButton);
    d.Field("pauseMenuUp", &GameplayViewController::pauseMenuUp);
    d.Field("pauseMenuDown", &GameplayViewController::pauseMenuDown);
    d.Field("scaleObject", &GameplayViewController::scaleObject);
    d.Field("musicButton", &GameplayViewController::musicButton);
    d.Field("musicOnTexture", &GameplayViewController::musicOnTexture);
    d.Field("musicOffTexture", &GameplayViewController::musicOffTexture);
    d.Field("cameraFollowCar", &GameplayViewController::cameraFollowCar);
    d.Field("tiltCameraEnable", &GameplayViewController::tiltCameraEnable);
    d.Field("steerRampSeconds", &GameplayViewController::steerRampSeconds);
}

void GameplayViewController::Start() {
    // The rest pose has to be captured before the first Update moves anything: the sideways limits
    // and the lean are offsets from these values.
    if (moveObject) _fDefaultPosX = moveObject->transform().position().x;
    if (rotateObject) _fDefaultRotateY = rotateObject->transform().localEulerAngles().y;
    if (tiltCamera) _fDefaultCameraPos = tiltCamera->transform().position();
    if (carCamera) _fDefaultCameraRotateZ = carCamera->transform().localEulerAngles().z;
    UpdateTransmission();
    GlobalManager& gm = GlobalManager::Main();
    gm.SetCarSkin(gm.GetCurrentCarSkin());
    gm.PlayGameplayBgm();
    if (tiltCamera) {
        const ll::Vec3 body = rotateObject ? rotateObject->transform().localEulerAngles() : ll::Vec3(0);
        // Sets the angle outright, so the view starts at the device's present tilt instead of
        // easing towards it over the first frames. Update later changes only x when it resets the
        // angles.
        tiltCamera->transform().SetLocalEulerAngles(
            ll::Vec3(tiltCameraEnable ? GetTiltCameraRotationX() : 0, body.y, body.z));
    }
    // Places both menu halves off their open position without a tween and clears both pause flags.
    HidePauseMenu(false);
    ScaleInterface();
}

void GameplayViewController::UpdateTransmission() {
    // Share of the speed range, 0 at the slowest and 1 at the fastest. With the default range
    // 1..5, speed 3 gives 0.5: the knob sits halfway along its travel and the engine pitch is
    // 1.25, between 0.5 and 2. Call this after every change of generalSpeed, or knob and sound lag
    // behind it.
    const float t = (generalSpeed - generalSpeedMin) / (generalSpeedMax - generalSpeedMin);
    if (transmission) transmission->transform().localPosition.y = transmissionTravel * t + transmissionBaseY;
    if (carEngineAudioSource) carEngineAudioSource->pitch = 1.5f * t + 0.5f;
}

float GameplayViewController::GetTiltCameraRotationX() const {
    const float a = std::min(1.0f, std::max(0.0f, -ll::Input::acceleration().z));
    // Maps the clamped reading to +15..-15 degrees: z of 0 gives 15, -0.5 gives 0 and -1 gives
    // -15.
    return (a - 0.5f) * -30.0f;
}

float GameplayViewController::RampedInput(float start, float heldSeconds, float rampSeconds) {
    // A ramp of zero or less means full input at once, which also keeps the division below from
    // dividing by zero. Otherwise, from 0.25 with a 0.1 s ramp, 0.05 s held gives 0.25 + 0.75 *
    // 0.5 = 0.625.
    if (rampSeconds <= 0 || heldSeconds >= rampSeconds) return 1;
    return start + (1 - start) * std::max(0.0f, heldSeconds) / rampSeconds;
}

void GameplayViewController::TrackHeldSteering() {
    // Which hand steering is held this frame, in the order SteeringInput takes them: a key, then a
    // finger on one half of the road. A change of side starts the ramp again.
    int source = 0;
    if (ll::Input::GetKey(ll::KeyCode::LeftArrow)) source = -1;
    else if (ll::Input::GetKey(ll::KeyCode::RightArrow)) source = 1;
    else if (_steerFinger) source = _steerX < 0.5f * static_cast<float>(ll::Screen::width()) ? -2 : 2;
    // Sliding a finger across the middle flips the sign of the source and so restarts the ramp, as
    // does going from a key to a finger. Staying on the same source keeps the start time, which
    // lets the input grow.
    if (source != _heldSource) {
        _heldSource = source;
        _heldSince = ll::Time::time();
    }
}

float GameplayViewController::SteeringInput() const {
    float input = 0;
    // Zero in the frame the source changes, since TrackHeldSteering has just stored the same time;
    // a new key press therefore begins exactly at 0.25.
    const float held = ll::Time::time() - _heldSince;
    if (!bCanControl) {
        const float x = moveObject ? moveObject->transform().position().x : _fDefaultPosX;
        input = (x - _fDefaultPosX) / maxHorizontalMoveDistance;
    } else if (ll::Input::GetKey(ll::KeyCode::LeftArrow)) {
        input = -RampedInput(0.25f, held, steerRampSeconds);
    } else if (ll::Input::GetKey(ll::KeyCode::RightArrow)) {
        input = RampedInput(0.25f, held, steerRampSeconds);
    } else if (_steerFinger) {
        const float push = RampedInput(touchSteerInput, held, steerRampSeconds);
        input = _steerX < 0.5f * static_cast<float>(ll::Screen::width()) ? -push : push;
    } else {
        // Reached only with no key or finger steering, so the override replaces the device reading
        // but not the hand controls.
        input = tiltOverride ? *tiltOverride : ll::Input::acceleration().x;
    }
    // A shaken device can read more than 1 g, so the limit is applied to whatever source was
    // chosen.
    return std::clamp(input, -1.0f, 1.0f);
}

void GameplayViewController::Update() {
    UIViewController::Update();
    // Checked before the pause return below; otherwise the key could open the menu but not close
    // it.
    if (ll::Input::GetKeyDown(ll::KeyCode::Escape) || ll::Input::GetKeyDown(ll::KeyCode::Menu)) {
        if (pause) HidePauseMenu(true);
        else ShowPauseMenu(true);
    }
    if (pause) return;
    // Set by OnApplicationPause while the game was running; the menu is opened here, on the next
    // frame that updates.
    if (appIsPaused) {
        ll::Debug::Log("App is paused!!");
        ShowPauseMenu(true);
    }

    const float dt = ll::Time::deltaTime();
    const float now = ll::Time::time();
    TrackHeldSteering();
    const float input = SteeringInput();

    // A skid needs a jump of at least 0.3 between two frames and more than 0.8 s since the last
    // one. A finger landing while input is 0 starts at 0.5 and can trigger it at once, while a
    // key's first step of 0.25 is too small by itself.
    if (bCanControl && std::fabs(input - _fLastInputX) >= 0.3f && now - _fLastSkidTime > 0.8f) {
        GlobalManager::Main().PlaySfx("Sfx/bus_skid" + std::to_string(ll::Random::Range(1, 3)));
        _fLastSkidTime = now;
    }
    _fLastInputX = input;

    if (handle) handle->transform().SetLocalEulerAngles(ll::Vec3(0, 0, 90 * input));

    if (moveObject) {
        ll::Transform& t = moveObject->transform();
        // Sideways speed grows with driving speed: at the defaults, full input moves 0.5 * 3 = 1.5
        // units a second. The step is scaled by dt to be independent of frame rate, and the clamp
        // after it keeps the car within its distance of the start position.
        t.Translate(t.right() * (input * horizontalMoveSpeed * generalSpeed * dt), ll::Transform::Space::World);
        ll::Vec3 p = t.position();
        p.x = std::clamp(p.x, _fDefaultPosX - maxHorizontalMoveDistance, _fDefaultPosX + maxHorizontalMoveDistance);
        t.SetPosition(p);
    }

    if (rotateObject) {
        ll::Vec3 e = rotateObject->transform().localEulerAngles();
        // With a rest angle of 0, full input asks for 35 degrees but the limit holds it at 30, so
        // input beyond about 0.86 leans the body no further.
        e.y = std::clamp(_fDefaultRotateY + input * _fRotateSpeed, -maxRotateAngle, maxRotateAngle);
        rotateObject->transform().SetLocalEulerAngles(e);
    }

    for (ll::GameObject* wheel : {frontLeftWheel, frontRightWheel, RearWheel})
        if (wheel) wheel->transform().Rotate(ll::Vec3(1, 0, 0), 100 * generalSpeed * dt, ll::Transform::Space::Self);

    if (carCamera) {
        const float c = Signed(carCamera->transform().localEulerAngles().z);
        // Covers a share of the remaining angle each frame, dt * 10, or about a sixth at 60 frames
        // a second, so the camera eases into the turn instead of snapping. The sign is opposite to
        // the input.
        const float turn = (_fDefaultCameraRotateZ - input * maxRotateCameraAngle - c) * dt * _fRotateCameraSpeed;
        carCamera->transform().Rotate(ll::Vec3(0, 0, 1), turn, ll::Transform::Space::Self);
    }

    if (tiltCamera) {
        ll::Transform& tilt = tiltCamera->transform();
        if (cameraFollowCar && moveObject) {
            const ll::Vec3 p = tilt.position();
            tilt.SetPosition(ll::Vec3(moveObject->transform().position().x, p.y, p.z));
        } else {
            tilt.SetPosition(_fDefaultCameraPos);
        }
        if (tiltCameraEnable) {
            const float x = Signed(tilt.localEulerAngles().x);
            tilt.Rotate(ll::Vec3(1, 0, 0), (GetTiltCameraRotationX() - x) * dt * _fRotateCameraSpeed,
                        ll::Transform::Space::Self);
        } else {
            const ll::Vec3 e = tilt.localEulerAngles();
            tilt.SetLocalEulerAngles(ll::Vec3(0, e.y, e.z));
        }
    }

    const ll::Vec3 v = rotateSceneSpeed * generalSpeed * dt;
    if (sceneObject) sceneObject->transform().Rotate(v, ll::Transform::Space::Self);
    // Counts degrees of road rotation about x, not a length: 30 a second at the default speed of
    // 3. It does not grow during a pause.
    curDistance += v.x;

    if (carEngineAudioSource) carEngineAudioSource->volume = carCamera && carCamera->enabled() ? 0.5f : 0.25f;
}

void GameplayViewController::OnTouchBegan(const UITouch& touch) {
    if (!carCamera || !carCamera->enabled()) return;
    // The lever is tested first and claims the finger, so a drag on it cannot also steer.
    if (transmission && UIKit::CheckPointInsideButton(touch.position, *transmission, 0.04f, 0.09f)) {
        _bIsDragging = true;
        _nFingerIndex = touch.fingerId;
        return;
    }
    const float h = touch.position.y / static_cast<float>(ll::Screen::height());
    const bool onButton = (musicButton && UIKit::CheckPointInsideButton(touch.position, *musicButton)) ||
                          (pauseButton && UIKit::CheckPointInsideButton(touch.position, *pauseButton));
    // The first finger on the road keeps the steering until it lifts or is cancelled; later ones
    // are ignored. On a screen 1000 high the road band runs from 80 up to, but not including, 750.
    if (!pause && !_steerFinger && !onButton && h >= kWristStrip && h < kSkyLine) {
        _steerFinger = touch.fingerId;
        _steerX = touch.position.x;
        _steerSince = ll::Time::time();
    }
}

// Lets go of the steering or the lever without the tap handling of OnTouchEnded, so a cancelled
// touch neither honks nor presses a button.
void GameplayViewController::OnTouchCanceled(const UITouch& touch) {
    if (_steerFinger == touch.fingerId) _steerFinger.reset();
    if (_bIsDragging && touch.fingerId == _nFingerIndex) _bIsDragging = false;
}

void GameplayViewController::OnTouchMoved(const UITouch& touch) {
    if (_steerFinger == touch.fingerId) _steerX = touch.position.x;
    if (!_bIsDragging || touch.fingerId != _nFingerIndex || !carCamera || !carCamera->enabled()) return;
    // Screen heights of drag per unit of speed: 0.065 / 4 = 0.01625 at the defaults, so 16.25
    // pixels up on a screen 1000 high add 1. The lower bound keeps the divisor above zero when the
    // two speeds are equal.
    const float perStep = transmissionTravel / std::max(1e-3f, generalSpeedMax - generalSpeedMin);
    generalSpeed += touch.deltaPosition.y / (perStep * static_cast<float>(ll::Screen::height()));
    generalSpeed = std::clamp(generalSpeed, generalSpeedMin, generalSpeedMax);
    UpdateTransmission();
}

void GameplayViewController::OnTouchEnded(const UITouch& touch) {
    if (_bIsDragging && touch.fingerId == _nFingerIndex) {
        _bIsDragging = false;
        return;
    }
    if (_steerFinger == touch.fingerId) {
        // Released before the time check, so steering ends for short and long touches alike. A
        // short one carries on below as a tap and may honk.
        _steerFinger.reset();
        if (ll::Time::time() - _steerSince > kTapSeconds) return;  // it steered
    }
    if (!carCamera || !carCamera->enabled()) return;
    GlobalManager& gm = GlobalManager::Main();
    if (musicButton && UIKit::CheckPointInsideButton(touch.position, *musicButton)) {
        mute = !mute;
        gm.SetBgmVolume(mute ? 0.0f : 1.0f);
        if (auto* g = musicButton->GetComponent<ll::GUITexture>()) g->texture = mute ? musicOffTexture : musicOnTexture;
    } else if (pauseButton && UIKit::CheckPointInsideButton(touch.position, *pauseButton)) {
        if (pause) HidePauseMenu(true);
        else ShowPauseMenu(true);
    } else if (!pause) {
        // A wrist resting on the bottom strip is not a tap.
        const float h = touch.position.y / static_cast<float>(ll::Screen::height());
        if (h >= kWristStrip && h < kSkyLine) gm.PlaySfx("Sfx/horn");
    } else if (continueButton && UIKit::CheckPointInsideButton(touch.position, *continueButton)) {
        HidePauseMenu(true);
    } else if (exitButton && UIKit::CheckPointInsideButton(touch.position, *exitButton)) {
        gm.LoadLevel(Scene::Title, 0);
    }
}

void GameplayViewController::ShowPauseMenu(bool animated) {
    for (ll::GameObject* half : {pauseMenuUp, pauseMenuDown}) {
        if (!half) continue;
        if (animated) ll::tween::MoveLocalY(*half, 0, 1, {0, ll::Ease::CubicOut});
        else half->transform().localPosition.y = 0;
    }
    // Takes effect at once, without waiting for the one-second slide. Dropping the steering finger
    // means a touch held into the pause does not steer after it.
    pause = true;
    appIsPaused = true;
    _steerFinger.reset();
}

void GameplayViewController::HidePauseMenu(bool animated) {
    const std::pair<ll::GameObject*, float> halves[] = {{pauseMenuUp, 0.25f}, {pauseMenuDown, -0.85f}};
    for (const auto& [half, y] : halves) {
        if (!half) continue;
        if (animated) ll::tween::MoveLocalY(*half, y, 1, {0, ll::Ease::Default});
        else half->transform().localPosition.y = y;
    }
    pause = false;
    // Must be cleared together with pause: if it stayed set, the next Update would open the menu
    // again.
    appIsPaused = false;
}

void GameplayViewController::OnApplicationPause(bool paused) {
    ll::Debug::Log(std::string("App is paused:") + (paused ? "True" : "False"));
    // Coming back to the app clears nothing, so the player has to close the menu to drive on.
    if (paused) appIsPaused = true;
}

void GameplayViewController::ScaleInterface() {
    // 1 on a 4:3 screen and 0.75 at 1920 by 1080: the wider the screen, the narrower the listed
    // objects are drawn, which offsets the stretch of width-relative layout. Their y and z scales
    // are overwritten with 1.
    const float ratio = static_cast<float>(ll::Screen::height()) * 1.3333334f / static_cast<float>(ll::Screen::width());
    ll::Debug::Log("target ratio: " + std::to_string(ratio));
    for (ll::GameObject* o : scaleObject)
        if (o) o->transform().localScale = ll::Vec3(ratio, 1, 1);
}

}  // namespace letterlanes
