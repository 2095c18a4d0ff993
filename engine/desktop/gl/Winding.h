#pragma once
// Which way a mesh's triangles face, for culling the side of a one-sided mesh that faces away.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/desktop/gl/Frame.h"

namespace ll::desktop {

// Whether the side of a one-sided mesh that shows is wound clockwise on screen.
inline bool FrontIsClockwise(const glm::mat4& model, bool mirroredView) {
    return (glm::determinant(glm::mat3(model)) < 0) != mirroredView;
}

// Winds every triangle counter-clockwise about the normals of its corners, so that the side they
// face is the front and the other side can be culled. False when a triangle's normals do not
// clearly pick a side (none given, or nearly in its plane): such a sub-mesh is drawn two-sided.
bool WindByNormals(const Mesh& mesh, std::vector<uint32_t>& indices);

}  // namespace ll::desktop
