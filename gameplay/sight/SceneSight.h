#pragma once
// What one camera shows of an object: where the object's box falls on the screen, whether it lies
// wholly in the camera's viewport and clear of the screen overlays, and how much of it the eye
// reaches past the meshes drawn in front of it. The hidden test casts rays from the eye to points
// spread over the object's box and meets them with the triangles of every opaque mesh the camera
// draws, in their current placement: the renderer's depth test done on the CPU, so that it gives the
// same answer headless as in a window.
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/render/RenderComponents.h"

namespace letterlanes {

class SceneSight {
public:
    // The camera's view of the scene as it stands now (call it again after the scene has moved).
    SceneSight(ll::Engine& engine, const ll::Camera& camera);

    struct View {
        ll::Rect screenBox;            // pixels, origin at the bottom-left corner
        bool inFront = false;          // the whole box lies in front of the eye
        bool inViewport = false;       // ... and its projection inside the camera's viewport
        bool clearOfOverlays = false;  // ... and outside every overlay drawn over it
        int samples = 0;
        int reached = 0;  // sample points the eye reaches without meeting another mesh
        // Every part of it can be seen: on screen, uncovered, nothing in front of it.
        bool Whole() const { return clearOfOverlays && samples > 0 && reached == samples; }
        // Enough of it shows to tell what it is: on screen, uncovered, most of it in view.
        bool Recognisable() const { return clearOfOverlays && samples > 0 && 2 * reached > samples; }
    };

    // `object`'s drawn meshes (it and its children) bound the box; they are left out of the hidden
    // test, as is anything transparent.
    View Look(const ll::GameObject& object) const;

    // The box of the meshes an object and everything under it draw, in world space (false when
    // they draw none): the corners of each mesh's local bounds carried into the world.
    static bool WorldBounds(const ll::GameObject& object, ll::Vec3& min, ll::Vec3& max);
    // Whether a world box projects wholly into the camera's viewport.
    bool InViewport(ll::Vec3 min, ll::Vec3 max) const;

    ll::Vec3 eye() const { return eye_; }

private:
    struct Occluder {
        const ll::GameObject* object;
        const ll::Mesh* mesh;
        ll::Mat4 worldToLocal;
        std::vector<bool> subMeshDrawn;  // opaque sub-meshes only
    };
    bool Blocked(ll::Vec3 target, const ll::GameObject& self) const;
    bool Project(ll::Vec3 world, ll::Vec2& pixels) const;

    ll::Vec3 eye_{0};
    ll::Mat4 viewProjection_{1};
    ll::Rect viewport_;  // pixels
    std::vector<ll::Rect> overlays_;
    std::vector<Occluder> occluders_;
};

}  // namespace letterlanes
