#pragma once
// The screen the game draws on: its size, density and orientation, as the video backend reports
// them (and as a test or --size sets them).

namespace ll {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct ScreenState {
    int width = 1280;
    int height = 800;
    float dpi = 160;
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool autorotateToPortrait = false;
    bool autorotateToPortraitUpsideDown = false;
    bool autorotateToLandscapeLeft = true;
    bool autorotateToLandscapeRight = true;
    int sleepTimeout = -2;  // SleepTimeout::SystemSetting
    bool fullScreen = false;
};

namespace SleepTimeout {
inline constexpr int NeverSleep = -1;
inline constexpr int SystemSetting = -2;
}  // namespace SleepTimeout

// Facade over the current engine's screen (Engine::Current()).
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static ScreenOrientation orientation();
    static void SetOrientation(ScreenOrientation o);
    static bool autorotateToPortrait();
    static bool autorotateToPortraitUpsideDown();
    static bool autorotateToLandscapeLeft();
    static bool autorotateToLandscapeRight();
    static void SetAutorotateToPortrait(bool v);
    static void SetAutorotateToPortraitUpsideDown(bool v);
    static void SetAutorotateToLandscapeLeft(bool v);
    static void SetAutorotateToLandscapeRight(bool v);
    static int sleepTimeout();
    static void SetSleepTimeout(int v);
    static ScreenState& state();
};

}  // namespace ll
