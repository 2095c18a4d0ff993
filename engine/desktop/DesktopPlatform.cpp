/*
 * Turns SDL events into engine input, pause, focus and screen state. PumpEvents drains the queue
 * through HandleEvent, then refreshes the screen and, where no motion sensor reports, feeds an
 * acceleration simulated from held keys. Positions are converted on the way to drawable pixels
 * with y counted upwards. The pause flag lives in the shared context, where the other backends can
 * read it.
 */
#include "engine/desktop/DesktopPlatform.h"

#include <SDL.h>
#include <imgui_impl_sdl.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Engine.h"

namespace ll::desktop {

// Keeps the first accelerometer that opens; one that fails to open is passed over for the next.
// With none, `sensor_` stays null and the keys may simulate tilt.
DesktopPlatform::DesktopPlatform(std::shared_ptr<DesktopContext> context) : context_(std::move(context)) {
    if (SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_SENSOR) == 0) context_->sdlEvents = true;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        if (sensor_) break;
    }
    // Starts the clock here, so the first PumpEvents measures from construction and not from SDL's
    // start.
    lastTicks_ = SDL_GetTicks64();
}

DesktopPlatform::~DesktopPlatform() {
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
}

// Wants a scheme that starts with a letter, a colon and at least one character after it:
// "mailto:a" passes, while "page.html" and ":a" do not.
bool DesktopPlatform::IsOpenableUrl(const std::string& url) {
    const size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 >= url.size()) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(url[i]);
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
    }
    // Rejects spaces and control characters anywhere in the string. The bytes are read as
    // unsigned, so those from 0x80 up pass instead of comparing as negative.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

// True means SDL accepted the request, not that a page was shown.
bool DesktopPlatform::OpenURL(const std::string& url) {
    if (!IsOpenableUrl(url)) {
        Debug::LogWarning("not opening \"" + url + "\": not a plain absolute URL");
        return false;
    }
    return SDL_OpenURL(url.c_str()) == 0;
}

// Window units and drawable pixels differ on high-density displays. With a 1280x800 window and a
// 2560x1600 drawable, (100, 50) becomes (200, 1600 - 100) = (200, 1500). A window size of zero
// falls back to a scale of 1, avoiding a division by zero.
Vec2 DesktopPlatform::WindowToPixels(float x, float y) const {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    if (context_->window.sdl()) SDL_GetWindowSize(context_->window.sdl(), &ww, &wh);
    context_->window.DrawableSize(dw, dh);
    const float sx = ww > 0 ? static_cast<float>(dw) / static_cast<float>(ww) : 1.0f;
    const float sy = wh > 0 ? static_cast<float>(dh) / static_cast<float>(wh) : 1.0f;
    return {x * sx, static_cast<float>(dh) - y * sy};  // SDL counts from the top, the engine from the bottom
}

// Maps SDL's arbitrary finger ids to small numbers that are reused: with 0 and 1 down, lifting 0
// makes the next finger 0 again. An unknown finger yields -1 unless `allocate` is set.
int DesktopPlatform::FingerIndex(int64_t sdlFinger, bool allocate) {
    if (auto it = fingers_.find(sdlFinger); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    int id = 0;  // the lowest number no finger down holds
    while (std::any_of(fingers_.begin(), fingers_.end(), [id](const auto& f) { return f.second == id; })) ++id;
    fingers_[sdlFinger] = id;
    return id;
}

void DesktopPlatform::UpdateScreen(Engine& engine) {
    int w = 0, h = 0;
    context_->window.DrawableSize(w, h);
    // A drawable without area leaves the last usable size in place.
    if (w > 0 && h > 0) {
        engine.screen().width = w;
        engine.screen().height = h;
    }
    engine.screen().dpi = context_->dpi;
    engine.screen().fullScreen = context_->window.fullscreen();
    // The game's screen-sleep time-out: "never sleep" keeps the screen saver away.
    const bool neverSleep = engine.screen().sleepTimeout == SleepTimeout::NeverSleep;
    // Equality here means the screen saver is in the wrong state (never sleep and enabled, or
    // sleep allowed and disabled), so SDL is called only when something must change.
    if (neverSleep == (SDL_IsScreenSaverEnabled() == SDL_TRUE)) {
        if (neverSleep) SDL_DisableScreenSaver();
        else SDL_EnableScreenSaver();
    }
}

namespace {

// Keys not listed give None, which HandleEvent does not feed.
KeyCode MapKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return KeyCode::Escape;
        case SDLK_MENU:
        case SDLK_APPLICATION:
        case SDLK_m: return KeyCode::Menu;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        default: return KeyCode::None;
    }
}

}  // namespace

