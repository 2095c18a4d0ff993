/*
 * Queues touch, button, key and text events as they are fed and turns them into one frame's state
 * in BeginFrame. Each finger, button or key takes at most one queued change per frame; the surplus
 * goes back into its queue in order, so quick presses are spread over frames instead of lost.
 * Mouse position and acceleration skip the queues: the newest value overwrites the old one at
 * once. The static Input calls at the end forward to the current engine's InputState.
 */
#include "engine/core/Input.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace ll {

namespace {
constexpr std::pair<KeyCode, std::string_view> kKeyNames[] = {
    {KeyCode::LeftArrow, "left"},      {KeyCode::RightArrow, "right"}, {KeyCode::UpArrow, "up"},
    {KeyCode::DownArrow, "down"},      {KeyCode::Escape, "escape"},    {KeyCode::Menu, "menu"},
    {KeyCode::Space, "space"},         {KeyCode::Return, "return"},    {KeyCode::F11, "f11"},
    {KeyCode::Backspace, "backspace"},
};
}  // namespace

// Matching is exact and case-sensitive: "left" gives LeftArrow, while "Left" falls through to
// None.
KeyCode KeyCodeFromName(std::string_view name) {
    for (const auto& [code, n] : kKeyNames)
        if (n == name) return code;
    return KeyCode::None;
}

// None and any other code without a table row read as "none", which KeyCodeFromName maps back to
// None.
std::string_view KeyName(KeyCode key) {
    for (const auto& [code, n] : kKeyNames)
        if (code == key) return n;
    return "none";
}

void InputState::FeedTouch(int fingerId, TouchPhase phase, Vec2 pixels) {
    pendingTouches_.push_back({fingerId, phase, pixels});
}

void InputState::FeedMouseButton(int button, bool down, Vec2 pixels) {
    // BeginFrame indexes three-element arrays with the queued button unchecked, so this test keeps
    // the index in 0..2. An event for another button is dropped whole, its position included.
    if (button < 0 || button > 2) return;
    mouse_ = pixels;
    pendingButtons_.push_back({button, down});
}

void InputState::FeedMouseMove(Vec2 pixels) { mouse_ = pixels; }
void InputState::FeedKey(KeyCode key, bool down) { pendingKeys_.push_back({key, down}); }
void InputState::FeedAcceleration(Vec3 g) { acceleration_ = g; }

bool InputState::GetMouseButton(int button) const { return button >= 0 && button < 3 && buttons_[size_t(button)]; }
bool InputState::GetMouseButtonDown(int button) const {
    return button >= 0 && button < 3 && buttonsDown_[size_t(button)];
}
bool InputState::GetMouseButtonUp(int button) const { return button >= 0 && button < 3 && buttonsUp_[size_t(button)]; }

// Must run once per frame, before game code reads the state: the Down and Up flags last until the
// next call.
void InputState::BeginFrame(float deltaTime) {
    // Touches that ended last frame are gone; the rest become stationary unless an event moves them.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
        t.deltaTime = deltaTime;
    }
    // One phase per finger per frame: a release fed in the same frame as its press waits a frame,
    // so a tap is always seen as Began then Ended.
    std::vector<PendingTouch> later;
    // Fingers that already had an event applied in this call. Press, move and release of one
    // finger fed together therefore take three frames: the first pass keeps two events in later,
    // the second keeps one.
    std::vector<int> seen;
    for (const PendingTouch& p : pendingTouches_) {
        if (std::find(seen.begin(), seen.end(), p.fingerId) != seen.end()) {
            later.push_back(p);
            continue;
        }
        auto it = std::find_if(touches_.begin(), touches_.end(),
                               [&](const Touch& t) { return t.fingerId == p.fingerId; });
        if (p.phase == TouchPhase::Began) {
            // A press for a finger still listed replaces the old touch, so a finger id appears at
            // most once in touches_.
            if (it != touches_.end()) touches_.erase(it);
            touches_.push_back({p.fingerId, p.pixels, Vec2(0), deltaTime, 1, TouchPhase::Began});
        } else if (it != touches_.end()) {
            // Take the difference before position is overwritten: from (100, 50) to (110, 50)
            // gives a delta of (10, 0). A release also moves the touch to its final pixels.
            it->deltaPosition = p.pixels - it->position;
            it->position = p.pixels;
            it->phase = p.phase;
        } else {
            continue;  // a move or release of a finger that never went down
        }
        // Reached only when an event was applied; a skipped stray release does not use up the
        // finger's turn, so a press queued behind it still begins this frame.
        seen.push_back(p.fingerId);
    }
    pendingTouches_ = std::move(later);

    buttonsDown_.fill(false);
    buttonsUp_.fill(false);
    std::vector<PendingButton> laterButtons;
    // Down, up, down of one button in a single batch becomes down this frame, up the next and down
    // in the third.
    std::array<bool, 3> changed{};
    for (const PendingButton& b : pendingButtons_) {
        auto i = size_t(b.button);
        if (changed[i]) {
            laterButtons.push_back(b);
            continue;
        }
        // An edge is reported only when the state really flips. A repeated down for a held button
        // sets no flag, yet still uses the button's turn for this frame.
        if (b.down != buttons_[i]) (b.down ? buttonsDown_ : buttonsUp_)[i] = true;
        buttons_[i] = b.down;
        changed[i] = true;
    }
    pendingButtons_ = std::move(laterButtons);

    keysDown_.fill(false);
    keysUp_.fill(false);
    std::vector<PendingKey> laterKeys;
    // Same one-change-per-frame rule as for the buttons, with one slot per KeyCode.
    std::array<bool, static_cast<size_t>(KeyCode::Count)> keyChanged{};
    for (const PendingKey& k : pendingKeys_) {
        const size_t i = Index(k.key);
        if (keyChanged[i]) {
            laterKeys.push_back(k);
            continue;
        }
        if (k.down != keys_[i]) (k.down ? keysDown_ : keysUp_)[i] = true;
        keys_[i] = k.down;
        keyChanged[i] = true;
    }
    pendingKeys_ = std::move(laterKeys);
    text_ = std::move(pendingText_);
    // A moved-from string has unspecified contents, so clear it before new text is appended.
    pendingText_.clear();
}

// ---- facades ---------------------------------------------------------------------------------

const std::vector<Touch>& Input::touches() { return Engine::Current().input().touches(); }
int Input::touchCount() { return Engine::Current().input().touchCount(); }
// The index must be in 0..touchCount()-1; a negative one becomes a huge size_t and at() throws
// std::out_of_range.
const Touch& Input::GetTouch(int index) { return Engine::Current().input().GetTouch(index); }
bool Input::touchSupported() { return Engine::Current().input().touchSupported(); }
Vec3 Input::mousePosition() { return Engine::Current().input().mousePosition(); }
bool Input::GetMouseButton(int b) { return Engine::Current().input().GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Engine::Current().input().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Engine::Current().input().GetMouseButtonUp(b); }
bool Input::GetKey(KeyCode k) { return Engine::Current().input().GetKey(k); }
bool Input::GetKeyDown(KeyCode k) { return Engine::Current().input().GetKeyDown(k); }
bool Input::GetKeyUp(KeyCode k) { return Engine::Current().input().GetKeyUp(k); }
const std::string& Input::inputString() { return Engine::Current().input().inputString(); }
Vec3 Input::acceleration() { return Engine::Current().input().acceleration(); }
DeviceOrientation Input::deviceOrientation() { return Engine::Current().input().deviceOrientation(); }

}  // namespace ll
