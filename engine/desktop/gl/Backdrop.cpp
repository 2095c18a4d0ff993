/*
 * Decides whether an unlit mesh lies behind everything else in view, and keeps its drawn pixels so
 * that later frames can copy them instead of drawing it. A frame's inputs are packed into a key,
 * and Plan compares that key with the kept and previous ones to choose between drawing, drawing
 * and keeping, or copying. Keep must follow a Step::Keep once the backdrop is drawn, and CopyRows
 * relies on the picture Keep stored. The GL calls need a current context.
 */
#include "engine/desktop/gl/Backdrop.h"

#include <algorithm>
#include <cmath>

#include "engine/desktop/gl/Bounds.h"

namespace ll::desktop {

// The candidate must be the very object the lists point to, since it is left out by address. With
// nothing else to draw, farthest stays at minus infinity and the answer is true.
bool IsBackdrop(const MeshDraw& candidate, const DepthList& opaque, const DepthList& transparent,
                const CameraDraw& camera) {
    if (candidate.material.shader != ShaderKind::Unlit || !candidate.mesh) return false;
    const Mesh& mesh = *candidate.mesh;
    const glm::mat4 toEye = camera.view * candidate.model;
    float nearest = INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 p((corner & 1) ? mesh.boundsMax.x : mesh.boundsMin.x,
                          (corner & 2) ? mesh.boundsMax.y : mesh.boundsMin.y,
                          (corner & 4) ? mesh.boundsMax.z : mesh.boundsMin.z);
        // The view looks down negative z, so depth is -z. A box's smallest depth is at one of its
        // corners, so eight points are enough.
        nearest = std::min(nearest, -(toEye * glm::vec4(p, 1.0f)).z);
    }
    // Written as a negation so that a NaN depth is refused too, as is a box that reaches the
    // camera plane.
    if (!(nearest > 0) || glm::length(mesh.boundsMax - mesh.boundsMin) <= 0) return false;
    float farthest = -INFINITY;
    for (const DepthList* list : {&opaque, &transparent})
        for (const auto& [z, draw] : *list) {
            if (draw == &candidate) continue;
            const Sphere bounds = WorldBounds(*draw->mesh, draw->model);
            if (bounds.radius <= 0) return false;  // extent unknown
            farthest = std::max(farthest, -(camera.view * glm::vec4(bounds.centre, 1.0f)).z + bounds.radius);
        }
    for (const auto& batch : camera.particles)
        for (const auto& p : batch.particles)
            farthest = std::max(farthest, -(camera.view * glm::vec4(p.position, 1.0f)).z + p.size);
    // Strict, so a draw that merely touches the backdrop's nearest depth rules it out.
    return farthest < nearest;
}

// Matrices are compared by where they put the box corners, so rounding noise in the camera does
// not count as movement. A default key has no mesh and matches nothing.
bool SameBackdrop(const BackdropKey& a, const BackdropKey& b) {
    const MaterialDraw &ma = a.material, &mb = b.material;
    if (a.mesh != b.mesh || a.meshVersion != b.meshVersion || a.subMesh != b.subMesh || ma.shader != mb.shader ||
        ma.color != mb.color || ma.texture != mb.texture || ma.textureScale != mb.textureScale ||
        ma.textureOffset != mb.textureOffset || a.textureVersion != b.textureVersion ||
        a.textureStorage != b.textureStorage || a.clearColor != b.clearColor || a.width != b.width ||
        a.height != b.height || !a.mesh)
        return false;
    const glm::vec2 halfSize(static_cast<float>(a.width) * 0.5f, static_cast<float>(a.height) * 0.5f);
    for (int corner = 0; corner < 8; ++corner) {
        const glm::vec4 p((corner & 1) ? a.mesh->boundsMax.x : a.mesh->boundsMin.x,
                          (corner & 2) ? a.mesh->boundsMax.y : a.mesh->boundsMin.y,
                          (corner & 4) ? a.mesh->boundsMax.z : a.mesh->boundsMin.z, 1.0f);
        const glm::vec4 ca = a.mvp * p, cb = b.mvp * p;
        // At or behind the eye plane the divide by w gives no usable screen position.
        if (ca.w <= 0 || cb.w <= 0) return false;
        const glm::vec2 sa = glm::vec2(ca) / ca.w * halfSize, sb = glm::vec2(cb) / cb.w * halfSize;
        // The limit is 1/256 of a pixel: at 1920 wide, about 0.000004 in clip coordinates after
        // the divide. w is checked as well because it steers perspective interpolation, so the
        // texture could shift while the corners stay put.
        if (glm::any(glm::greaterThan(glm::abs(sa - sb), glm::vec2(1.0f / 256))) || std::abs(ca.w - cb.w) > 1e-5f * ca.w)
            return false;
    }
    return true;
}

