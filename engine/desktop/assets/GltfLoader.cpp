/*
 * Turns a glTF file into engine submeshes with the node transforms baked into the vertices.
 * tinygltf parses the file first; a Loader then walks the node tree of the chosen scene,
 * multiplying matrices from parent to child. Each primitive it meets is read through
 * AccessorReader, checked, mirrored into the engine's left-handed space and appended as one
 * submesh. The first failure ends the walk, and submeshes gather in a local mesh, so the caller's
 * mesh is replaced only on success.
 */
#include <tiny_gltf.h>

#include <algorithm>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/desktop/assets/ImageData.h"

namespace ll::desktop {

namespace {

// Local transform of a node. A full 16-value matrix wins over separate parts; glTF and glm both
// store it column by column, so it copies straight across. Otherwise the result is translation *
// rotation * scale, so a vertex is scaled first and moved last, and a missing part counts as
// identity.
glm::mat4 NodeMatrix(const tinygltf::Node& node) {
    if (node.matrix.size() == 16) {
        glm::mat4 m(1.0f);
        for (int i = 0; i < 16; ++i) glm::value_ptr(m)[i] = static_cast<float>(node.matrix[static_cast<size_t>(i)]);
        return m;
    }
    glm::mat4 m(1.0f);
    if (node.translation.size() == 3)
        m = glm::translate(m, glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    if (node.rotation.size() == 4) {
        // glTF stores x, y, z, w, while this glm constructor takes w first.
        glm::quat q(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                    static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2]));
        m *= glm::mat4_cast(q);
    }
    if (node.scale.size() == 3) m = glm::scale(m, glm::vec3(node.scale[0], node.scale[1], node.scale[2]));
    return m;
}

// Reads accessor element i as up to 4 floats (normalised integers are scaled to 0..1).
class AccessorReader {
public:
    // Each early return leaves ok_ false, so a bad index, missing view or unknown type shows up
    // through ok() and a count of 0. Callers must test ok() before reading.
    AccessorReader(const tinygltf::Model& model, int index) {
        if (index < 0 || static_cast<size_t>(index) >= model.accessors.size()) return;
        accessor_ = &model.accessors[static_cast<size_t>(index)];
        if (accessor_->bufferView < 0 || static_cast<size_t>(accessor_->bufferView) >= model.bufferViews.size()) return;
        const auto& view = model.bufferViews[static_cast<size_t>(accessor_->bufferView)];
        if (view.buffer < 0 || static_cast<size_t>(view.buffer) >= model.buffers.size()) return;
        const auto& buffer = model.buffers[static_cast<size_t>(view.buffer)];
        components_ = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(accessor_->type));
        componentSize_ = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(accessor_->componentType));
        if (components_ <= 0 || componentSize_ <= 0) return;
        stride_ = accessor_->ByteStride(view);
        if (stride_ <= 0) return;
        const size_t offset = view.byteOffset + accessor_->byteOffset;
        // The last element needs its own bytes but not a whole stride: 10 elements of three floats
        // at stride 32 and offset 0 need 32 * 9 + 12 = 300 bytes, not 320.
        const size_t needed = accessor_->count == 0 ? 0
                                                    : offset + static_cast<size_t>(stride_) * (accessor_->count - 1) +
                                                          static_cast<size_t>(components_ * componentSize_);
        // The offset counts from the start of the buffer, so the view's limit is its own offset
        // plus its length. Data must fit both the view and the buffer.
        if (needed > buffer.data.size() || needed > view.byteOffset + view.byteLength) return;
        base_ = buffer.data.data() + offset;
        ok_ = true;
    }
    bool ok() const { return ok_; }
    size_t count() const { return ok_ ? accessor_->count : 0; }
    int components() const { return components_; }

    // Does no range checks: i must be below count() and c below components(), on a reader that is
    // ok(). Values are copied out with memcpy because the bytes need not be aligned for their
    // type. Returning double keeps 32-bit indices exact, where float would round some above
    // 16777216.
    double Component(size_t i, int c) const {
        const uint8_t* p = base_ + static_cast<size_t>(stride_) * i + static_cast<size_t>(c * componentSize_);
        const bool norm = accessor_->normalized;
        switch (accessor_->componentType) {
            case TINYGLTF_COMPONENT_TYPE_FLOAT: {
                float v;
                std::memcpy(&v, p, 4);
                return v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return norm ? *p / 255.0 : *p;
            case TINYGLTF_COMPONENT_TYPE_BYTE: {
                int8_t v;
                std::memcpy(&v, p, 1);
                // The signed range has one extra negative value: -128 / 127 is about -1.008, so it
                // is clamped to -1. The 16-bit case does the same for -32768.
                return norm ? std::max(v / 127.0, -1.0) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                uint16_t v;
                std::memcpy(&v, p, 2);
                return norm ? v / 65535.0 : v;
            }
            case TINYGLTF_COMPONENT_TYPE_SHORT: {
                int16_t v;
                std::memcpy(&v, p, 2);
                return norm ? std::max(v / 32767.0, -1.0) : v;
            }
            case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
                uint32_t v;
                std::memcpy(&v, p, 4);
                return v;
            }
            // Component types not listed read as zero instead of failing.
            default: return 0.0;
        }
    }

