#pragma once
// Kept backdrops. A backdrop is the farthest opaque mesh of a camera when it is unlit and everything
// else the camera draws lies wholly in front of it (a sky). While the view holds still its picture is
// kept, over the camera's background colour, and copied in instead of drawn: on a software
// rasteriser the sky is the costliest draw of a gameplay frame. The picture is what the window
// showed on a frame that drew the backdrop, so a copy gives the very pixels a drawing would.
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/desktop/gl/Frame.h"
#include "engine/desktop/gl/Gl.h"

namespace ll::desktop {

using DepthList = std::vector<std::pair<float, const MeshDraw*>>;

// Whether `candidate` (the farthest opaque mesh) is a backdrop: unlit, and every part of it farther
// from the camera than every part of anything else the camera draws, so whatever else covers a
// pixel covers its backdrop too (in eye space; depth follows the eye's z for either projection).
bool IsBackdrop(const MeshDraw& candidate, const DepthList& opaque, const DepthList& transparent,
                const CameraDraw& camera);

// What a backdrop's picture is made from.
struct BackdropKey {
    const Mesh* mesh = nullptr;
    uint64_t meshVersion = 0;
    int subMesh = -1;
    MaterialDraw material;
    uint64_t textureVersion = 0;
    const void* textureStorage = nullptr;
    glm::mat4 mvp{0.0f};
    glm::vec4 clearColor{0.0f};
    int width = 0, height = 0;

    // The key of `draw` over `clearColor` in a camera's `viewport` (window pixels x, y, width, height).
    static BackdropKey Of(const MeshDraw& draw, glm::vec4 clearColor, const glm::mat4& viewProj, glm::ivec4 viewport);
};

// Whether two views of a backdrop give the same picture: the same mesh and material over the same
// background, with the corners of its bounds no more than 1/256 of a pixel apart on screen (and
// their distances within 1e-5 of each other). A view settling by ever smaller turns (a camera
// easing towards its angle) keeps its picture.
bool SameBackdrop(const BackdropKey& a, const BackdropKey& b);

// One camera's backdrop across frames: its kept picture and the view it had the frame before.
// Plain data over GL names: Release() frees them, in the renderer's context.
struct KeptBackdrop {
    enum class Step {
        Draw,  // draw the backdrop as any other mesh (its view moved, or no picture can be kept)
        Keep,  // draw it over the background colour where it belongs, then Keep() what was drawn
        Copy,  // copy the kept picture in (CopyRows) instead of drawing
    };
    // What this frame does with the backdrop seen as `key`. A moving view would make a picture
    // every frame, each dearer than drawing the backdrop where it shows: only a view that held
    // still since the previous frame gets one.
    Step Plan(const BackdropKey& key);
    // After a Keep step drew the backdrop in `viewport` of the window: keeps those pixels.
    void Keep(glm::ivec4 viewport);
    // Copies the kept rows from `from` to `to` (counted from the viewport's bottom) into `viewport`.
    void CopyRows(glm::ivec4 viewport, int from, int to) const;
    void Release();

    BackdropKey kept;      // what the picture shows, once `ready`
    BackdropKey previous;  // the backdrop as the previous frame had it
    bool ready = false;
    GLuint fbo = 0, color = 0;  // the picture, top row first (as the window's memory runs)
    int width = 0, height = 0;
};

}  // namespace ll::desktop
