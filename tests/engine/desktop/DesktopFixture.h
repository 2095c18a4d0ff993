#pragma once
// An engine on the virtual clock drawing into a real window (the tests run under Xvfb).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include <SDL.h>

#include "engine/core/Engine.h"
#include "engine/desktop/Desktop.h"
#include "engine/desktop/DesktopPlatform.h"
#include "engine/desktop/DesktopVideo.h"
#include "engine/desktop/assets/ImageData.h"

class DesktopFixture : public ::testing::Test {
protected:
    // With `wavPath`, sound is on and its mix is written there.
    void Open(int width = 1280, int height = 800, const std::string& wavPath = "") {
        ll::desktop::DesktopOptions options;
        options.width = width;
        options.height = height;
        options.audio = !wavPath.empty();
        options.wavPath = wavPath;
        options.vsync = false;
        options.dpi = 240;
        options.gles = gles_;
        auto backends = ll::desktop::CreateBackends(options);
        ASSERT_TRUE(backends.ok()) << backends.error;
        video_ = static_cast<ll::desktop::DesktopVideo*>(backends.video.get());
        platform_ = static_cast<ll::desktop::DesktopPlatform*>(backends.platform.get());
        ll::EngineConfig config;
        backends.MoveInto(config);
        config.realClock = false;
        engine_ = std::make_unique<ll::Engine>(std::move(config));
        // Let the window settle (shown, focused, pointer entered), then drop what that queued, so
        // a test sees only the events it sends.
        for (int i = 0; i < 3; ++i) engine_->Step();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // The last drawn frame, through the PNG screenshot path (bottom row first).
    ll::desktop::ImageData Screenshot() {
        const auto file = std::filesystem::temp_directory_path() / ("ll_shot_" + std::to_string(::getpid()) + ".png");
        std::string error;
        EXPECT_TRUE(video_->SaveScreenshot(file.string(), error)) << error;
        ll::desktop::ImageData image;
        EXPECT_TRUE(ll::desktop::LoadImageFile(file.string(), image, &error)) << error;
        std::filesystem::remove(file);
        return image;
    }
    ll::GameObject* Create(const std::string& name, ll::Vec3 position = ll::Vec3(0), ll::Vec3 scale = ll::Vec3(1)) {
        ll::GameObject* o = engine_->CreateObject(name);
        o->transform().localPosition = position;
        o->transform().localScale = scale;
        return o;
    }

    bool gles_ = false;  // an OpenGL ES 3.0 context instead of GL 3.3 core
    std::unique_ptr<ll::Engine> engine_;
    ll::desktop::DesktopVideo* video_ = nullptr;
    ll::desktop::DesktopPlatform* platform_ = nullptr;
};
