/*
 * Tells what a camera shows of an object from a record taken once: the constructor stores the eye,
 * the combined matrix, the viewport in pixels, the overlay rectangles and the opaque meshes with
 * their inverse placements. Look then goes from cheap tests to dear ones, projecting the box's
 * corners, comparing with the overlays and last casting segments at sample points. A stage that
 * fails returns at once and leaves the later fields at their defaults. The record holds plain
 * pointers to objects and meshes, so those must outlive it.
 */
#include "gameplay/sight/SceneSight.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace letterlanes {

namespace {

// Sample points per side of the box's face to the eye: a grid, inset so that the points on its
// rim stay out of the road the object stands on (a letter in an outer lane leans 9 degrees on the
// drum, which buries the foot of its outer side by about a tenth of its height).
constexpr int kGrid = 4;
constexpr float kInset = 0.15f;

// Climbs from the object through its parents, so the root itself counts as within. Blocked relies
// on this to keep a letter's own model from hiding it.
bool IsWithin(const ll::GameObject* object, const ll::GameObject& root) {
    for (const ll::Transform* t = &object->transform(); t; t = t->parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

// Null when the renderer is disabled, has no filter beside it or the filter holds no mesh. Whether
// the object is active is not tested here; WorldBounds and the child search in Look do that
// themselves.
const ll::Mesh* DrawnMesh(const ll::MeshRenderer& r) {
    if (!r.enabled()) return nullptr;
    const ll::MeshFilter* filter = r.GetComponent<ll::MeshFilter>();
    return filter ? filter->sharedMesh() : nullptr;
}

// The segment from `from` to `to` (local space) meets the box.
bool SegmentMeetsBox(ll::Vec3 from, ll::Vec3 to, ll::Vec3 lo, ll::Vec3 hi) {
    // [t0, t1] is the stretch of the segment inside the slabs tried so far. Going from x = 0 to x
    // = 10 past a box from 2 to 4, it shrinks to 0.2..0.4; once it is empty the box is missed.
    float t0 = 0, t1 = 1;
    const ll::Vec3 d = to - from;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this slab would divide by almost zero, so its position alone
        // decides: outside the slab it can never enter.
        if (std::fabs(d[i]) < 1e-9f) {
            if (from[i] < lo[i] || from[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - from[i]) / d[i], b = (hi[i] - from[i]) / d[i];
        // A segment running towards smaller values meets the high side first.
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    return true;
}

// Möller-Trumbore: the segment from + t d, 0 < t < 1, meets the triangle; `front` says which way
// its drawn side faces (counter-clockwise winding), `bothSides` counts either side.
bool SegmentMeetsTriangle(ll::Vec3 from, ll::Vec3 d, ll::Vec3 a, ll::Vec3 b, ll::Vec3 c, bool bothSides) {
    const ll::Vec3 e1 = b - a, e2 = c - a;
    const ll::Vec3 p = glm::cross(d, e2);
    // Near zero, the segment runs along the triangle's plane and the division below would blow up.
    // A negative value means it comes from the back, which counts for double-sided meshes only.
    const float det = glm::dot(e1, p);
    // det > 0: the ray meets the side the winding makes the front.
    if (bothSides ? std::fabs(det) < 1e-12f : det < 1e-12f) return false;
    const float inv = 1.0f / det;
    const ll::Vec3 s = from - a;
    const float u = glm::dot(s, p) * inv;
    // u and v are the hit's weights for corners b and c. It lies inside the triangle when neither
    // is negative and together they do not pass 1.
    if (u < 0 || u > 1) return false;
    const ll::Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(d, q) * inv;
    if (v < 0 || u + v > 1) return false;
    const float t = glm::dot(e2, q) * inv;
    // Both ends are left out by a small margin, so a surface touching the eye or the target point
    // itself does not count as standing between them.
    return t > 1e-4f && t < 1 - 1e-4f;
}

}  // namespace

SceneSight::SceneSight(ll::Engine& engine, const ll::Camera& camera) {
    const ll::ScreenState& screen = engine.screen();
    const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    viewport_ = {camera.rect.x * W, camera.rect.y * H, camera.rect.width * W, camera.rect.height * H};
    // A viewport without height would divide by zero, and one without width would give an aspect
    // of 0; the two guards keep the projection matrix finite.
    const float aspect = viewport_.width / std::max(1.0f, viewport_.height);
    viewProjection_ = camera.ProjectionMatrix(aspect > 0 ? aspect : 1.0f) * camera.ViewMatrix();
    eye_ = camera.transform().position();

    // Overlays that draw nothing are skipped. One that is partly transparent still counts, with
    // its whole rectangle.
    for (ll::GUITexture* g : engine.FindObjectsOfType<ll::GUITexture>())
        if (g->enabled() && g->texture && g->color.a > 0) overlays_.push_back(g->ScreenRect(screen.width, screen.height));

    for (ll::MeshRenderer* r : engine.FindObjectsOfType<ll::MeshRenderer>()) {
        const ll::Mesh* mesh = DrawnMesh(*r);
        // The camera draws a layer when that layer's bit is set in its mask; & 31 keeps the shift
        // within the 32 bits of an int.
        if (!mesh || mesh->positions.empty() || !(camera.cullingMask & (1 << (r->layer & 31)))) continue;
        Occluder o{&r->gameObject(), mesh, r->transform().worldToLocalMatrix(), {}};
        bool any = false;
        for (const ll::SubMesh& sub : mesh->subMeshes) {
            const auto& materials = r->sharedMaterials;
            // A sub-mesh whose index lies past the list takes the last material: index 5 with two
            // materials gives materials[1]. With no material at all it counts as opaque.
            const ll::Material* m =
                materials.empty() ? nullptr
                                  : materials[std::min(static_cast<size_t>(sub.materialIndex), materials.size() - 1)];
            const bool opaque = !(m && m->transparent()) && !(m && m->color.a < 1);
            // One entry is stored per sub-mesh, see-through ones included, because Blocked looks
            // them up by the sub-mesh's index.
            o.subMeshDrawn.push_back(opaque);
            any = any || opaque;
        }
        if (any) occluders_.push_back(std::move(o));
    }
}

// False for a point at or behind the eye, where dividing by w would mirror it onto the screen;
// pixels is then left as it was. A point beyond the near or far plane also gives false, but with
// pixels set.
bool SceneSight::Project(ll::Vec3 world, ll::Vec2& pixels) const {
    const ll::Vec4 clip = viewProjection_ * ll::Vec4(world, 1);
    if (clip.w <= 1e-6f) return false;
    const ll::Vec3 ndc = ll::Vec3(clip) / clip.w;
    pixels = {viewport_.x + (ndc.x * 0.5f + 0.5f) * viewport_.width,
              viewport_.y + (ndc.y * 0.5f + 0.5f) * viewport_.height};
    return ndc.z >= -1 && ndc.z <= 1;
}

// The segment is carried into each mesh's local space instead of carrying the mesh into the world,
// so the stored bounds and positions serve unchanged. The box test comes first because it spares
// most far-off meshes the walk over their triangles.
bool SceneSight::Blocked(ll::Vec3 target, const ll::GameObject& self) const {
    for (const Occluder& o : occluders_) {
        if (IsWithin(o.object, self)) continue;
        const ll::Vec3 from = ll::Vec3(o.worldToLocal * ll::Vec4(eye_, 1));
        const ll::Vec3 to = ll::Vec3(o.worldToLocal * ll::Vec4(target, 1));
        if (!SegmentMeetsBox(from, to, o.mesh->boundsMin, o.mesh->boundsMax)) continue;
        const ll::Vec3 d = to - from;
        const auto& pos = o.mesh->positions;
        for (size_t s = 0; s < o.mesh->subMeshes.size(); ++s) {
            if (!o.subMeshDrawn[s]) continue;
            const ll::SubMesh& sub = o.mesh->subMeshes[s];
            for (size_t i = 0; i + 2 < sub.indices.size(); i += 3)
                if (SegmentMeetsTriangle(from, d, pos[sub.indices[i]], pos[sub.indices[i + 1]], pos[sub.indices[i + 2]],
                                         sub.doubleSided))
                    return true;
        }
    }
    return false;
}

bool SceneSight::WorldBounds(const ll::GameObject& object, ll::Vec3& min, ll::Vec3& max) {
    // Starting from an inside-out box lets the first corner set both ends. When nothing is drawn
    // the box stays inside out, so callers must heed the false result.
    min = ll::Vec3(std::numeric_limits<float>::max());
    max = -min;
    bool any = false;
    // A lambda cannot name itself, so it is handed itself as `self` to recurse. An inactive object
    // ends its branch, children included.
    auto add = [&](const ll::GameObject& o, auto& self) -> void {
        if (!o.activeInHierarchy()) return;
        const ll::MeshRenderer* r = o.GetComponent<ll::MeshRenderer>();
        if (const ll::Mesh* mesh = r ? DrawnMesh(*r) : nullptr) {
            const ll::Mat4 m = o.transform().localToWorldMatrix();
            for (int c = 0; c < 8; ++c) {
                const ll::Vec3 local((c & 1) ? mesh->boundsMax.x : mesh->boundsMin.x,
                                     (c & 2) ? mesh->boundsMax.y : mesh->boundsMin.y,
                                     (c & 4) ? mesh->boundsMax.z : mesh->boundsMin.z);
                const ll::Vec3 w = ll::Vec3(m * ll::Vec4(local, 1));
                min = glm::min(min, w);
                max = glm::max(max, w);
            }
            any = true;
        }
        for (const ll::Transform* child : o.transform().children()) self(child->gameObject(), self);
    };
    add(object, add);
    return any;
}

bool SceneSight::InViewport(ll::Vec3 min, ll::Vec3 max) const {
    for (int c = 0; c < 8; ++c) {
        ll::Vec2 p;
        // The comparison is written as a negated "inside", so a coordinate that is not a number
        // fails as well.
        if (!Project(ll::Vec3((c & 1) ? max.x : min.x, (c & 2) ? max.y : min.y, (c & 4) ? max.z : min.z), p) ||
            !(p.x >= viewport_.x && p.y >= viewport_.y && p.x <= viewport_.xMax() && p.y <= viewport_.yMax()))
            return false;
    }
    return true;
}

SceneSight::View SceneSight::Look(const ll::GameObject& object) const {
    View view;
    // The box of the object's own meshes, in the space of its first drawn child (a letter's model):
    // its corners and sample points follow the object's tilt on the drum.
    const ll::GameObject* shape = &object;
    const ll::Mesh* mesh = nullptr;
    if (const auto* r = object.GetComponent<ll::MeshRenderer>()) mesh = DrawnMesh(*r);
    // The first mesh found, on the object or on a direct child, stands for the whole object;
    // deeper levels are not searched, unlike in WorldBounds.
    for (const ll::Transform* child : object.transform().children()) {
        if (mesh) break;
        if (const auto* r = child->gameObject().GetComponent<ll::MeshRenderer>();
            r && child->gameObject().activeInHierarchy())
            if ((mesh = DrawnMesh(*r))) shape = &child->gameObject();
    }
    if (!mesh) return view;
    const ll::Mat4 m = shape->transform().localToWorldMatrix();
    const ll::Vec3 lo = mesh->boundsMin, hi = mesh->boundsMax;

    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    view.inFront = true;
    for (int c = 0; c < 8; ++c) {
        const ll::Vec3 local((c & 1) ? hi.x : lo.x, (c & 2) ? hi.y : lo.y, (c & 4) ? hi.z : lo.z);
        ll::Vec2 p;
        if (!Project(ll::Vec3(m * ll::Vec4(local, 1)), p)) {
            view.inFront = false;
            continue;
        }
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    if (!view.inFront) return view;
    view.screenBox = {x0, y0, x1 - x0, y1 - y0};
    view.inViewport = x0 >= viewport_.x && y0 >= viewport_.y && x1 <= viewport_.xMax() && y1 <= viewport_.yMax();
    if (!view.inViewport) return view;
    // The comparisons are strict, so a box that just touches an overlay's edge is still clear of
    // it.
    view.clearOfOverlays = std::none_of(overlays_.begin(), overlays_.end(), [&](const ll::Rect& r) {
        return x0 < r.xMax() && x1 > r.x && y0 < r.yMax() && y1 > r.y;
    });
    if (!view.clearOfOverlays) return view;

    // Points over the box's middle slice (across its width and height, at half its depth): the
    // letter's face as the eye meets it.
    const float zMid = 0.5f * (lo.z + hi.z);
    for (int i = 0; i < kGrid; ++i)
        for (int j = 0; j < kGrid; ++j) {
            // Four steps with an inset of 0.15 put u at 0.15, 0.38, 0.62 and 0.85, and v likewise.
            // Of the 16 points Whole needs all and Recognisable at least 9.
            const float u = kInset + (1 - 2 * kInset) * static_cast<float>(i) / (kGrid - 1);
            const float v = kInset + (1 - 2 * kInset) * static_cast<float>(j) / (kGrid - 1);
            const ll::Vec3 local(lo.x + u * (hi.x - lo.x), lo.y + v * (hi.y - lo.y), zMid);
            view.samples += 1;
            view.reached += Blocked(ll::Vec3(m * ll::Vec4(local, 1)), object) ? 0 : 1;
        }
    return view;
}

}  // namespace letterlanes
