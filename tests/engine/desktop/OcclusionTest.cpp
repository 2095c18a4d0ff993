// Spheres wholly behind a solid cylinder, as an eye sees them: never one that a line of sight
// could reach without passing through the cylinder.
#include "engine/desktop/gl/Occlusion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

namespace {

using ll::desktop::CylinderOccluderDraw;
using ll::desktop::HiddenBehind;

// A drum about the x axis, as in the game: radius 3, from x = -4 to 4.
const CylinderOccluderDraw kDrum{{0, 0, 0}, {1, 0, 0}, 3.0f, 4.0f};
const glm::vec3 kEye{0, 4, -1.5f};  // above the drum, to one side of the top

TEST(OcclusionTest, HidesOnlySpheresWhollyBehindTheCylinder) {
    struct Case {
        std::string what;
        CylinderOccluderDraw cylinder;
        glm::vec3 eye, centre;
        float radius;
        bool hidden;
    };
    const std::vector<Case> cases{
        {"on the far side, below the skyline", kDrum, kEye, {1, -1, 3.6f}, 0.4f, true},
        {"on the near side, in front", kDrum, kEye, {1, 3.5f, -0.5f}, 0.4f, false},
        {"on the far side, poking over the skyline", kDrum, kEye, {1, 2.4f, 3.0f}, 0.6f, false},
        {"inside the cylinder", kDrum, kEye, {0, 0, 0}, 1.0f, true},
        {"far along the axis from the eye", kDrum, {3, 4, -1.5f}, {-3, -1, 3.6f}, 0.4f, true},
        {"beyond one end", kDrum, kEye, {4.5f, -1, 3.6f}, 0.4f, false},
        {"reaching past one end", kDrum, kEye, {3.8f, -1, 3.6f}, 0.4f, false},
        {"seen by an eye past the end", kDrum, {5, 4, -1.5f}, {1, -1, 3.6f}, 0.4f, false},
        {"seen by an eye inside", kDrum, {0, 1, 0}, {1, -1, 3.6f}, 0.4f, false},
        {"round the side, in view", kDrum, kEye, {0, 0, -3.5f}, 0.3f, false},
        {"behind, about another axis", {{0, 0, 0}, {0, 0, 1}, 3.0f, 4.0f}, {0, 4, 0}, {0, -4, 0}, 0.5f, true},
        {"behind a cylinder off the origin",
         {{10, 0, 0}, {1, 0, 0}, 3.0f, 4.0f},
         {10, 4, -1.5f},
         {11, -1, 3.6f},
         0.4f,
         true},
        {"a cylinder of no size", {{0, 0, 0}, {1, 0, 0}, 0.0f, 4.0f}, kEye, {1, -1, 3.6f}, 0.4f, false},
        // Straight between the eye and the axis, where every line of sight to it meets the drum's
        // outline, but in front of the surface or poking out of it: seen.
        {"just above the top, under the eye", kDrum, {1, 10, 0}, {1, 3.4f, 0}, 0.3f, false},
        {"poking out of the top towards the eye", kDrum, {1, 10, 0}, {1, 2.8f, 0}, 0.5f, false},
    };
    for (const auto& c : cases) EXPECT_EQ(HiddenBehind(c.cylinder, c.eye, c.centre, c.radius), c.hidden) << c.what;
}

// Where a ray from `eye` along `direction` (unit) first meets the drum's side, or infinity.
float Entry(const glm::vec3& eye, const glm::vec3& direction) {
    const float a = direction.y * direction.y + direction.z * direction.z;
    const float b = 2 * (eye.y * direction.y + eye.z * direction.z);
    const float c = eye.y * eye.y + eye.z * eye.z - kDrum.radius * kDrum.radius;
    const float disc = b * b - 4 * a * c;
    if (a <= 0 || disc < 0) return INFINITY;
    const float t = (-b - std::sqrt(disc)) / (2 * a);
    if (t < 0 || std::abs(eye.x + t * direction.x) > kDrum.halfLength) return INFINITY;
    return t;
}

TEST(OcclusionTest, EveryPointOfAHiddenSphereIsBehindTheCylinder) {
    std::mt19937 random(7);
    auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
    int hidden = 0, shown = 0;
    for (int i = 0; i < 4000; ++i) {
        const glm::vec3 eye{uniform(-3, 3), uniform(3.2f, 6), uniform(-3, 3)};
        if (eye.y * eye.y + eye.z * eye.z <= kDrum.radius * kDrum.radius) continue;
        const glm::vec3 centre{uniform(-4, 4), uniform(-5, 5), uniform(-5, 5)};
        const float radius = uniform(0.05f, 1.0f);
        if (!HiddenBehind(kDrum, eye, centre, radius)) {
            ++shown;
            continue;
        }
        ++hidden;
        for (int k = 0; k < 200; ++k) {
            glm::vec3 offset{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)};
            if (glm::length(offset) < 1e-3f) continue;
            const glm::vec3 point = centre + glm::normalize(offset) * radius;  // on the sphere
            const float distance = glm::length(point - eye);
            ASSERT_LE(Entry(eye, (point - eye) / distance), distance)
                << "sphere " << i << " at " << centre.x << ", " << centre.y << ", " << centre.z;
        }
    }
    // Both answers must come up often for the check to mean anything.
    EXPECT_GT(hidden, 300);
    EXPECT_GT(shown, 300);
}

}  // namespace