private:
    // Both pointers borrow from the model, which must outlive the reader and stay unchanged.
    const tinygltf::Accessor* accessor_ = nullptr;
    const uint8_t* base_ = nullptr;
    int components_ = 0;
    int componentSize_ = 0;
    int stride_ = 0;
    bool ok_ = false;
};

// State shared by the recursive walk. It holds references, so the model, path and output mesh must
// outlive it.
struct Loader {
    const tinygltf::Model& model;
    const std::string& path;
    MeshData& out;
    std::string* error;

    // Always returns false, so a caller can record the message and give up in one statement.
    bool Fail(const std::string& what) {
        if (error) *error = path + ": " + what;
        return false;
    }

    // Builds the submesh locally and appends it only after the last check, so a failing primitive
    // adds nothing. A mesh used by several nodes comes through here once per node and gets a
    // separate copy for each transform.
    bool Primitive(const tinygltf::Primitive& prim, const glm::mat4& world, int meshIndex) {
        const std::string where = "mesh " + std::to_string(meshIndex);
        // A mode of -1 means the file left it out, and glTF's default is triangles.
        if (prim.mode != -1 && prim.mode != TINYGLTF_MODE_TRIANGLES)
            return Fail(where + ": only triangle primitives are supported");
        auto pos = prim.attributes.find("POSITION");
        if (pos == prim.attributes.end()) return Fail(where + ": primitive without POSITION");
        AccessorReader positions(model, pos->second);
        if (!positions.ok() || positions.components() != 3) return Fail(where + ": bad POSITION accessor");
        const size_t n = positions.count();

        SubMeshData sub;
        // Mirror x: glTF is right-handed, the engine left-handed.
        const glm::mat4 mirror = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
        const glm::mat4 m = mirror * world;
        // Normals need the inverse transpose to stay perpendicular under uneven scale: with x
        // doubled, the normal direction (1, 1, 0) must become (0.5, 1, 0), not (2, 1, 0). Taking
        // it from m includes the mirror too.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        sub.positions.resize(n);
        for (size_t i = 0; i < n; ++i) {
            glm::vec4 p(positions.Component(i, 0), positions.Component(i, 1), positions.Component(i, 2), 1.0);
            sub.positions[i] = glm::vec3(m * p);
        }
        sub.normals.assign(n, glm::vec3(0.0f));
        bool haveNormals = false;
        if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
            AccessorReader normals(model, it->second);
            if (!normals.ok() || normals.count() != n || normals.components() != 3)
                return Fail(where + ": bad NORMAL accessor");
            for (size_t i = 0; i < n; ++i) {
                glm::vec3 v(normals.Component(i, 0), normals.Component(i, 1), normals.Component(i, 2));
                const glm::vec3 t = nm * v;
                // A zero vector is kept as it is, since normalizing it would divide by zero.
                sub.normals[i] = glm::length(t) > 0.0f ? glm::normalize(t) : t;
            }
            haveNormals = true;
        }
        // Without texture coordinates the array still has one entry per vertex, all zero.
        sub.uvs.assign(n, glm::vec2(0.0f));
        if (auto it = prim.attributes.find("TEXCOORD_0"); it != prim.attributes.end()) {
            AccessorReader uvs(model, it->second);
            if (!uvs.ok() || uvs.count() != n || uvs.components() != 2) return Fail(where + ": bad TEXCOORD_0 accessor");
            // Flips v, as glTF counts it from the top of the picture: 0.25 becomes 0.75.
            for (size_t i = 0; i < n; ++i) sub.uvs[i] = glm::vec2(uvs.Component(i, 0), 1.0 - uvs.Component(i, 1));
        }
        if (prim.indices >= 0) {
            AccessorReader idx(model, prim.indices);
            if (!idx.ok() || idx.components() != 1) return Fail(where + ": bad index accessor");
            sub.indices.resize(idx.count());
            for (size_t i = 0; i < idx.count(); ++i) {
                const double v = idx.Component(i, 0);
                // Checked before the cast, so each stored index is a valid position in the vertex
                // arrays used below.
                if (v < 0 || v >= static_cast<double>(n)) return Fail(where + ": index out of range");
                sub.indices[i] = static_cast<uint32_t>(v);
            }
        } else {
            // Without an index accessor, vertices are taken in order, three to a triangle.
            sub.indices.resize(n);
            for (size_t i = 0; i < n; ++i) sub.indices[i] = static_cast<uint32_t>(i);
        }
        if (sub.indices.size() % 3 != 0) return Fail(where + ": index count is not a multiple of 3");
        if (prim.material >= 0 && static_cast<size_t>(prim.material) < model.materials.size())
            sub.doubleSided = model.materials[static_cast<size_t>(prim.material)].doubleSided;
        // Mirroring flips the winding; swap two corners so front faces stay front faces.
        const bool flips = glm::determinant(glm::mat3(m)) < 0.0f;
        // The mirror alone gives determinant -1, so under an unmirrored node corners 0, 1, 2
        // become 0, 2, 1. A node with a negative scale on one axis brings it back to positive, and
        // the order stays.
        if (flips)
            for (size_t i = 0; i + 2 < sub.indices.size(); i += 3) std::swap(sub.indices[i + 1], sub.indices[i + 2]);
        if (!haveNormals) {
            // The cross product is left unnormalized: its length is twice the triangle's area, so
            // larger triangles weigh more in the sum at a shared vertex.
            for (size_t i = 0; i + 2 < sub.indices.size(); i += 3) {
                const auto a = sub.indices[i], b = sub.indices[i + 1], c = sub.indices[i + 2];
                // Left-handed: clockwise triangles face the viewer.
                const glm::vec3 face = glm::cross(sub.positions[c] - sub.positions[a],
                                                  sub.positions[b] - sub.positions[a]);
                sub.normals[a] += face;
                sub.normals[b] += face;
                sub.normals[c] += face;
            }
            // Vertices that no triangle uses, or whose sums cancel out, keep a zero normal.
            for (auto& v : sub.normals)
                if (glm::length(v) > 0.0f) v = glm::normalize(v);
        }
        out.subMeshes.push_back(std::move(sub));
        return true;
    }

    // Handles a node, then its children, passing the accumulated matrix down. Roots start at depth
    // 0 and depth 64 is the last accepted, which makes a cyclic hierarchy end in an error instead
    // of endless recursion.
    bool Node(int index, const glm::mat4& parent, int depth) {
        if (index < 0 || static_cast<size_t>(index) >= model.nodes.size()) return Fail("bad node index");
        if (depth > 64) return Fail("node hierarchy too deep (a cycle?)");
        const auto& node = model.nodes[static_cast<size_t>(index)];
        const glm::mat4 world = parent * NodeMatrix(node);
        if (node.mesh >= 0) {
            if (static_cast<size_t>(node.mesh) >= model.meshes.size()) return Fail("bad mesh index");
            for (const auto& prim : model.meshes[static_cast<size_t>(node.mesh)].primitives)
                if (!Primitive(prim, world, node.mesh)) return false;
        }
        for (int child : node.children)
            if (!Node(child, world, depth + 1)) return false;
        return true;
    }
};

