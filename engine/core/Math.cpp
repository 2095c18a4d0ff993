#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace ll {

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Quat QuatFromEuler(Vec3 d) {
    const Vec3 r = glm::radians(d);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

float Repeat360(float degrees) {
    float v = std::fmod(degrees, 360.0f);
    if (v < 0) v += 360.0f;
    // fmod of a tiny negative can round up to exactly 360.
    if (v >= 360.0f) v -= 360.0f;
    return v;
}

Vec3 EulerFromQuat(const Quat& qIn) {
    // Rotation matrix of Y * X * Z; solve for x first (the middle rotation).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
    // Row/column: glm is column-major, m[col][row].
    const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sinX);
    float y, z;
    if (std::abs(sinX) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the whole yaw into y.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Repeat360(glm::degrees(x)), Repeat360(glm::degrees(y)), Repeat360(glm::degrees(z))};
}

float MoveTowards(float current, float target, float maxDelta) {
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

float DeltaAngle(float current, float target) {
    float delta = Repeat360(target - current);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float LerpAngle(float a, float b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return a + DeltaAngle(a, b) * t;
}

}  // namespace ll
