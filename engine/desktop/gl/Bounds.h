#pragma once
// Bounding spheres of mesh draws and the view frustum they are culled against.
#include <array>

#include <glm/glm.hpp>

#include "engine/desktop/gl/Frame.h"

namespace ll::desktop {

struct Sphere {
    glm::vec3 centre{0.0f};
    float radius = 0;  // 0: unknown extent, never culled
};

// The sphere around a mesh's bounding box, in world space.
Sphere WorldBounds(const Mesh& mesh, const glm::mat4& model);

// The six planes of a view-projection matrix (Gribb and Hartmann), normals pointing inwards.
class Frustum {
public:
    explicit Frustum(const glm::mat4& m);
    bool Touches(const Sphere& s) const;

private:
    std::array<glm::vec4, 6> planes_;
};

}  // namespace ll::desktop
