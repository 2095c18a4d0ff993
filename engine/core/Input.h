#pragma once
// Input state for the current frame. Backends (or scripted input) feed events through
// InputState's Feed* calls between frames; the engine folds them into the frame's state at the
// start of Step(), so every component of a frame sees the same input.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace ll {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vec2 position{0};       // pixels from the bottom-left corner
    Vec2 deltaPosition{0};  // since the previous frame
    float deltaTime = 0;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode {
    None,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Escape,
    Menu,
    Space,
    Return,
    F11,
    Backspace,
    Count
};
// "left", "right", "up", "down", "escape", "menu", "space", "return", "f11", "backspace"
KeyCode KeyCodeFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

enum class DeviceOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, FaceUp, FaceDown };

class InputState {
public:
    // --- fed by backends and scripts, between frames -------------------------------------------
    void FeedTouch(int fingerId, TouchPhase phase, Vec2 pixels);
    void FeedMouseButton(int button, bool down, Vec2 pixels);
    void FeedMouseMove(Vec2 pixels);
    void FeedKey(KeyCode key, bool down);
    // Text typed or pasted (UTF-8), as the keyboard's layout makes it; read as the frame's
    // inputString(). Keys that make no text (arrows, backspace) come through FeedKey.
    void FeedText(std::string_view utf8) { pendingText_ += utf8; }
    void FeedAcceleration(Vec3 g);
    void FeedDeviceOrientation(DeviceOrientation o) { deviceOrientation_ = o; }
    // Does the device deliver real touches? (Desktop: no, the mouse stands in.)
    void SetTouchSupported(bool value) { touchSupported_ = value; }

    // --- read by game code during a frame --------------------------------------------------------
    const std::vector<Touch>& touches() const { return touches_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    bool touchSupported() const { return touchSupported_; }
    Vec3 mousePosition() const { return {mouse_.x, mouse_.y, 0}; }
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool GetKey(KeyCode key) const { return keys_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return keysDown_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return keysUp_[Index(key)]; }
    // The text typed during the last frame (UTF-8, possibly several characters or a whole paste).
    const std::string& inputString() const { return text_; }
    Vec3 acceleration() const { return acceleration_; }
    DeviceOrientation deviceOrientation() const { return deviceOrientation_; }

    // Called by the engine at the start of a frame: applies the fed events.
    void BeginFrame(float deltaTime);

private:
    static size_t Index(KeyCode k) { return static_cast<size_t>(k); }
    struct PendingTouch {
        int fingerId;
        TouchPhase phase;
        Vec2 pixels;
    };
    struct PendingButton {
        int button;
        bool down;
    };
    struct PendingKey {
        KeyCode key;
        bool down;
    };
    std::vector<PendingTouch> pendingTouches_;
    std::vector<PendingButton> pendingButtons_;
    std::vector<PendingKey> pendingKeys_;
    std::string pendingText_;
    std::string text_;
    std::vector<Touch> touches_;
    Vec2 mouse_{0};
    std::array<bool, 3> buttons_{}, buttonsDown_{}, buttonsUp_{};
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keys_{}, keysDown_{}, keysUp_{};
    Vec3 acceleration_{0, -1, 0};
    DeviceOrientation deviceOrientation_ = DeviceOrientation::LandscapeLeft;
    bool touchSupported_ = false;
};

// Facade over the current engine's input (Engine::Current()).
class Input {
public:
    static const std::vector<Touch>& touches();
    static int touchCount();
    static const Touch& GetTouch(int index);
    static bool touchSupported();
    static Vec3 mousePosition();
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static const std::string& inputString();
    static Vec3 acceleration();
    static DeviceOrientation deviceOrientation();
};

}  // namespace ll
