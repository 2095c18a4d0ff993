/*
 * Supplies the renderer's resources that need no file, namely the built-in meshes and the
 * placeholder texture, and reads texture fields. Mesh::Primitive builds a shape on first request,
 * computes its bounds and keeps it in a cache shared by the whole process. The texture reader
 * tries the normal load first and falls back to PlaceholderTexture, warning once per path. Both
 * the mesh cache and the set of reported paths have their own mutex, as they are shared between
 * engines.
 */
#include "engine/core/render/RenderResources.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"

namespace ll {

// The match is case-sensitive and may sit anywhere in the name: "Transparent/Diffuse" blends,
// "transparent" does not.
bool Material::transparent() const { return shader.find("Transparent") != std::string::npos; }

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        boundsMin = boundsMax = Vec3(0);
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values 3 and 5 give 3 to 5,
    // not 0 to 5.
    boundsMin = boundsMax = positions[0];
    for (const Vec3& p : positions) {
        boundsMin = glm::min(boundsMin, p);
        boundsMax = glm::max(boundsMax, p);
    }
}

namespace {

// Appends four new vertices instead of sharing corners, so each face keeps its own flat normal;
// the cube therefore has 24 vertices. The normal is stored as passed, not derived from the corner
// order. subMeshes[0] must exist already. For a second quad base is 4, giving the triangles 4, 5,
// 6 and 4, 6, 7.
void AddQuad(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c, d}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
    }
    m.uvs.insert(m.uvs.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
    auto& idx = m.subMeshes[0].indices;
    idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::unique_ptr<Mesh> MakeCube() {
    auto m = std::make_unique<Mesh>();
    m->subMeshes.resize(1);
    const float h = 0.5f;
    AddQuad(*m, {-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    AddQuad(*m, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {0, 0, -1});
    AddQuad(*m, {h, -h, h}, {h, -h, -h}, {h, h, -h}, {h, h, h}, {1, 0, 0});
    AddQuad(*m, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-1, 0, 0});
    AddQuad(*m, {-h, h, h}, {h, h, h}, {h, h, -h}, {-h, h, -h}, {0, 1, 0});
    AddQuad(*m, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    return m;
}

std::unique_ptr<Mesh> MakeQuad() {
    auto m = std::make_unique<Mesh>();
    m->subMeshes.resize(1);
    AddQuad(*m, {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}, {0, 0, -1});
    return m;
}

std::unique_ptr<Mesh> MakePlane() {
    auto m = std::make_unique<Mesh>();
    m->subMeshes.resize(1);
    AddQuad(*m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
    return m;
}

// Builds a grid of (rings + 1) by (segments + 1) vertices, 13 by 25 with the defaults, from the
// top pole down. The last column repeats the first position with u 1 instead of 0; without it the
// texture would run backwards across the final segment.
std::unique_ptr<Mesh> MakeSphere(int rings = 12, int segments = 24) {
    auto m = std::make_unique<Mesh>();
    m->subMeshes.resize(1);
    const float pi = 3.14159265f;
    for (int r = 0; r <= rings; ++r) {
        const float v = float(r) / float(rings), phi = v * pi;
        for (int s = 0; s <= segments; ++s) {
            const float u = float(s) / float(segments), theta = u * 2 * pi;
            const Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            m->positions.push_back(n * 0.5f);
            m->normals.push_back(n);
            m->uvs.emplace_back(u, 1 - v);
        }
    }
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a is a grid vertex and b the one below it on the next ring. With 24 segments, r 1
            // and s 2 give a 27 and b 52. At the poles one triangle of each pair has no area.
            const auto a = uint32_t(r * (segments + 1) + s), b = a + uint32_t(segments + 1);
            m->subMeshes[0].indices.insert(m->subMeshes[0].indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
    return m;
}

// The side comes first, as bottom and top vertices in turn, so segment s starts at index 2s. The
// caps get vertices of their own because their normals point along Y, not outwards.
std::unique_ptr<Mesh> MakeCylinder(int segments = 24) {
    auto m = std::make_unique<Mesh>();
    m->subMeshes.resize(1);
    const float pi = 3.14159265f;
    auto& idx = m->subMeshes[0].indices;
    for (int s = 0; s <= segments; ++s) {
        const float u = float(s) / float(segments), a = u * 2 * pi;
        const Vec3 n(std::cos(a), 0, std::sin(a));
        m->positions.push_back(n * 0.5f + Vec3(0, -1, 0));
        m->positions.push_back(n * 0.5f + Vec3(0, 1, 0));
        m->normals.insert(m->normals.end(), {n, n});
        m->uvs.insert(m->uvs.end(), {Vec2(u, 0), Vec2(u, 1)});
    }
    for (int s = 0; s < segments; ++s) {
        const auto a = uint32_t(s * 2);
        idx.insert(idx.end(), {a, a + 1, a + 2, a + 2, a + 1, a + 3});
    }
    // y serves as both the cap's height and its normal, which works because the half height is
    // exactly 1.
    for (float y : {-1.0f, 1.0f}) {
        const auto centre = static_cast<uint32_t>(m->positions.size());
        m->positions.emplace_back(0, y, 0);
        m->normals.emplace_back(0, y, 0);
        m->uvs.emplace_back(0.5f, 0.5f);
        for (int s = 0; s <= segments; ++s) {
            const float a = float(s) / float(segments) * 2 * pi;
            m->positions.emplace_back(0.5f * std::cos(a), y, 0.5f * std::sin(a));
            m->normals.emplace_back(0, y, 0);
            m->uvs.emplace_back(0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a));
        }
        for (int s = 0; s < segments; ++s) {
            const auto a = centre + 1 + uint32_t(s);
            // The two caps list their rim in opposite order, so that both face away from the
            // cylinder.
            if (y > 0) idx.insert(idx.end(), {centre, a + 1, a});
            else idx.insert(idx.end(), {centre, a, a + 1});
        }
    }
    return m;
}

}  // namespace

Mesh* Mesh::Primitive(std::string_view name) {
    static std::mutex mutex;
    static std::map<std::string, std::unique_ptr<Mesh>, std::less<>> cache;
    // Held through the build as well, so two threads asking for the same new shape cannot both
    // create it. Callers share the returned mesh, and its pointer stays valid because entries are
    // never erased. An unknown name returns null and is not cached.
    std::lock_guard lock(mutex);
    if (auto it = cache.find(name); it != cache.end()) return it->second.get();
    std::unique_ptr<Mesh> m;
    if (name == "Cube") m = MakeCube();
    else if (name == "Quad") m = MakeQuad();
    else if (name == "Plane") m = MakePlane();
    else if (name == "Sphere") m = MakeSphere();
    else if (name == "Cylinder") m = MakeCylinder();
    else return nullptr;
    m->path = "primitive:" + std::string(name);
    m->RecalculateBounds();
    return cache.emplace(std::string(name), std::move(m)).first->second.get();
}

Texture* PlaceholderTexture() {
    static Texture* placeholder = [] {
        auto* t = new Texture();  // lives for the process, shared by every engine
        t->path = "<placeholder>";
        t->width = t->height = 8;
        t->pixels.resize(8 * 8 * 4);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                // Integer division groups pixels into 2 by 2 squares: x 2, y 0 sums to 1 and is
                // white, while x 2, y 2 sums to 2 and is magenta.
                const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
                uint8_t* p = &t->pixels[static_cast<size_t>((y * 8 + x) * 4)];
                p[0] = 255;
                p[1] = magenta ? 0 : 255;
                p[2] = 255;
                p[3] = 255;
            }
        t->version = 1;
        return t;
    }();
    return placeholder;
}

void FieldTraits<Texture*>::Read(const Json& v, Texture*& out, FieldContext& ctx) {
    Resource* found = LoadResourceField(
        v, ctx, [](const std::string& path) -> Resource* { return Resources::Load<Texture>(path); });
    out = static_cast<Texture*>(found);
    // A null field is a deliberate "none" and stays null; past this point the value names a
    // texture that did not load.
    if (out || v.is_null()) return;
    static std::mutex mutex;
    static std::set<std::string> reported;
    const std::string path = v.get<std::string>();
    bool first = false;
    {
        // The inner scope releases the lock before logging. insert reports true only for a path
        // not seen before, so a second scene naming the same missing file adds no line.
        std::lock_guard lock(mutex);
        first = reported.insert(path).second;
    }
    if (first)
        Debug::LogWarning(ctx.file + ": field '" + ctx.field + "': no texture '" + path + "'; showing the placeholder");
    out = PlaceholderTexture();
}

}  // namespace ll
