#include "engine/desktop/gl/Occlusion.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

namespace ll::desktop {

bool HiddenBehind(const CylinderOccluderDraw& cylinder, const glm::vec3& eye, const glm::vec3& centre, float radius) {
    const float R = cylinder.radius, L = cylinder.halfLength;
    if (!(R > 0) || !(L > 0) || !(radius >= 0)) return false;
    // Along the axis, and across it (the offset from the axis, in the plane through the axis'
    // centre square to it: the sphere's outline there is a disc of its own radius).
    const glm::vec3 toEye = eye - cylinder.centre, toCentre = centre - cylinder.centre;
    const float eyeAlong = glm::dot(toEye, cylinder.axis), centreAlong = glm::dot(toCentre, cylinder.axis);
    if (std::abs(eyeAlong) > L || std::abs(centreAlong) + radius > L) return false;
    const glm::vec3 e = toEye - eyeAlong * cylinder.axis, c = toCentre - centreAlong * cylinder.axis;
    const float eyeDistance = glm::length(e), distance = glm::length(c - e);
    if (!(eyeDistance > R) || !(distance > radius)) return false;
    // The lines of sight that meet the cross-section fill a wedge from the eye, this wide either
    // side of the line to its centre; they enter it no further than the tangent points.
    const float halfWedge = std::asin(R / eyeDistance);
    const float tangent = std::sqrt(eyeDistance * eyeDistance - R * R);
    const float off = std::acos(std::clamp(glm::dot((c - e) / distance, -e / eyeDistance), -1.0f, 1.0f));
    // Slack for rounding, far below the pixels it could move.
    constexpr float kAngleSlack = 1e-4f, kDistanceSlack = 1e-4f;
    return off + std::asin(radius / distance) + kAngleSlack <= halfWedge &&
           distance - radius >= tangent + kDistanceSlack * eyeDistance;
}

}  // namespace ll::desktop
