// The pixels a blended draw can change: every pixel whose sample takes in a visible texel lies
// inside the box, the box is not much larger, and what cannot be told gives no box at all.
#include "engine/desktop/gl/ShownPart.h"

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ll::desktop::DrawnCorner;
using ll::desktop::PixelBox;
using ll::desktop::PixelsShowing;
using ll::desktop::ShownTexels;
using ll::desktop::TexelBox;

const glm::ivec4 kViewport(0, 0, 512, 512);  // whole pixels are exact in clip space

// A screen-aligned rectangle [x0, x1] x [y0, y1] of window pixels reading the whole picture (u
// along x, v along y), as two triangles.
std::vector<DrawnCorner> Rect(float x0, float y0, float x1, float y1, glm::vec2 uv1 = {1, 1}) {
    auto at = [&](float x, float y, float u, float v) {
        return DrawnCorner{{x / 256.0f - 1.0f, y / 256.0f - 1.0f, 0.5f, 1.0f}, {u, v}};
    };
    return {at(x0, y0, 0, 0), at(x1, y0, uv1.x, 0),     at(x1, y1, uv1.x, uv1.y),
            at(x0, y0, 0, 0), at(x1, y1, uv1.x, uv1.y), at(x0, y1, 0, uv1.y)};
}

TEST(ShownPartTest, ShownTexelsBoundTheTexelsWithAnyAlpha) {
    std::vector<uint8_t> rgba(8 * 4 * 4, 0);
    EXPECT_TRUE(ShownTexels(rgba, 8, 4).empty());
    rgba[(1 * 8 + 2) * 4 + 3] = 1;    // (2, 1)
    rgba[(3 * 8 + 5) * 4 + 3] = 255;  // (5, 3)
    rgba[(0 * 8 + 7) * 4 + 0] = 255;  // colour without alpha shows nothing
    const TexelBox box = ShownTexels(rgba, 8, 4);
    EXPECT_EQ(box.x0, 2);
    EXPECT_EQ(box.y0, 1);
    EXPECT_EQ(box.x1, 6);
    EXPECT_EQ(box.y1, 4);
    EXPECT_TRUE(ShownTexels(rgba, 8, 5).empty()) << "pixels too few for the size";
}

TEST(ShownPartTest, ScreenAlignedPicturesAreHeldToTheirVisibleTexelsAndAPixelMore) {
    // A 256 x 256 picture over 256 x 256 pixels at (100, 50): texel s is read at pixel 100 + s.
    struct Case {
        std::string what;
        TexelBox shown;
        bool repeats;
        PixelBox expected;
    };
    const std::vector<Case> cases = {
        // Samples within half a texel of [64, 128) read it; the box reaches a texel past it
        // (pixels 163 to 229) and a pixel more each side for the driver's rounding.
        {"a box inside the picture", {64, 32, 128, 96}, false, {162, 80, 68, 68}},
        {"the same, tiled", {64, 32, 128, 96}, true, {162, 80, 68, 68}},
        // Against the left edge, a clamped read repeats texel 0 past it: x is not bounded.
        {"against the left edge", {0, 32, 128, 96}, false, {99, 80, 258, 68}},
        {"against the top edge", {64, 32, 128, 256}, false, {162, 49, 68, 258}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto box = PixelsShowing(Rect(100, 50, 356, 306), {256, 256}, c.shown, c.repeats, kViewport);
        ASSERT_TRUE(box.has_value());
        EXPECT_EQ(box->x, c.expected.x);
        EXPECT_EQ(box->y, c.expected.y);
        EXPECT_EQ(box->width, c.expected.width);
        EXPECT_EQ(box->height, c.expected.height);
    }
}

TEST(ShownPartTest, NothingShownChangesNoPixelAndTheViewportBoundsTheBox) {
    auto box = PixelsShowing(Rect(100, 50, 356, 306), {256, 256}, {}, false, kViewport);
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(box->empty());
    // Wholly left of the viewport.
    box = PixelsShowing(Rect(-400, 50, -144, 306), {256, 256}, {64, 32, 128, 96}, false, kViewport);
    ASSERT_TRUE(box.has_value());
    EXPECT_TRUE(box->empty());
    // Partly right of it: cut at its edge.
    box = PixelsShowing(Rect(420, 50, 676, 306), {256, 256}, {64, 32, 128, 96}, false, kViewport);
    ASSERT_TRUE(box.has_value());
    EXPECT_EQ(box->x, 482);
    EXPECT_EQ(box->width, 512 - 482);
}

TEST(ShownPartTest, WhatCannotBeToldGivesNoBox) {
    // Tiled past its edge, a picture shows its box again elsewhere.
    EXPECT_FALSE(PixelsShowing(Rect(100, 50, 356, 306, {2, 1}), {256, 256}, {64, 32, 128, 96}, true, kViewport));
    // Clamped, the reads past the edge are clear texels (the box is inside).
    EXPECT_TRUE(PixelsShowing(Rect(100, 50, 356, 306, {2, 1}), {256, 256}, {64, 32, 128, 96}, false, kViewport));
    // A part that shows behind the eye.
    auto corners = Rect(100, 50, 356, 306);
    for (auto& c : corners) c.clip *= -1.0f;
    EXPECT_FALSE(PixelsShowing(corners, {256, 256}, {64, 32, 128, 96}, false, kViewport));
}

TEST(ShownPartTest, APictureInPerspectiveShowsOnlyInsideTheBox) {
    // A square tilted away from the eye: sample it finely and check that every point reading
    // within half a texel of the box lands inside the box, and that the box is no larger than
    // those points and two pixels.
    const glm::vec3 p[4] = {{-1, -1, 3}, {1, -1, 3}, {1, 1, 6}, {-1, 1, 6}};
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    auto clip = [](glm::vec3 q) { return glm::vec4(q.x * 1.2f, q.y * 1.2f, q.z - 1.0f, q.z); };
    std::vector<DrawnCorner> corners;
    for (int k : {0, 1, 2, 0, 2, 3}) corners.push_back({clip(p[k]), uv[k]});
    const TexelBox shown{20, 40, 30, 50};
    const auto box = PixelsShowing(corners, {64, 64}, shown, true, kViewport);
    ASSERT_TRUE(box.has_value());
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i <= 400; ++i)
        for (int j = 0; j <= 400; ++j) {
            const float a = static_cast<float>(i) / 400, b = static_cast<float>(j) / 400;
            const glm::vec3 q = glm::mix(glm::mix(p[0], p[1], a), glm::mix(p[3], p[2], a), b);
            const glm::vec2 s = glm::vec2(a, b) * 64.0f;
            if (s.x < 19.5f || s.x > 30.5f || s.y < 39.5f || s.y > 50.5f) continue;
            const glm::vec4 c = clip(q);
            const float x = (c.x / c.w * 0.5f + 0.5f) * 512, y = (c.y / c.w * 0.5f + 0.5f) * 512;
            EXPECT_GE(x, static_cast<float>(box->x));
            EXPECT_LE(x, static_cast<float>(box->x + box->width));
            EXPECT_GE(y, static_cast<float>(box->y));
            EXPECT_LE(y, static_cast<float>(box->y + box->height));
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    EXPECT_LT(static_cast<float>(box->width), maxX - minX + 2 * 4.0f);
    EXPECT_LT(static_cast<float>(box->height), maxY - minY + 2 * 4.0f);
}

}  // namespace
