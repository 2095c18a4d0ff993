#pragma once
// A headless engine on a 1280 x 800 screen, with helpers to place overlay elements and feed
// touches frame by frame.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "engine/core/render/RenderComponents.h"
#include "touchkit/TouchKit.h"

namespace letterlanes::testing {

inline ll::EngineConfig TouchConfig(ll::RuntimePlatform platform = ll::RuntimePlatform::LinuxPlayer) {
    ll::RegisterEngineComponents();
    RegisterTouchKitComponents();
    ll::EngineConfig config;
    config.screen.width = 1280;
    config.screen.height = 800;
    config.application.platform = platform;
    return config;
}

class TouchTest : public ::testing::Test {
protected:
    explicit TouchTest(ll::RuntimePlatform platform = ll::RuntimePlatform::LinuxPlayer) : engine(TouchConfig(platform)) {}

    // An overlay element centred at (cx, cy) with size (w, h), fractions of the screen.
    ll::GameObject* Element(const char* name, float cx, float cy, float w, float h) {
        ll::GameObject* o = engine.CreateObject(name);
        o->transform().localPosition = {cx, cy, 0};
        o->transform().localScale = {w, h, 1};
        o->AddComponent<ll::GUITexture>();
        return o;
    }
    // The 1280 x 800 example element: pixels x 512..768, y 360..440.
    UIButton* Button() {
        ll::GameObject* o = Element("Button", 0.5f, 0.5f, 0.2f, 0.1f);
        return o->AddComponent<UIButton>();
    }
    void Touch(int finger, ll::TouchPhase phase, float x, float y) {
        engine.input().FeedTouch(finger, phase, {x, y});
        engine.Step();
    }
    static ll::Color Tint(const UIButton* b) { return b->GetComponent<ll::GUITexture>()->color; }

    ll::Engine engine;
};

}  // namespace letterlanes::testing