// Reports success without storing pixels, because a false return would make tinygltf fail the
// whole load.
bool IgnoreImages(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
    return true;  // pictures come from the materials, not from the model file
}

}  // namespace

bool LoadGltfFile(const std::string& path, MeshData& out, std::string* error) {
    tinygltf::TinyGLTF gltf;
    gltf.SetImageLoader(IgnoreImages, nullptr);
    tinygltf::Model model;
    std::string err, warn;
    // The file name alone picks the reader: a path ending in .glb is read as binary, anything else
    // as text.
    const bool binary = path.size() >= 4 && path.compare(path.size() - 4, 4, ".glb") == 0;
    const bool ok = binary ? gltf.LoadBinaryFromFile(&model, &err, &warn, path)
                           : gltf.LoadASCIIFromFile(&model, &err, &warn, path);
    if (!ok) {
        if (error) *error = path + ": " + (err.empty() ? std::string("cannot read glTF") : err);
        return false;
    }
    MeshData result;
    Loader loader{model, path, result, error};
    // Without a default scene (a negative index) the first one is used. A file with no scenes has
    // no roots to walk, so each mesh is loaded once, with no transform but the mirror.
    if (!model.scenes.empty()) {
        const size_t scene = model.defaultScene >= 0 ? static_cast<size_t>(model.defaultScene) : 0;
        if (scene >= model.scenes.size()) return loader.Fail("bad default scene");
        for (int n : model.scenes[scene].nodes)
            if (!loader.Node(n, glm::mat4(1.0f), 0)) return false;
    } else {
        for (size_t i = 0; i < model.meshes.size(); ++i)
            for (const auto& prim : model.meshes[i].primitives)
                if (!loader.Primitive(prim, glm::mat4(1.0f), static_cast<int>(i))) return false;
    }
    // Also reached when the chosen scene has nodes but none of them carries a mesh.
    if (result.subMeshes.empty()) return loader.Fail("no mesh in the file");
    ComputeBounds(result);
    // Continues from the version of the mesh being replaced, so a reload into the same object gets
    // a higher number; this must be read before the move overwrites it.
    result.version = out.version + 1;
    out = std::move(result);
    return true;
}

}  // namespace ll::desktop
