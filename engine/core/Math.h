#pragma once
// Vector types of the engine: GLM, Y up, angles in degrees at the API.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace ll {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

// RGBA, components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static Color Lerp(const Color& a, const Color& b, float t);
};

// Axis-aligned rectangle: x, y is the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    // Inclusive of the left/bottom edges, exclusive of the right/top ones.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// Euler angles in degrees applied Z, then X, then Y (rotation = Y * X * Z).
Quat QuatFromEuler(Vec3 degrees);
// Inverse of QuatFromEuler, each angle normalised to [0, 360).
Vec3 EulerFromQuat(const Quat& q);
// Maps an angle in degrees to [0, 360).
float Repeat360(float degrees);
float MoveTowards(float current, float target, float maxDelta);
float LerpAngle(float a, float b, float t);
float DeltaAngle(float current, float target);

}  // namespace ll
