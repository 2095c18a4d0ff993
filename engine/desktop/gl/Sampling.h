#pragma once
// Mipmapped pictures: their upload with the chain made here, and when a draw reads only the
// full-size level (so the cheaper sampler gives the same pixels).
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/desktop/gl/Frame.h"

namespace ll::desktop {

// The most texels a pixel may span along a screen axis for the nearest mipmap level to be the
// full-size one: up to a level of detail of 0.5 (sqrt 2 texels), less a margin for the driver's
// estimate of the level.
inline constexpr float kFullSizeTexelsPerPixel = 1.3f;

// Whether every pixel of a mesh draw spans at most kFullSizeTexelsPerPixel of its picture, so
// the full-size level alone gives the same pixels as the mipmapped sampler (which filters within
// the nearest level, and picks the full-size one there). Checked on meshes of a few triangles only (quads, cards,
// backdrops); larger ones and any with a corner behind the eye answer false.
//
// Per triangle: 1/w and uv/w are affine in window coordinates, so the derivative of uv is
// N(s) / q(s)^2 with q = 1/w and N affine. On a small piece of the triangle |N| is at most its
// largest value at the piece's corners and q at least its smallest, which bounds the derivative;
// the triangle is cut into 16 pieces so the bound stays close where depth varies.
bool ReadsFullSizeLevel(const Mesh& mesh, const std::vector<uint32_t>& indices, const glm::mat4& mvp, glm::vec2 texels,
                        glm::vec2 viewport);

// Uploads RGBA8 pixels into the texture bound to GL_TEXTURE_2D, with a full mipmap chain made on
// the CPU (2 x 2 box filter, odd edges clamped). Software GL drivers compile a shader per size
// class for glGenerateMipmap, which costs far more at start-up than averaging the pixels here.
void UploadWithMipmaps(int width, int height, const uint8_t* pixels);

}  // namespace ll::desktop
