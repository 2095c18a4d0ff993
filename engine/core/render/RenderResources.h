#pragma once
// Resources the renderer draws: textures, materials, meshes, fonts. The core reads what headless
// runs need (sizes, material fields, mesh bounds); pixel data and GPU objects are the video
// backend's business.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"

namespace ll {

class Texture : public Resource {
public:
    int width = 0;
    int height = 0;
    // RGBA8 pixels, bottom row first (v = 0 is the bottom of the picture), filled by the loader that
    // decodes (a backend); may be empty.
    std::vector<uint8_t> pixels;
    // Bumped when pixels change, so a backend re-uploads.
    uint64_t version = 0;
};

class Material : public Resource {
public:
    std::string shader = "Diffuse";
    Color color = Color::White();
    Texture* mainTexture = nullptr;
    Vec2 mainTextureScale{1, 1};
    Vec2 mainTextureOffset{0, 0};
    // Whether the shader blends by alpha (shader names containing "Transparent").
    bool transparent() const;
};

struct SubMesh {
    std::vector<uint32_t> indices;  // triangles
    int materialIndex = 0;
    // Seen from both sides (an open surface such as a roof of two planes). Otherwise the side that
    // the normals face away from is never drawn.
    bool doubleSided = false;
};

class Mesh : public Resource {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<SubMesh> subMeshes;
    Vec3 boundsMin{0};
    Vec3 boundsMax{0};
    // Bumped when the vertex data changes, so a backend re-uploads.
    uint64_t version = 0;
    void RecalculateBounds();
    // Built-in shapes: "Cube" (1 m), "Quad" (1 m, facing -Z), "Plane" (10 m, facing +Y),
    // "Sphere" (1 m diameter), "Cylinder" (1 m diameter, 2 m tall, Y axis).
    static Mesh* Primitive(std::string_view name);
};

class Font : public Resource {
public:
    std::vector<uint8_t> data;  // the font file's bytes
};

// What a scene or prefab shows where a texture it names is missing: 8 x 8 magenta and white squares,
// so the gap is plain to see. One per process.
Texture* PlaceholderTexture();

// A texture field naming a file that does not exist reads as the placeholder, with one log line
// per missing path naming the file and the field; null stays none.
template <>
struct FieldTraits<Texture*> {
    static void Read(const Json& v, Texture*& out, FieldContext& ctx);
    static void Remap(Texture*&, const CloneMap&) {}
};

}  // namespace ll
