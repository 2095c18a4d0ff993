// SDL events into the engine's input and application state.
#include <SDL.h>

#include <cmath>
#include <filesystem>

#include "DesktopFixture.h"
#include "engine/desktop/al/AlAudio.h"

namespace {

// Keeps each callback's argument in arrival order, so a test can compare the whole sequence and a
// repeated or missing notification shows up as a different vector.
class FocusProbe : public ll::Component {
public:
    LL_COMPONENT(FocusProbe)
    static void Describe(ll::Describer<FocusProbe>&) {}
    void OnApplicationPause(bool paused) override { pauses.push_back(paused); }
    void OnApplicationFocus(bool focused) override { focuses.push_back(focused); }
    std::vector<bool> pauses, focuses;
};

class InputTest : public DesktopFixture {
protected:
    // The 800 x 500 size enters the expected values below: y is flipped against 500, and finger
    // fractions are scaled by both sides.
    void SetUp() override { Open(800, 500); }
    // Through SDL's queue, so the engine's frame pumps it like any device event.
    void Send(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // SDL keeps motion and button coordinates in different members of the event union, so the type
    // decides which one is filled. Coordinates are SDL's, with y counted down from the top edge.
    void Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        Send(e);
    }
    // Unlike the mouse, fingers carry fractions of the window, 0 to 1 from the top left, and `id`
    // may be any number the device picks.
    void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Send(e);
    }
    void Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        Send(e);
    }
    // Straight into the platform, outside a frame (for the tilt simulation's own clock).
    void KeyNow(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        platform_->HandleEvent(*engine_, e);
    }
    void Window(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        Send(e);
    }
};

TEST_F(InputTest, ScreenIsTheWindowsDrawableWithTheChosenDensity) {
    engine_->Step();
    EXPECT_EQ(ll::Screen::width(), 800);
    EXPECT_EQ(ll::Screen::height(), 500);
    EXPECT_FLOAT_EQ(ll::Screen::dpi(), 240);
}

TEST_F(InputTest, NeverSleepKeepsTheScreenSaverAway) {
    ll::Screen::SetSleepTimeout(ll::SleepTimeout::NeverSleep);
    engine_->Step();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    ll::Screen::SetSleepTimeout(ll::SleepTimeout::SystemSetting);
    engine_->Step();
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
}

TEST_F(InputTest, ResizingAndFullscreenChangeTheScreenSize) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SDL_SetWindowSize(window, 1000, 600);
    // The new size may take a few frames to come back from the window system, so this steps until
    // it shows and gives up after 3; the checks below then report the failure.
    for (int i = 0; i < 3 && ll::Screen::width() != 1000; ++i) engine_->Step();
    EXPECT_EQ(ll::Screen::width(), 1000);
    EXPECT_EQ(ll::Screen::height(), 600);

    // F11 toggles fullscreen: the whole 1280 x 800 virtual display.
    Key(SDL_KEYDOWN, SDLK_F11);
    for (int i = 0; i < 5 && ll::Screen::width() != 1280; ++i) engine_->Step();
    EXPECT_TRUE(ll::Screen::state().fullScreen);
    EXPECT_EQ(ll::Screen::width(), 1280);
    EXPECT_EQ(ll::Screen::height(), 800);
    // The release goes in before the second press, so that F11 arrives as a fresh press and not as
    // a key still held.
    Key(SDL_KEYUP, SDLK_F11);
    Key(SDL_KEYDOWN, SDLK_F11);
    for (int i = 0; i < 60 && ll::Screen::width() == 1280; ++i) engine_->Step();
    EXPECT_FALSE(ll::Screen::state().fullScreen);
    // Leaving fullscreen must return to the resized 1000, not to the 800 the window was opened
    // with.
    EXPECT_EQ(ll::Screen::width(), 1000);
}

// SDL counts y from the top and the engine from the bottom: in a window 500 high, 50 becomes 500 -
// 50 = 450, and 400 becomes 100.
TEST_F(InputTest, MouseCountsFromTheBottomLeftCorner) {
    Mouse(SDL_MOUSEBUTTONDOWN, 100, 50);
    engine_->Step();
    EXPECT_TRUE(ll::Input::GetMouseButtonDown(0));
    EXPECT_EQ(ll::Input::mousePosition(), ll::Vec3(100, 450, 0));
    EXPECT_EQ(ll::Input::touchCount(), 0);  // the mouse is no touch: the touch kit reads it itself
    Mouse(SDL_MOUSEMOTION, 300, 400);
    Mouse(SDL_MOUSEBUTTONUP, 300, 400);
    engine_->Step();
    EXPECT_TRUE(ll::Input::GetMouseButtonUp(0));
    EXPECT_EQ(ll::Input::mousePosition(), ll::Vec3(300, 100, 0));
}

