/*
 * Reorders each triangle's corners in place to agree with its summed vertex normals, and reports
 * whether those normals settled every triangle that has an area.
 */
#include "engine/desktop/gl/Winding.h"

#include <cmath>
#include <utility>

namespace ll::desktop {

bool WindByNormals(const Mesh& mesh, std::vector<uint32_t>& indices) {
    constexpr float kMinCosine = 0.2f;
    if (mesh.normals.size() < mesh.positions.size()) return false;
    bool clear = true;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
        const glm::vec3 a = mesh.positions[indices[t]], b = mesh.positions[indices[t + 1]],
                        c = mesh.positions[indices[t + 2]];
        const glm::vec3 face = glm::cross(b - a, c - a);
        const glm::vec3 normal = mesh.normals[indices[t]] + mesh.normals[indices[t + 1]] + mesh.normals[indices[t + 2]];
        const float faceLength = glm::length(face), normalLength = glm::length(normal);
        if (faceLength <= 0.0f) continue;  // covers no pixel either way
        // Normals that cancel out give 0, which keeps the order but makes the answer false. At
        // -0.1 the corners are swapped, yet the answer is false too, since 0.1 is under 0.2.
        const float cosine = normalLength > 0.0f ? glm::dot(face, normal) / (faceLength * normalLength) : 0.0f;
        if (std::abs(cosine) < kMinCosine) clear = false;
        if (cosine < 0.0f) std::swap(indices[t + 1], indices[t + 2]);
    }
    return clear;
}

}  // namespace ll::desktop
