#include "engine/desktop/gl/ShownPart.h"

#include <algorithm>
#include <cmath>

namespace ll::desktop {

TexelBox ShownTexels(const std::vector<uint8_t>& rgba, int width, int height) {
    TexelBox box{width, height, 0, 0};
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return {};
    const uint8_t* texel = rgba.data() + 3;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x, texel += 4) {
            if (*texel == 0) continue;
            box.x0 = std::min(box.x0, x);
            box.x1 = std::max(box.x1, x + 1);
            box.y0 = std::min(box.y0, y);
            box.y1 = std::max(box.y1, y + 1);
        }
    return box.empty() ? TexelBox{} : box;
}

namespace {

struct Corner {
    glm::vec4 clip;
    glm::vec2 texel;  // where it reads, in texels of the full-size level
};

// The part of a convex polygon where `axis` (0: across, 1: down the picture) of the texel is at
// least `bound` (`above`) or at most it.
void KeepSide(std::vector<Corner>& polygon, std::vector<Corner>& scratch, int axis, float bound, bool above) {
    scratch.clear();
    auto inside = [&](const Corner& c) { return above ? c.texel[axis] - bound : bound - c.texel[axis]; };
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Corner& a = polygon[i];
        const Corner& b = polygon[(i + 1) % polygon.size()];
        const float fa = inside(a), fb = inside(b);
        if (fa >= 0) scratch.push_back(a);
        if ((fa >= 0) != (fb >= 0)) {
            const float t = fa / (fa - fb);
            scratch.push_back({a.clip + (b.clip - a.clip) * t, a.texel + (b.texel - a.texel) * t});
        }
    }
    polygon.swap(scratch);
}

}  // namespace

std::optional<PixelBox> PixelsShowing(std::span<const DrawnCorner> corners, glm::ivec2 pictureSize, TexelBox shown,
                                      bool repeats, glm::ivec4 viewport) {
    if (shown.empty()) return PixelBox{};
    if (pictureSize.x <= 0 || pictureSize.y <= 0) return std::nullopt;
    // A bilinear sample at s texels reads the two texels either side of s - 0.5, so it takes in
    // the box's texels only for s within half a texel of the box: a whole texel leaves room for
    // the driver's rounding. A box against an edge reaches past it (clamped reads repeat the edge
    // texel, tiled ones wrap to the other side): that axis is not bounded.
    const int lows[2] = {shown.x0, shown.y0}, highs[2] = {shown.x1, shown.y1};
    bool bounded[2];
    for (int axis = 0; axis < 2; ++axis) bounded[axis] = lows[axis] > 0 && highs[axis] < pictureSize[axis];
    const glm::vec2 size(pictureSize);
    std::vector<Corner> polygon, scratch;
    float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        polygon.clear();
        for (size_t k = t; k < t + 3; ++k) {
            const DrawnCorner& c = corners[k];
            for (int axis = 0; axis < 2; ++axis)
                if (bounded[axis] && repeats && !(c.uv[axis] >= 0.0f && c.uv[axis] <= 1.0f)) return std::nullopt;
            polygon.push_back({c.clip, c.uv * size});
        }
        for (int axis = 0; axis < 2 && !polygon.empty(); ++axis) {
            if (!bounded[axis]) continue;
            KeepSide(polygon, scratch, axis, static_cast<float>(lows[axis]) - 1.0f, true);
            if (!polygon.empty()) KeepSide(polygon, scratch, axis, static_cast<float>(highs[axis]) + 1.0f, false);
        }
        for (const Corner& c : polygon) {
            if (!(c.clip.w > 1e-6f) || !std::isfinite(c.clip.x) || !std::isfinite(c.clip.y)) return std::nullopt;
            const float x = static_cast<float>(viewport.x) +
                            (c.clip.x / c.clip.w * 0.5f + 0.5f) * static_cast<float>(viewport.z);
            const float y = static_cast<float>(viewport.y) +
                            (c.clip.y / c.clip.w * 0.5f + 0.5f) * static_cast<float>(viewport.w);
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    if (!(minX <= maxX) || !(minY <= maxY)) return PixelBox{};
    // The pixels whose centres may lie in the projected parts, one more each side for the
    // driver's snapping of corners, within the viewport.
    auto clampTo = [](float v, int lo, int hi) {
        return static_cast<int>(std::clamp(v, static_cast<float>(lo), static_cast<float>(hi)));
    };
    const int x0 = clampTo(std::floor(minX) - 1.0f, viewport.x, viewport.x + viewport.z),
              x1 = clampTo(std::ceil(maxX) + 1.0f, viewport.x, viewport.x + viewport.z),
              y0 = clampTo(std::floor(minY) - 1.0f, viewport.y, viewport.y + viewport.w),
              y1 = clampTo(std::ceil(maxY) + 1.0f, viewport.y, viewport.y + viewport.w);
    return PixelBox{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace ll::desktop
