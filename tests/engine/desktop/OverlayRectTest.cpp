// The rectangle an overlay is drawn in is the one the touch kit hit-tests for the same object:
// the drawn pixels are found in a screenshot and compared with UIKit's rectangle.
#include <gmock/gmock.h>

#include <filesystem>

#include "DesktopFixture.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/desktop/assets/ImageData.h"
#include "touchkit/UIKit.h"

namespace {

// Bounding box (bottom-left origin, pixels) of every pixel of exactly this colour.
ll::Rect DrawnRect(const ll::desktop::ImageData& image, glm::u8vec4 colour) {
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            if (image.At(x, y) == colour) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

class OverlayRectTest : public DesktopFixture {};

TEST_F(OverlayRectTest, DrawnRectangleIsTheTouchKitsRectangle) {
    Open(1280, 800);
    auto* camera = Create("Camera")->AddComponent<ll::Camera>();
    camera->backgroundColor = ll::Color::Black();
    ll::Texture green;
    green.width = green.height = 1;
    green.pixels = {0, 255, 0, 255};
    green.version = 1;
    // Menu screens narrow their 4:3 layouts with a parent scale of ((H * 4/3) / W, 1, 1).
    ll::GameObject* narrowed = Create("Narrowed", {0, 0, 0}, {800.0f * 4 / 3 / 1280.0f, 1, 1});

    const struct {
        const char* name;
        ll::Vec3 position, scale;
        bool underNarrowed;
    } cases[] = {
        {"worked example", {0.5f, 0.5f, 1}, {0.2f, 0.1f, 1}, false},
        {"bottom-left corner", {0.05f, 0.05f, 1}, {0.1f, 0.1f, 1}, false},
        {"top-right, partly off screen", {0.98f, 0.95f, 1}, {0.1f, 0.2f, 1}, false},
        {"narrowed by its parent", {0.75f, 0.3f, 1}, {0.3f, 0.2f, 1}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ll::GameObject* element = Create(c.name);
        if (c.underNarrowed) element->transform().SetParent(&narrowed->transform(), false);
        element->transform().localPosition = c.position;
        element->transform().localScale = c.scale;
        auto* overlay = element->AddComponent<ll::GUITexture>();
        overlay->texture = &green;
        overlay->color = {0.5f, 0.5f, 0.5f, 1};
        engine_->Step();

        const ll::desktop::ImageData shot = Screenshot();

        // The touch kit's rectangle, clipped to the screen, in whole pixels (pixel centres inside).
        const ll::Rect hit = letterlanes::UIKit::GetScreenRectFromObject(*element);
        const float left = std::max(0.0f, std::round(hit.x)), bottom = std::max(0.0f, std::round(hit.y));
        const float right = std::min(1280.0f, std::round(hit.xMax())), top = std::min(800.0f, std::round(hit.yMax()));
        EXPECT_EQ(DrawnRect(shot, {0, 255, 0, 255}), (ll::Rect{left, bottom, right - left, top - bottom}))
            << "touch kit: " << hit.x << ", " << hit.y << ", " << hit.width << " x " << hit.height;
        engine_->Destroy(element);
    }
}

}  // namespace