BackdropKey BackdropKey::Of(const MeshDraw& draw, glm::vec4 clearColor, const glm::mat4& viewProj, glm::ivec4 viewport) {
    BackdropKey key;
    key.mesh = draw.mesh;
    key.meshVersion = draw.mesh->version;
    key.subMesh = draw.subMesh;
    key.material = draw.material;
    if (const Texture* t = draw.material.texture) {
        key.textureVersion = t->version;
        // Compared as an address only, never read through.
        key.textureStorage = t->pixels.data();
    }
    key.mvp = viewProj * draw.model;
    key.clearColor = clearColor;
    // Only the viewport's size enters the key; its origin may move without spoiling the kept
    // picture.
    key.width = viewport.z;
    key.height = viewport.w;
    return key;
}

// A new view costs two drawn frames: keys A, A, A give Draw, Keep, Copy, and a change to B starts
// again with Draw. A view that changes every frame therefore never pays for a copy.
KeptBackdrop::Step KeptBackdrop::Plan(const BackdropKey& key) {
    if (ready && SameBackdrop(kept, key)) return Step::Copy;
    const bool still = SameBackdrop(previous, key);
    previous = key;
    if (!still) {
        ready = false;
        return Step::Draw;
    }
    if (fbo && (width != key.width || height != key.height)) {
        // Release resets the whole object, so the key just seen is carried across it.
        const BackdropKey seen = previous;
        Release();
        previous = seen;
    }
    if (!fbo) {
        glGenFramebuffers(1, &fbo);
        glGenTextures(1, &color);
        // Unsized and given in the window's own order (blue first on desktop GL), so that the
        // driver can store it as the window's pixels are and copy between the two as memory.
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, key.width, key.height, 0, gl::IsGles() ? GL_RGBA : GL_BGRA,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        width = key.width;
        height = key.height;
        if (!complete) {
            Release();
            return Step::Draw;
        }
    }
    return Step::Keep;
}

// Reads from whichever framebuffer is bound for reading, and leaves the scissor test on.
void KeptBackdrop::Keep(glm::ivec4 viewport) {
    // The rows are kept top row first: a window's pixels run from its top row, a framebuffer's
    // from its bottom one, and the copies between them move memory only when both run the same way.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    glBlitFramebuffer(viewport.x, viewport.y, viewport.x + viewport.z, viewport.y + viewport.w, 0, previous.height,
                      previous.width, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
    kept = previous;
    ready = true;
}

// Rows count up from the viewport's bottom. With a height of 720, rows 0 to 100 come from stored
// rows 720 down to 620. Only colour is copied; depth stays as it was.
void KeptBackdrop::CopyRows(glm::ivec4 viewport, int from, int to) const {
    // Unscissored (the copy covers the viewport only), so the driver may copy memory instead of
    // drawing; the kept rows run top down, so the copy turns them over.
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glBlitFramebuffer(0, kept.height - from, kept.width, kept.height - to, viewport.x, viewport.y + from,
                      viewport.x + viewport.z, viewport.y + to, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glEnable(GL_SCISSOR_TEST);
}

// Clearing the handles makes a second call harmless.
void KeptBackdrop::Release() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    *this = {};
}

}  // namespace ll::desktop