// Fractions become pixels with y flipped: (0.25, 0.25) gives x = 0.25 * 800 = 200 and y = (1 -
// 0.25) * 500 = 375. SDL's ids 9001 and 42 become 0 and 1, in order of arrival.
TEST_F(InputTest, TouchesKeepPhasesAndSmallFingerIdsThatAreReused) {
    Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.25f);
    Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    engine_->Step();
    ASSERT_EQ(ll::Input::touchCount(), 2);
    EXPECT_TRUE(ll::Input::touchSupported());
    EXPECT_EQ(ll::Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(ll::Input::GetTouch(0).phase, ll::TouchPhase::Began);
    EXPECT_EQ(ll::Input::GetTouch(0).position, ll::Vec2(200, 375));
    EXPECT_EQ(ll::Input::GetTouch(1).fingerId, 1);

    Finger(SDL_FINGERMOTION, 42, 0.6f, 0.5f);
    Finger(SDL_FINGERUP, 9001, 0.25f, 0.25f);
    engine_->Step();
    bool sawMove = false, sawEnd = false;
    // Both changes fall in one frame, and the ended touch must still be listed in it. The search
    // goes by finger number, so the order of the list does not matter.
    for (const auto& t : ll::Input::touches()) {
        if (t.fingerId == 1 && t.phase == ll::TouchPhase::Moved) sawMove = true;
        if (t.fingerId == 0 && t.phase == ll::TouchPhase::Ended) sawEnd = true;
    }
    EXPECT_TRUE(sawMove);
    EXPECT_TRUE(sawEnd);

    Finger(SDL_FINGERDOWN, 7, 0.1f, 0.9f);  // the freed number 0 is taken again
    engine_->Step();
    bool sawNew = false;
    // Finger 7 should be at 0.1 * 800 = 80 and (1 - 0.9) * 500 = 50; the small tolerance is there
    // because 0.1f and 0.9f are not exact.
    for (const auto& t : ll::Input::touches())
        if (t.fingerId == 0 && t.phase == ll::TouchPhase::Began)
            sawNew = glm::distance(t.position, ll::Vec2(80, 50)) < 1e-3f;
    EXPECT_TRUE(sawNew);
}

TEST_F(InputTest, KeysMapToBackMenuAndArrows) {
    const struct {
        SDL_Keycode sdl;
        ll::KeyCode key;
    } keys[] = {{SDLK_ESCAPE, ll::KeyCode::Escape},  {SDLK_AC_BACK, ll::KeyCode::Escape},
                {SDLK_MENU, ll::KeyCode::Menu},      {SDLK_m, ll::KeyCode::Menu},
                {SDLK_LEFT, ll::KeyCode::LeftArrow}, {SDLK_RIGHT, ll::KeyCode::RightArrow}};
    // Two SDL keys share Escape and two share Menu, so each key is released before the next is
    // pressed; otherwise the second of a pair would find its engine key already down.
    for (const auto& k : keys) {
        Key(SDL_KEYDOWN, k.sdl);
        engine_->Step();
        EXPECT_TRUE(ll::Input::GetKeyDown(k.key)) << SDL_GetKeyName(k.sdl);
        Key(SDL_KEYUP, k.sdl);
        engine_->Step();
        EXPECT_TRUE(ll::Input::GetKeyUp(k.key)) << SDL_GetKeyName(k.sdl);
        EXPECT_FALSE(ll::Input::GetKey(k.key));
    }
}

