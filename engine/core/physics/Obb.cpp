/*
 * Builds world-space boxes from matrices and tests two of them for overlap. MakeObb supplies unit
 * axes with the scale moved into the half extents, and Overlaps relies on that when it uses dot
 * products as projected lengths. Two boxes are apart exactly when their projections separate on
 * one of 15 candidate axes, so the first gap found ends the test.
 */
#include "engine/core/physics/Obb.h"

#include <cmath>

namespace ll::physics {

Obb MakeObb(const Mat4& m, Vec3 localCenter, Vec3 localSize) {
    Obb box;
    box.center = Vec3(m * Vec4(localCenter, 1.0f));
    for (int i = 0; i < 3; ++i) {
        const Vec3 column = Vec3(m[i]);
        const float length = glm::length(column);
        // A column scaled to zero has no direction, so a coordinate axis stands in and the half
        // extent becomes 0. Otherwise size 3 at scale 2 gives a half extent of 3.
        box.axis[i] = length > 0 ? column / length : Vec3(i == 0, i == 1, i == 2);
        box.half[i] = 0.5f * std::fabs(localSize[i]) * length;
    }
    return box;
}

bool Overlaps(const Obb& a, const Obb& b) {
    // Gottschalk's separating-axis test: 3 + 3 face axes and 9 edge cross products.
    constexpr float kEpsilon = 1e-6f;
    float r[3][3], absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            // Nearly parallel edges have a cross product close to zero, where rounding alone could
            // look like a gap; the small addition prevents that.
            absR[i][j] = std::fabs(r[i][j]) + kEpsilon;
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, a.axis[0]), glm::dot(d, a.axis[1]), glm::dot(d, a.axis[2])};

    for (int i = 0; i < 3; ++i) {
        const float rb = b.half[0] * absR[i][0] + b.half[1] * absR[i][1] + b.half[2] * absR[i][2];
        // For aligned unit boxes the limit is 0.5 + 0.5, so centres 0.9 apart pass this axis and
        // 1.1 apart are separate.
        if (std::fabs(t[i]) > a.half[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = a.half[0] * absR[0][j] + a.half[1] * absR[1][j] + a.half[2] * absR[2][j];
        const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
        if (std::fabs(tj) > ra + b.half[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            // The axis is perpendicular to axis i of `a` and axis j of `b`, so only the other two
            // extents of each box count.
            const float ra = a.half[i1] * absR[i2][j] + a.half[i2] * absR[i1][j];
            const float rb = b.half[j1] * absR[i][j2] + b.half[j2] * absR[i][j1];
            const float tl = std::fabs(t[i2] * r[i1][j] - t[i1] * r[i2][j]);
            if (tl > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace ll::physics