void DesktopPlatform::HandleEvent(Engine& engine, const SDL_Event& e) {
    auto& input = engine.input();
    switch (e.type) {
        case SDL_QUIT: engine.application().quitRequested = true; break;
        case SDL_APP_WILLENTERBACKGROUND:
            context_->appPaused = true;
            engine.SetPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            context_->appPaused = false;
            engine.SetPaused(false);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: engine.SetFocused(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST: engine.SetFocused(false); break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    context_->appPaused = true;
                    engine.SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    // A window is also restored from being maximised, which paused nothing, so
                    // only a pause recorded in the context is lifted.
                    if (context_->appPaused) {
                        context_->appPaused = false;
                        engine.SetPaused(false);
                    }
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // Updates at once, so events later in the same queue are handled with the new
                // size.
                case SDL_WINDOWEVENT_RESIZED: UpdateScreen(engine); break;
                default: break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // touches arrive as touches
            input.FeedMouseMove(WindowToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // SDL numbers the middle button 2 and the right one 3; the engine gets right as 1 and
            // middle as 2. Extra buttons are dropped.
            const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                               : e.button.button == SDL_BUTTON_RIGHT  ? 1
                               : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                      : -1;
            if (button < 0) break;
            input.FeedMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN,
                                  WindowToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            input.SetTouchSupported(true);
            // Only a press allocates a number, so a motion or release whose press was never seen
            // is ignored.
            const int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            int dw = 0, dh = 0;
            context_->window.DrawableSize(dw, dh);
            // Finger positions are fractions of the window counted from the top: y = 0.25 on an
            // 800 pixel drawable becomes 600 from the bottom.
            const Vec2 px{e.tfinger.x * static_cast<float>(dw), (1.0f - e.tfinger.y) * static_cast<float>(dh)};
            const TouchPhase phase = e.type == SDL_FINGERDOWN     ? TouchPhase::Began
                                     : e.type == SDL_FINGERMOTION ? TouchPhase::Moved
                                                                  : TouchPhase::Ended;
            input.FeedTouch(id, phase, px);
            // The number is released only after the Ended phase has been fed with it.
            if (e.type == SDL_FINGERUP) fingers_.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const bool down = e.type == SDL_KEYDOWN;
            const SDL_Keycode sym = e.key.keysym.sym;
            // These flags hold the key state between events for SimulatedAcceleration, and are set
            // before the repeat check below can leave the case.
            if (sym == SDLK_a) keyLeft_ = down;
            if (sym == SDLK_d) keyRight_ = down;
            if (sym == SDLK_w) keyUp_ = down;
            if (sym == SDLK_s) keyDown_ = down;
            // Repeats are excluded, or holding the key would flip the window back and forth.
            if (down && !e.key.repeat && (sym == SDLK_F11 || (sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                context_->window.ToggleFullscreen();
                UpdateScreen(engine);
            }
            // A paste arrives as typed text, whole, in one frame.
            if (down && sym == SDLK_v && (e.key.keysym.mod & KMOD_CTRL) && SDL_HasClipboardText()) {
                if (char* clip = SDL_GetClipboardText()) {
                    input.FeedText(clip);
                    // SDL hands over an allocated copy, which the caller must free with SDL's own
                    // function.
                    SDL_free(clip);
                }
            }
            // Backspace repeats while held, as it does in any text field.
            if (e.key.repeat && sym != SDLK_BACKSPACE) break;
            // SDL sends no release between repeats, so one is fed here and the press below follows
            // it as a new one.
            if (e.key.repeat) input.FeedKey(KeyCode::Backspace, false);
            const KeyCode key = MapKey(sym);
            if (key != KeyCode::None) input.FeedKey(key, down);
            break;
        }
        case SDL_TEXTINPUT: input.FeedText(e.text.text); break;
        case SDL_SENSORUPDATE: {
            // SDL reports the reaction to gravity in m/s^2 (upright: +y); the engine wants g with
            // gravity's direction (upright: -y, flat face up: -z).
            const float* d = e.sensor.data;
            // Stays set from the first report on, which stops the simulated tilt from overwriting
            // real readings.
            sensorSeen_ = true;
            input.FeedAcceleration(Vec3(-d[0], -d[1], -d[2]) / SDL_STANDARD_GRAVITY);
            break;
        }
        default: break;
    }
}

// Models a device held in the hand: A and D tilt it sideways, W and S pitch it between upright and
// flat. The result is in g, as for the real sensor.
Vec3 DesktopPlatform::SimulatedAcceleration(float dt) {
    constexpr float kTiltRate = 2.5f;   // full tilt in 0.4 s
    constexpr float kPitchRate = 1.5f;  // radians per second
    const float target = (keyRight_ ? 1.0f : 0.0f) - (keyLeft_ ? 1.0f : 0.0f);
    const float step = kTiltRate * dt;
    // Moves at a fixed rate and stops exactly at the target. At dt = 0.1 the step is 0.25, so 0.9
    // goes to 1, not 1.15. Releasing the keys, or holding both, returns the tilt to 0.
    tiltX_ = tiltX_ < target ? std::min(target, tiltX_ + step) : std::max(target, tiltX_ - step);
    if (keyUp_) pitch_ -= kPitchRate * dt;
    if (keyDown_) pitch_ += kPitchRate * dt;
    // 0 is upright, giving (0, -1, 0) without tilt; a quarter turn is flat, giving (0, 0, -1).
    pitch_ = std::clamp(pitch_, 0.0f, 1.5707964f);
    // Shares what the tilt leaves between y and z so the vector keeps length 1: a tilt of 0.6
    // leaves 0.8. The max keeps rounding from putting a negative number under the root.
    const float rest = std::sqrt(std::max(0.0f, 1.0f - tiltX_ * tiltX_));
    return {tiltX_, -std::cos(pitch_) * rest, -std::sin(pitch_) * rest};
}

void DesktopPlatform::PumpEvents(Engine& engine) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The GUI sees the event first but does not consume it: the engine handles it as well.
        if (context_->gui) ImGui_ImplSDL2_ProcessEvent(&e);
        HandleEvent(engine, e);
    }
    // Runs even without a window event, because the game can change its sleep time-out at any
    // time.
    UpdateScreen(engine);
    const uint64_t now = SDL_GetTicks64();
    const float dt = static_cast<float>(now - lastTicks_) / 1000.0f;
    // Advances even when a sensor is in use. The elapsed time is capped at 0.25 s below, so after
    // a long stall the tilt moves by at most 0.625 in one call.
    lastTicks_ = now;
    // Keys tilt only where no sensor reports (the browser's motion sensor comes as events alone).
    if (!sensor_ && !sensorSeen_) engine.input().FeedAcceleration(SimulatedAcceleration(std::min(dt, 0.25f)));
}

}  // namespace ll::desktop