TEST_F(InputTest, FocusAndMinimisingReachComponentsAsFocusAndPause) {
    auto* probe = Create("Probe")->AddComponent<FocusProbe>();
    engine_->Step();
    // Both losses are queued for one frame and both returns for the next. Each must reach the
    // probe just once, as pause true then false and focus false then true.
    Window(SDL_WINDOWEVENT_FOCUS_LOST);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    engine_->Step();
    Window(SDL_WINDOWEVENT_RESTORED);
    Window(SDL_WINDOWEVENT_FOCUS_GAINED);
    engine_->Step();
    EXPECT_EQ(probe->pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(probe->focuses, (std::vector<bool>{false, true}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Send(quit);
    engine_->Step();
    EXPECT_TRUE(engine_->quitRequested());
}

TEST_F(InputTest, TiltKeysSimulateTheAccelerometerWhereThereIsNone) {
    if (platform_->hasAccelerometer()) GTEST_SKIP() << "this machine has a real accelerometer";
    // Each call moves the simulated tilt on by the seconds passed in, so the calls build on each
    // other and their order matters.
    EXPECT_EQ(platform_->SimulatedAcceleration(0.1f), ll::Vec3(0, -1, 0));  // upright at rest
    KeyNow(SDL_KEYDOWN, SDLK_d);
    // The sideways part moves by 2.5 per second: 0.2 s gives 0.5, and the further 1.0 s stops at
    // the limit of 1. From there the opposite key needs 0.4 s to reach 0 and another 0.4 s to
    // reach -1. The vector keeps length 1 at the half-way point, so y shrinks as x grows.
    const ll::Vec3 half = platform_->SimulatedAcceleration(0.2f);
    EXPECT_NEAR(half.x, 0.5f, 1e-5f);
    EXPECT_NEAR(glm::length(half), 1.0f, 1e-5f);
    EXPECT_NEAR(platform_->SimulatedAcceleration(1.0f).x, 1.0f, 1e-5f);
    KeyNow(SDL_KEYUP, SDLK_d);
    KeyNow(SDL_KEYDOWN, SDLK_a);
    EXPECT_NEAR(platform_->SimulatedAcceleration(0.4f).x, 0.0f, 1e-5f);
    EXPECT_NEAR(platform_->SimulatedAcceleration(0.4f).x, -1.0f, 1e-5f);
    KeyNow(SDL_KEYUP, SDLK_a);
    // Called for its effect only: with no key held the sideways tilt dies away, without which the
    // next vector could not point wholly along z.
    platform_->SimulatedAcceleration(1.0f);
    KeyNow(SDL_KEYDOWN, SDLK_s);  // tip towards lying flat, face up
    const ll::Vec3 flat = platform_->SimulatedAcceleration(2.0f);
    EXPECT_NEAR(flat.z, -1.0f, 1e-5f);
    EXPECT_NEAR(flat.y, 0.0f, 1e-5f);
    // What the engine reads each frame.
    engine_->Step();
    // The S key is still held, so the frame's own time step leaves the tilt at its limit.
    EXPECT_NEAR(ll::Input::acceleration().z, -1.0f, 1e-3f);
}

TEST(OpenUrl, OnlyPlainAbsoluteUrlsGoToTheOpener) {
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://example.org/app?id=1&x=%20", true},
        {"market://details?id=com.letterlanes.game", true},
        {"itms-apps://itunes.apple.com/app/id123", true},
        {"mailto:help@example.org", true},
        {"-x", false},  // would be an option to the opener
        {"--help", false},
        {"", false},
        {"example.org", false},
        {"/etc/passwd", false},
        {"https://a b", false},
        {"https://a\nb", false},
        {"1http://x", false},
        {"http:", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ll::desktop::DesktopPlatform::IsOpenableUrl(c.url), c.openable) << c.url;
}

class PauseSoundTest : public InputTest {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time from writing to one file.
        wav_ = (std::filesystem::temp_directory_path() / ("ll_pause_" + std::to_string(::getpid()) + ".wav")).string();
        Open(640, 400, wav_);
    }
    void TearDown() override { std::filesystem::remove(wav_); }
    std::string wav_;
};

TEST_F(PauseSoundTest, MinimisingPausesTheSoundAndRestoringResumesIt) {
    ll::AudioClip tone;
    tone.sampleRate = 44100;
    tone.channels = 1;
    tone.samples.resize(44100);
    // 0.0627 radians per sample at 44100 samples a second is about 440 Hz. A sine of amplitude 0.5
    // has an RMS of about 0.35, well above the 0.15 asked for below.
    for (size_t i = 0; i < tone.samples.size(); ++i) tone.samples[i] = 0.5f * std::sin(0.0627f * static_cast<float>(i));
    tone.lengthSeconds = 1;
    auto* source = Create("Engine")->AddComponent<ll::AudioSource>();
    // The source holds a pointer to this local clip, so the engine has to be gone before the test
    // returns; the reset below sees to that.
    source->clip = &tone;
    // The clip lasts 1 s but is needed from 0.5 to 2.0, so without looping it could run out before
    // the last measurement.
    source->loop = true;
    // Steps the virtual clock up to `t`; the 1e-9 keeps a rounding error in the summed time from
    // costing an extra frame.
    auto runUntil = [&](double t) {
        while (engine_->time() < t - 1e-9) engine_->Step();
    };
    runUntil(0.5);
    source->Play();
    runUntil(1.0);
    Window(SDL_WINDOWEVENT_MINIMIZED);
    runUntil(1.5);
    Window(SDL_WINDOWEVENT_RESTORED);
    runUntil(2.0);
    engine_.reset();  // closes the file

    ll::desktop::ClipData mix;
    std::string error;
    ASSERT_TRUE(ll::desktop::LoadClipFile(wav_, mix, &error)) << error;
    // RMS of the left channel between two times, with 16-bit samples scaled to -1..1; the index i
    // * 2 relies on a stereo mix. From 0.6 s the first frame is 26460. Frames past the end of the
    // file add nothing but still count in the divisor, so a mix cut short reads as quieter.
    auto rms = [&](double from, double to) {
        double sum = 0;
        const auto a = static_cast<size_t>(from * 44100), b = static_cast<size_t>(to * 44100);
        for (size_t i = a; i < b && i < mix.frames(); ++i) sum += std::pow(mix.samples[i * 2] / 32768.0, 2);
        return std::sqrt(sum / static_cast<double>(b - a));
    };
    // Each window starts 0.1 s after a change and ends 0.05 s before the next, which keeps the
    // transitions out of the measurement.
    EXPECT_GT(rms(0.6, 0.95), 0.15);
    EXPECT_LT(rms(1.1, 1.45), 1e-3);  // minimised
    EXPECT_GT(rms(1.6, 1.95), 0.15);
}

}  // namespace
