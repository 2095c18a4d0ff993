#pragma once
// Decoded pictures and models: plain CPU data, no GL. The GL renderer uploads them on first use.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ll::desktop {

// RGBA8 pixels, bottom row first (the GL and engine texture convention: v = 0 is the bottom).
struct ImageData {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Bumped by whoever changes the pixels, so uploaded copies are refreshed.
    uint64_t version = 0;

    glm::u8vec4 At(int x, int y) const {
        const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

// Decodes a PNG or JPEG file. On failure returns false and sets `error` (naming the file).
bool LoadImageFile(const std::string& path, ImageData& out, std::string* error);
bool DecodeImage(const uint8_t* bytes, size_t size, ImageData& out, std::string* error);
// Writes a PNG (rows are flipped back to top-first as the format wants).
bool WritePng(const std::string& path, const ImageData& image, std::string* error);

struct SubMeshData {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec3> normals;  // same count as positions (computed when the file has none)
    std::vector<glm::vec2> uvs;      // same count as positions (zero when the file has none)
    std::vector<uint32_t> indices;   // triangles
    bool doubleSided = false;        // the primitive's material says so
};

struct MeshData {
    std::vector<SubMeshData> subMeshes;
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    uint64_t version = 0;
};

// Loads a glTF 2.0 file (.gltf or .glb): every primitive becomes one sub-mesh with its node
// transforms applied. Converted to the engine's left-handed space (x mirrored, winding kept
// front-facing) and v flipped so v = 0 is the bottom of the picture. Triangles only.
bool LoadGltfFile(const std::string& path, MeshData& out, std::string* error);

void ComputeBounds(MeshData& mesh);

}  // namespace ll::desktop
