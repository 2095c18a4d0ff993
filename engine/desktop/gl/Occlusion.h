#pragma once
// Whether a sphere lies wholly behind a solid cylinder, as seen from an eye: every line of sight
// from the eye to a point of the sphere enters the cylinder first. Along the axis both the eye and
// the sphere must lie within the cylinder's length, so the lines of sight cannot pass its ends;
// across it, the question is one of a disc (the sphere seen along the axis) behind a disc (the
// cylinder's cross-section) from a point outside it.
#include <glm/vec3.hpp>

#include "engine/desktop/gl/Frame.h"

namespace ll::desktop {

bool HiddenBehind(const CylinderOccluderDraw& cylinder, const glm::vec3& eye, const glm::vec3& centre, float radius);

}  // namespace ll::desktop
