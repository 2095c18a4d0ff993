#pragma once
// The car controller of the gameplay scene: turns the road drum, steers the car from the tilt, the
// arrow keys or a finger held on the left or right half of the road, sets the speed from the lever,
// and owns the engine sound, the horn, the music switch and the pause menu.
#include <optional>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/render/RenderComponents.h"
#include "touchkit/UIViewController.h"

namespace letterlanes {

class GameplayViewController : public UIViewController {
public:
    LL_COMPONENT(GameplayViewController)

    float generalSpeed = 3;
    float generalSpeedMin = 1;
    float generalSpeedMax = 5;
    // The lever's local y at the slowest speed (scene data); it travels 0.065 up to the fastest.
    float transmissionBaseY = -49.9f;
    // How far the lever's knob travels from the lowest speed to the highest, in fractions of the
    // screen's height; a drag moves it with the finger.
    float transmissionTravel = 0.065f;
    bool bCanControl = true;
    float _fLastInputX = 0;
    float _fLastSkidTime = 0;
    float horizontalMoveSpeed = 0.5f;
    float maxHorizontalMoveDistance = 0.5f;
    float _fDefaultPosX = 0;
    float maxRotateAngle = 30;
    float _fDefaultRotateY = 0;
    float _fRotateSpeed = 35;
    float maxRotateCameraAngle = 30;
    ll::Vec3 _fDefaultCameraPos{0};
    float _fDefaultCameraRotateZ = 0;
    float _fRotateCameraSpeed = 10;
    ll::Vec3 rotateSceneSpeed{10, 0, 0};
    float curDistance = 0;
    bool _bIsDragging = false;
    int _nFingerIndex = 0;
    bool pause = false;
    bool appIsPaused = false;
    bool mute = false;

    ll::GameObject* transmission = nullptr;
    ll::GameObject* handle = nullptr;
    ll::GameObject* moveObject = nullptr;
    ll::GameObject* rotateObject = nullptr;
    ll::GameObject* frontLeftWheel = nullptr;
    ll::GameObject* frontRightWheel = nullptr;
    ll::GameObject* RearWheel = nullptr;
    ll::Camera* carCamera = nullptr;
    ll::GameObject* tiltCamera = nullptr;
    ll::GameObject* sceneObject = nullptr;
    ll::AudioSource* carEngineAudioSource = nullptr;
    ll::GameObject* pauseButton = nullptr;
    ll::GameObject* continueButton = nullptr;
    ll::GameObject* exitButton = nullptr;
    ll::GameObject* pauseMenuUp = nullptr;
    ll::GameObject* pauseMenuDown = nullptr;
    std::vector<ll::GameObject*> scaleObject;
    ll::GameObject* musicButton = nullptr;
    ll::Texture* musicOnTexture = nullptr;
    ll::Texture* musicOffTexture = nullptr;
    bool cameraFollowCar = false;
    bool tiltCameraEnable = false;

    void Start() override;
    void Update() override;
    void OnTouchBegan(const UITouch& touch) override;
    void OnTouchMoved(const UITouch& touch) override;
    void OnTouchEnded(const UITouch& touch) override;
    void OnApplicationPause(bool paused) override;

    void UpdateTransmission();
    float GetTiltCameraRotationX() const;
    void ShowPauseMenu(bool animated);
    void HidePauseMenu(bool animated);
    void ScaleInterface();
    // The steering input of this frame, -1..1.
    float SteeringInput() const;
    // A held arrow key starts at 0.25 (a tap nudges the bus as before) and a held finger at
    // touchSteerInput; either grows linearly to full input over steerRampSeconds, so that from the
    // middle of the road the bus reaches an outer lane about as fast as full tilt takes it there (within
    // 0.4 s at the default speed). Tilt is not ramped: the hand holds the device where it wants.
    float steerRampSeconds = 0.1f;
    static float RampedInput(float start, float heldSeconds, float rampSeconds);
    // Notes when the key or finger that steers changes, which restarts the ramp; once a frame
    // before SteeringInput.
    void TrackHeldSteering();
    int _heldSource = 0;  // -1/1 an arrow key, -2/2 a finger on the left/right half, 0 none
    float _heldSince = 0;
    // A hand on the device: while set, this stands in for the device's sideways tilt (the autoplay
    // bot steers through it, so a platform that simulates tilt from keys cannot override it).
    std::optional<float> tiltOverride;

    // Touch steering, for children who cannot tilt yet: a finger held on the road (below the sky's
    // top quarter, above the bottom strip where small wrists rest) steers towards its half of the
    // screen with this input, within the same limits as tilt and the keys. A touch held longer than
    // a tap steers only: it does not honk when it lifts. A touch on the bottom strip does nothing. A touch on the bottom
    // strip does nothing.
    float touchSteerInput = 0.5f;
    static constexpr float kWristStrip = 0.08f;  // share of the screen height, from the bottom
    static constexpr float kSkyLine = 0.75f;     // share of the screen height: above it, no road
    static constexpr float kTapSeconds = 0.3f;
    std::optional<int> _steerFinger;
    float _steerX = 0;
    float _steerSince = 0;
    void OnTouchCanceled(const UITouch& touch) override;

    static void Describe(ll::Describer<GameplayViewController>& d);
};

}  // namespace letterlanes
