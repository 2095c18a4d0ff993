#pragma once
// Which pixels a blended draw can change. Where every texel a pixel's sample reads has alpha 0,
// blending leaves the pixel as it was (the source counts for nothing, the destination for all of
// itself), so a see-through picture with a wide clear margin (an instruction card, a badge in a
// larger square) need only be drawn within the rectangle its visible texels reach. The renderer
// scissors such draws to that rectangle: the pixels inside are drawn by the same triangles as
// before, so they come out the same.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ll::desktop {

// Texels [x0, x1) x [y0, y1) of a picture; row 0 is the first row of its pixels (v = 0).
struct TexelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// The smallest box holding every texel of `rgba` (width x height, 4 bytes a texel) whose alpha
// is above 0; empty when there is none.
TexelBox ShownTexels(const std::vector<uint8_t>& rgba, int width, int height);

// A corner of a triangle as drawn: its clip-space position and where it reads the picture (0 to
// 1 across it).
struct DrawnCorner {
    glm::vec4 clip{0.0f};
    glm::vec2 uv{0.0f};
};

// Window pixels x, y (bottom-left corner) and size.
struct PixelBox {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
};

// The pixels of `viewport` (window pixels x, y, width, height) that `corners` (three per
// triangle) may change when they read a `pictureSize` picture whose visible texels are `shown`,
// bilinearly from its full-size level: every pixel whose sample could take in one of those texels
// lies inside. Empty when no pixel can. Nothing when that cannot be told: a corner behind the eye,
// or, with `repeats` (the picture tiles), a corner reading outside the picture.
std::optional<PixelBox> PixelsShowing(std::span<const DrawnCorner> corners, glm::ivec2 pictureSize, TexelBox shown,
                                      bool repeats, glm::ivec4 viewport);

}  // namespace ll::desktop
