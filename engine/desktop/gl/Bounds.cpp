/*
 * Turns a mesh's box into a world-space sphere, then tests that sphere against six inward-facing
 * planes.
 */
#include "engine/desktop/gl/Bounds.h"

#include <algorithm>

namespace ll::desktop {

Sphere WorldBounds(const Mesh& mesh, const glm::mat4& model) {
    const glm::vec3 half = (mesh.boundsMax - mesh.boundsMin) * 0.5f;
    Sphere s;
    s.centre = glm::vec3(model * glm::vec4((mesh.boundsMin + mesh.boundsMax) * 0.5f, 1.0f));
    if (glm::length(half) <= 0.0f) return s;
    // Takes the largest axis stretch: scales of 1, 3 and 2 triple the radius.
    const float scale = std::max(
        {glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])), glm::length(glm::vec3(model[2]))});
    s.radius = glm::length(half) * scale;
    return s;
}

Frustum::Frustum(const glm::mat4& m) {
    const glm::mat4 t = glm::transpose(m);
    planes_ = {t[3] + t[0], t[3] - t[0], t[3] + t[1], t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Unit normals make the dot product in Touches a true distance, comparable with the radius.
    for (auto& p : planes_) p /= glm::length(glm::vec3(p));
}

bool Frustum::Touches(const Sphere& s) const {
    // Radius 0 is tested as a bare point, so DrawCamera checks for it first.
    for (const auto& p : planes_)
        if (glm::dot(glm::vec3(p), s.centre) + p.w < -s.radius) return false;
    return true;
}

}  // namespace ll::desktop
