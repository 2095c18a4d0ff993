/*
 * Bounds how fast a mesh draw steps through its picture, and fills the bound texture with
 * box-filtered levels. The check projects each triangle to window pixels, derives the uv
 * derivatives there and stops with false at the first piece over the limit, touching no GL state.
 * The upload sends the full-size level, then averages each level from the one before.
 */
#include "engine/desktop/gl/Sampling.h"

#include <algorithm>
#include <cmath>

#include "engine/desktop/gl/Gl.h"

namespace ll::desktop {

bool ReadsFullSizeLevel(const Mesh& mesh, const std::vector<uint32_t>& indices, const glm::mat4& mvp, glm::vec2 texels,
                        glm::vec2 viewport) {
    constexpr size_t kMaxTriangles = 32;
    constexpr int kCuts = 4;
    // Checking the uv count against the positions here lets the one index test in the loop cover
    // both arrays.
    if (indices.size() / 3 > kMaxTriangles || mesh.uvs.size() < mesh.positions.size()) return false;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        glm::vec2 s[3], uv[3];
        float q[3];
        for (int k = 0; k < 3; ++k) {
            const uint32_t i = indices[t + static_cast<size_t>(k)];
            if (i >= mesh.positions.size()) return false;
            const glm::vec4 c = mvp * glm::vec4(mesh.positions[i], 1.0f);
            if (c.w <= 1e-4f) return false;
            q[k] = 1.0f / c.w;
            s[k] = (glm::vec2(c) * q[k] * 0.5f + 0.5f) * viewport;
            uv[k] = mesh.uvs[i] * texels;
        }
        const glm::vec2 e1 = s[1] - s[0], e2 = s[2] - s[0];
        const float det = e1.x * e2.y - e2.x * e1.y;
        if (std::abs(det) < 1e-6f) continue;  // covers no pixel
        // Gives the change per pixel along x and y of a value affine over the triangle, from its
        // corner values. With e1 = (4, 0), e2 = (0, 2) and values 0, 8, 0, det is 8 and the result
        // (2, 0): 8 units over 4 pixels.
        auto gradient = [&](float f0, float f1, float f2) {
            const float d1 = f1 - f0, d2 = f2 - f0;
            return glm::vec2(d1 * e2.y - d2 * e1.y, d2 * e1.x - d1 * e2.x) / det;
        };
        const glm::vec2 gq = gradient(q[0], q[1], q[2]);
        const glm::vec2 gu = gradient(uv[0].x * q[0], uv[1].x * q[1], uv[2].x * q[2]);
        const glm::vec2 gv = gradient(uv[0].y * q[0], uv[1].y * q[1], uv[2].y * q[2]);
        glm::vec4 n[3];  // N at the corners: (du/dx, du/dy, dv/dx, dv/dy) times q^2
        // Quotient rule on u = (uq) / q: the numerator q * grad(uq) - uq * grad(q) becomes q * (gu
        // - u * gq).
        for (int k = 0; k < 3; ++k) n[k] = q[k] * glm::vec4(gu - uv[k].x * gq, gv - uv[k].y * gq);
        auto at = [&](int i, int j, glm::vec4& nOut) {
            const float b1 = static_cast<float>(i) / kCuts, b2 = static_cast<float>(j) / kCuts, b0 = 1.0f - b1 - b2;
            nOut = glm::abs(b0 * n[0] + b1 * n[1] + b2 * n[2]);
            return b0 * q[0] + b1 * q[1] + b2 * q[2];
        };
        auto piece = [&](int i0, int j0, int i1, int j1, int i2, int j2) {
            glm::vec4 a, b, c;
            const float qMin = std::min({at(i0, j0, a), at(i1, j1, b), at(i2, j2, c)});
            const glm::vec4 m = glm::max(a, glm::max(b, c)) / (qMin * qMin);
            // |du/dx| + |dv/dx| bounds the length of the x derivative (likewise y).
            return std::max(m.x + m.z, m.y + m.w) <= kFullSizeTexelsPerPixel;
        };
        for (int i = 0; i < kCuts; ++i)
            for (int j = 0; i + j < kCuts; ++j) {
                if (!piece(i, j, i + 1, j, i, j + 1)) return false;
                // Upright pieces number 4 + 3 + 2 + 1 = 10, the inverted ones between them 3 + 2 +
                // 1 = 6; the sum test drops those past the slanted edge.
                if (i + j + 1 < kCuts && !piece(i + 1, j, i, j + 1, i + 1, j + 1)) return false;
            }
    }
    return true;
}

void UploadWithMipmaps(int width, int height, const uint8_t* pixels) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    std::vector<uint8_t> previous(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4), next;
    int w = width, h = height;
    for (GLint level = 1; w > 1 || h > 1; ++level) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        next.resize(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
        for (int y = 0; y < nh; ++y) {
            // The clamp matters once a side is 1 texel: with h = 1 both rows are row 0, so only x
            // is averaged.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    auto at = [&](int px, int py) {
                        return static_cast<int>(
                            previous[(static_cast<size_t>(py) * static_cast<size_t>(w) + static_cast<size_t>(px)) * 4 +
                                     static_cast<size_t>(c)]);
                    };
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    // Adding 2 rounds to nearest: a sum of 6 gives 2, and the largest, 1020, gives
                    // 255, which still fits the byte.
                    next[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4 +
                         static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, nw, nh, 0, GL_RGBA, GL_UNSIGNED_BYTE, next.data());
        previous.swap(next);
        w = nw;
        h = nh;
    }
}

}  // namespace ll::desktop
