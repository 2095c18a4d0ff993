#pragma once
// A headless game on the real assets, started the way the program starts a screen, with helpers
// to tap buttons by their hit rectangles and to read what was played.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "gameplay/Gameplay.h"
#include "screens/GameComponents.h"
#include "screens/ParentGate.h"
#include "screens/Screens.h"
#include "services/VantorController.h"
#include "shell/GlobalController.h"
#include "shell/GlobalManager.h"
#include "shell/Shell.h"
#include "touchkit/TouchKit.h"

namespace letterlanes::testing {

inline ll::EngineConfig ScreenConfig(int width, int height, float dpi = 160) {
    RegisterGameComponents();
    ll::EngineConfig config;
    config.assetDir = LL_TEST_ASSET_DIR;
    config.screen.width = width;
    config.screen.height = height;
    config.screen.dpi = dpi;
    return config;
}

class ScreenTest : public ::testing::Test {
protected:
    explicit ScreenTest(int width = 1280, int height = 800, float dpi = 160) : engine(ScreenConfig(width, height, dpi)) {}
    // On a preference store of the test's own (the children's, say).
    explicit ScreenTest(std::unique_ptr<ll::PrefsStore> prefs, int width = 1280, int height = 800, float dpi = 160)
        : engine(WithPrefs(ScreenConfig(width, height, dpi), std::move(prefs))) {}
    static ll::EngineConfig WithPrefs(ll::EngineConfig config, std::unique_ptr<ll::PrefsStore> prefs) {
        config.prefs = std::move(prefs);
        return config;
    }

    // Builds the start-up scene (the sound player) and goes to `scene` as the screens do;
    // `before` runs once the manager exists, before the request.
    void Open(Scene scene, const std::function<void(GlobalManager&)>& before = {}) {
        if (engine.sceneName().empty()) {
            ASSERT_TRUE(engine.LoadSceneNow("Startup"));
            if (ll::GameObject* init = engine.Find("GameInitialization")) engine.Destroy(init);
        }
        if (before) before(GlobalManager::Main());
        GlobalManager::Main().LoadLevel(scene, 0);
        engine.Step();
        engine.Step();
    }
    // A tap at a pixel (bottom-left origin): down in one frame, up in the next.
    void TapAt(ll::Vec2 p) {
        engine.input().FeedTouch(0, ll::TouchPhase::Began, p);
        engine.Step();
        engine.input().FeedTouch(0, ll::TouchPhase::Ended, p);
        engine.Step();
    }
    static ll::Vec2 Centre(const ll::GameObject& o) {
        const UIButton* b = o.GetComponent<UIButton>();
        const ll::Rect r = b ? b->getRect() : UIKit::GetScreenRectFromObject(o);
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    void Tap(const ll::GameObject* o) {
        ASSERT_NE(o, nullptr);
        TapAt(Centre(*o));
    }
    // Types digits on the gate's keys by tapping them.
    void Type(const ParentGate& gate, const std::string& digits) {
        for (char d : digits) Tap(gate.keys.at(static_cast<size_t>(d - '0')));
    }
    void RunFor(double seconds) { engine.RunFor(seconds); }
    void PressKey(ll::KeyCode key) {
        engine.input().FeedKey(key, true);
        engine.Step();
        engine.input().FeedKey(key, false);
        engine.Step();
    }
    // A drag of finger 0 from `from`, moving by `step` pixels each frame, `steps` times.
    void Drag(ll::Vec2 from, ll::Vec2 step, int steps) {
        engine.input().FeedTouch(0, ll::TouchPhase::Began, from);
        engine.Step();
        ll::Vec2 at = from;
        for (int i = 0; i < steps; ++i) {
            at += step;
            engine.input().FeedTouch(0, ll::TouchPhase::Moved, at);
            engine.Step();
        }
        engine.input().FeedTouch(0, ll::TouchPhase::Ended, at);
        engine.Step();
    }
    // Clips started since the test began (effects and music), by asset path.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& e : const_cast<ll::Engine&>(engine).recordingAudio()->started()) out.push_back(e.clip);
        return out;
    }
    int PlayedCount(const std::string& clip) const {
        int n = 0;
        for (const std::string& c : Played()) n += c == clip;
        return n;
    }
    // The last clip started; effects played in one frame replace each other on the one channel.
    std::string LastPlayed() const {
        const std::vector<std::string> played = Played();
        return played.empty() ? "" : played.back();
    }
    // After a tap: the request stands at once (currentScene), the load comes `delay` seconds later.
    void ExpectLoadAfter(Scene target, double delay) {
        EXPECT_EQ(GlobalManager::Main().currentScene, target);
        const GlobalController& loader = *GlobalManager::Main().managerController();
        RunFor(delay - 0.05);
        EXPECT_TRUE(engine.IsInvoking(loader, "LoadNextScene")) << "loaded before " << delay << " s";
        RunFor(0.1);
        EXPECT_FALSE(engine.IsInvoking(loader, "LoadNextScene")) << "not loaded at " << delay << " s";
    }
    template <class T>
    T* Screen() const {
        return engine.FindObjectOfType<T>();
    }
    nlohmann::json State() const {
        nlohmann::json s;
        FillScreenState(s);
        return s;
    }

    ll::Engine engine;
};

}  // namespace letterlanes::testing
