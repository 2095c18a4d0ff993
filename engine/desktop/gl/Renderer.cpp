#include "engine/desktop/gl/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/desktop/gl/Backdrop.h"
#include "engine/desktop/gl/Bounds.h"
#include "engine/desktop/gl/Occlusion.h"
#include "engine/desktop/gl/Sampling.h"
#include "engine/desktop/gl/Winding.h"

namespace ll::desktop {

GlRenderer::~GlRenderer() {
    if (!ready_) return;
    ForgetResources();
    glDeleteTextures(1, &white_);
    for (GLuint sampler : {repeat_, clamp_, repeatBase_, clampBase_}) glDeleteSamplers(1, &sampler);
    glDeleteVertexArrays(1, &dynVao_);
    glDeleteBuffers(1, &dynVbo_);
    programs_.Release();
}

void GlRenderer::ForgetResources() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.id);
    textures_.clear();
    for (auto& [key, a] : atlases_)
        for (auto& [size, t] : a.sizes) glDeleteTextures(1, &t.id);
    atlases_.clear();
    for (auto& [key, m] : meshes_) Release(m);
    meshes_.clear();
    for (auto& b : backdrops_) b.Release();
    backdrops_.clear();
}

bool GlRenderer::Init(std::string* error) {
    if (!programs_.Build(error)) return false;
    // Corners snap to a grid of 2^-bits pixels (at least 4 bits, as GL and GL ES require), which
    // moves an edge by less than one step; the rest is room for rounding.
    GLint subpixelBits = 4;
    glGetIntegerv(GL_SUBPIXEL_BITS, &subpixelBits);
    edgeSnap_ = std::ldexp(1.0f, -std::clamp(subpixelBits, 4, 12)) + 1.0f / 1024;
    // With several samples a pixel, copying the window's pixels out would blend each pixel's
    // samples into one (and coverage is decided off the pixel's centre): no picture is kept.
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    keepBackdrops_ = samples <= 1;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    for (GLuint* sampler : {&repeat_, &clamp_, &repeatBase_, &clampBase_}) {
        glGenSamplers(1, sampler);
        const GLint wrap = sampler == &repeat_ || sampler == &repeatBase_ ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        const bool levels = sampler == &repeat_ || sampler == &clamp_;
        glSamplerParameteri(*sampler, GL_TEXTURE_MIN_FILTER, levels ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
        glSamplerParameteri(*sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(*sampler, GL_TEXTURE_WRAP_T, wrap);
    }

    glGenVertexArrays(1, &dynVao_);
    glGenBuffers(1, &dynVbo_);
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    const auto stride = static_cast<GLsizei>(sizeof(DynamicVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(DynamicVertex, r)));
    glBindVertexArray(0);
    const std::string err = gl::TakeError();
    if (!err.empty()) {
        if (error) *error = "renderer set-up: " + err;
        return false;
    }
    ready_ = true;
    return true;
}

// Textures without usable pixels draw as the 1 x 1 white picture.
bool GlRenderer::TextureIsWhite(const Texture* texture) {
    return !texture || texture->width <= 0 || texture->height <= 0 ||
           texture->pixels.size() != static_cast<size_t>(texture->width) * static_cast<size_t>(texture->height) * 4;
}

GLuint GlRenderer::TextureId(const Texture* texture) {
    if (TextureIsWhite(texture)) return white_;
    auto& slot = textures_[texture];
    slot.lastUsed = frame_;
    const bool stale = slot.version != texture->version || slot.storage != texture->pixels.data() ||
                       slot.width != texture->width || slot.height != texture->height;
    if (slot.id == 0 || stale) {
        if (slot.id == 0) glGenTextures(1, &slot.id);
        glBindTexture(GL_TEXTURE_2D, slot.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        UploadWithMipmaps(texture->width, texture->height, texture->pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        slot.version = texture->version;
        slot.storage = texture->pixels.data();
        slot.width = texture->width;
        slot.height = texture->height;
        slot.opaque = true;
        for (size_t i = 3; i < texture->pixels.size() && slot.opaque; i += 4) slot.opaque = texture->pixels[i] == 255;
        slot.shown = ShownTexels(texture->pixels, texture->width, texture->height);
    }
    return slot.id;
}

bool GlRenderer::Opaque(const Texture* texture) const {
    if (TextureIsWhite(texture)) return true;
    auto it = textures_.find(texture);
    return it != textures_.end() && it->second.opaque;
}

GLuint GlRenderer::AtlasTexture(const std::shared_ptr<FontFace>& font, int pixelSize) {
    GlyphAtlas& atlas = font->Atlas(pixelSize);
    auto& entry = atlases_[font.get()];
    if (entry.font.expired() || entry.font.lock() != font) {
        for (auto& [size, t] : entry.sizes) glDeleteTextures(1, &t.id);
        entry.sizes.clear();
        entry.font = font;
    }
    auto& slot = entry.sizes[atlas.pixelSize];
    if (slot.id == 0 || slot.version != atlas.version) {
        if (slot.id == 0) glGenTextures(1, &slot.id);
        glBindTexture(GL_TEXTURE_2D, slot.id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE, atlas.alpha.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        slot.version = atlas.version;
    }
    return slot.id;
}

void GlRenderer::Release(GpuMesh& mesh) {
    for (auto& sub : mesh.subs) {
        glDeleteVertexArrays(1, &sub.vao);
        glDeleteBuffers(1, &sub.vbo);
        glDeleteBuffers(1, &sub.ibo);
    }
    mesh.subs.clear();
}

GlRenderer::GpuMesh* GlRenderer::MeshFor(const Mesh* mesh) {
    if (!mesh || mesh->positions.empty()) return nullptr;
    auto& slot = meshes_[mesh];
    slot.lastUsed = frame_;
    const bool stale = slot.version != mesh->version || slot.storage != mesh->positions.data() ||
                       slot.vertices != mesh->positions.size();
    if (!slot.subs.empty() && !stale) return &slot;
    Release(slot);
    const size_t n = mesh->positions.size();
    std::vector<float> interleaved;
    interleaved.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = mesh->positions[i];
        const glm::vec3 nr = i < mesh->normals.size() ? mesh->normals[i] : glm::vec3(0.0f);
        const glm::vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : glm::vec2(0.0f);
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, nr.x, nr.y, nr.z, uv.x, uv.y});
    }
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)), interleaved.data(),
                 GL_STATIC_DRAW);
    bool first = true;
    for (const auto& sub : mesh->subMeshes) {
        GpuSubMesh g;
        std::vector<uint32_t> indices;
        indices.reserve(sub.indices.size());
        for (uint32_t i : sub.indices)
            if (i < n) indices.push_back(i);
        indices.resize(indices.size() - indices.size() % 3);
        g.oneSided = WindByNormals(*mesh, indices) && !sub.doubleSided;
        g.indices = indices;
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        // Sub-meshes share one vertex buffer; the first owns it.
        if (first) g.vbo = vbo;
        first = false;
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glGenBuffers(1, &g.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        glBindVertexArray(0);
        g.count = static_cast<GLsizei>(indices.size());
        slot.subs.push_back(g);
    }
    if (first) glDeleteBuffers(1, &vbo);
    slot.version = mesh->version;
    slot.storage = mesh->positions.data();
    slot.vertices = n;
    return slot.subs.empty() ? nullptr : &slot;
}

void GlRenderer::Draw(const Frame& frame) {
    drawCalls_ = 0;
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    // The order cameras draw in: those under the overlays, then those over them.
    std::vector<const CameraDraw*> order;
    for (const auto& camera : frame.cameras)
        if (!camera.overOverlays) order.push_back(&camera);
    const size_t underOverlays = order.size();
    for (const auto& camera : frame.cameras)
        if (camera.overOverlays) order.push_back(&camera);
    // Black where no camera draws; not needed when the first camera clears the whole drawable.
    const CameraDraw* first = underOverlays > 0 ? order[0] : nullptr;
    const bool covered = first && first->clear == ClearMode::SkyboxOrColor && first->rect.x <= 0 && first->rect.y <= 0 &&
                         static_cast<int>(first->rect.z * static_cast<float>(frame.width)) >= frame.width &&
                         static_cast<int>(first->rect.w * static_cast<float>(frame.height)) >= frame.height;
    if (!covered) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    // Whether a camera after each one draws over the depth left before it (it clears nothing).
    std::vector<bool> depthReadLater(order.size(), false);
    for (size_t i = order.size(); i-- > 1;)
        depthReadLater[i - 1] = depthReadLater[i] || order[i]->clear == ClearMode::Nothing;
    backdropCopies_ = 0;
    trimmedDraws_ = 0;
    occludedDraws_ = 0;
    backdropRows_ = 0;
    for (size_t i = order.size(); i < backdrops_.size(); ++i) backdrops_[i].Release();
    backdrops_.resize(order.size());
    for (size_t i = 0; i < underOverlays; ++i) DrawCamera(*order[i], frame, depthReadLater[i], i);
    glViewport(0, 0, frame.width, frame.height);
    glDisable(GL_SCISSOR_TEST);
    DrawOverlays(frame);
    for (size_t i = underOverlays; i < order.size(); ++i) DrawCamera(*order[i], frame, depthReadLater[i], i);
    glBindSampler(0, 0);  // leave unit 0 plain for the GUI pass
    Prune();
}

void GlRenderer::DrawCamera(const CameraDraw& camera, const Frame& frame, bool depthReadLater, size_t slot) {
    const float W = static_cast<float>(frame.width), H = static_cast<float>(frame.height);
    const GLint x = static_cast<GLint>(camera.rect.x * W), y = static_cast<GLint>(camera.rect.y * H);
    const GLsizei w = static_cast<GLsizei>(camera.rect.z * W), h = static_cast<GLsizei>(camera.rect.w * H);
    if (w <= 0 || h <= 0) return;
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    const glm::mat4 viewProj = camera.projection * camera.view;
    // Whether the camera shows the world mirrored (the view's flip of z to GL's convention does),
    // which turns what faces it from counter-clockwise to clockwise on screen.
    const bool mirrored = (glm::determinant(glm::mat3(camera.view)) < 0) !=
                          (camera.projection[0][0] * camera.projection[1][1] < 0);

    // Meshes outside the view are skipped, and so are transparent ones at no strength (pictures
    // faded out, still in the scene), which would blend each pixel back to what it was, and those
    // wholly behind an occluder as the eye sees them (a perspective view's: an orthographic one
    // has no eye point). Opaque ones draw nearest first so hidden pixels fail the depth test
    // early, transparent ones farthest first so they blend over what is behind.
    const Frustum frustum(viewProj);
    const bool perspective = camera.projection[3][3] == 0.0f;
    const glm::vec3 eye(glm::inverse(camera.view)[3]);
    std::vector<std::pair<float, const MeshDraw*>> opaque, transparent;
    for (const auto& draw : camera.meshes) {
        if (!draw.mesh || (IsTransparent(draw.material.shader) && draw.material.color.a <= 0)) continue;
        const Sphere bounds = WorldBounds(*draw.mesh, draw.model);
        if (bounds.radius > 0 && !frustum.Touches(bounds)) continue;
        if (perspective && bounds.radius > 0 &&
            std::any_of(camera.occluders.begin(), camera.occluders.end(), [&](const CylinderOccluderDraw& o) {
                return HiddenBehind(o, eye, bounds.centre, bounds.radius);
            })) {
            ++occludedDraws_;
            continue;
        }
        const float z = (camera.view * glm::vec4(bounds.centre, 1.0f)).z;
        (IsTransparent(draw.material.shader) ? transparent : opaque).emplace_back(z, &draw);
    }
    std::stable_sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Farthest first: eye-space z is more negative further away.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });

    // Only opaque meshes write depth. Without them, and with no later camera reading what is left,
    // the depth test would pass everywhere (whatever is drawn lies within the depth range, against
    // a cleared far value), so depth is neither cleared nor tested.
    const bool depth = camera.clear == ClearMode::Nothing || !opaque.empty() || depthReadLater;
    // The kept picture of a backdrop stands for the background colour and the backdrop's own depth,
    // which nothing in front of it reads (and no later camera, which must then clear its own).
    const MeshDraw* backdrop = nullptr;
    if (keepBackdrops_ && camera.clear == ClearMode::SkyboxOrColor && !depthReadLater && !opaque.empty() &&
        IsBackdrop(*opaque.back().second, opaque, transparent, camera))
        backdrop = opaque.back().second;
    const bool copied = backdrop && CopyBackdrop(backdrops_[slot], *backdrop, camera, viewProj, mirrored, {x, y, w, h},
                                                 frame.light, {opaque.data(), opaque.size() - 1});
    if (!backdrop) backdrops_[slot].Release();
    if (copied) opaque.pop_back();
    GLbitfield clear = 0;
    if (camera.clear != ClearMode::Nothing && depth) clear |= GL_DEPTH_BUFFER_BIT;
    if (camera.clear == ClearMode::SkyboxOrColor && !copied) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
        clear |= GL_COLOR_BUFFER_BIT;
    }
    glDepthMask(GL_TRUE);
    if (clear) glClear(clear);
    // Under a kept sky (copied in as memory by this thread) the clear goes to the rasteriser at
    // once, to clear depth while this thread sends the meshes rather than after it has sent them.
    if (copied && clear) glFlush();
    if (depth) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
    } else {
        glDisable(GL_DEPTH_TEST);
    }

    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_BLEND);
    const glm::vec2 viewport(static_cast<float>(w), static_cast<float>(h));
    for (const auto& [z, draw] : opaque) DrawMesh(*draw, viewProj, mirrored, viewport, frame.light);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const auto& [z, draw] : transparent) {
        if (draw->material.shader == ShaderKind::ParticleAdditive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        DrawMesh(*draw, viewProj, mirrored, viewport, frame.light, glm::ivec4(x, y, w, h));
    }
    glDisable(GL_CULL_FACE);
    for (const auto& batch : camera.particles) DrawParticles(batch, camera);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

bool GlRenderer::CopyBackdrop(KeptBackdrop& backdrop, const MeshDraw& draw, const CameraDraw& camera,
                              const glm::mat4& viewProj, bool mirroredView, glm::ivec4 viewport, const Light& light,
                              std::span<const std::pair<float, const MeshDraw*>> inFront) {
    const BackdropKey key = BackdropKey::Of(draw, camera.clearColor, viewProj, viewport);
    switch (backdrop.Plan(key)) {
        case KeptBackdrop::Step::Draw: return false;
        case KeptBackdrop::Step::Keep:
            // This frame draws the backdrop where it belongs, as any frame would, and keeps what it
            // drew.
            glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, camera.clearColor.a);
            glDepthMask(GL_TRUE);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glDisable(GL_BLEND);
            DrawMesh(draw, viewProj, mirroredView, glm::vec2(key.width, key.height), light);
            backdrop.Keep(viewport);
            return true;
        case KeptBackdrop::Step::Copy: break;
    }
    // The rows the meshes in front cover wholly would be copied only to be drawn over: on a
    // gameplay frame, the lower part of the screen.
    const CoveredRows covered = RowsCoveredBy(inFront, viewProj, mirroredView, {key.width, key.height});
    const int from = covered.bottom, to = key.height - covered.top;
    ++backdropCopies_;
    if (from >= to) return true;
    backdrop.CopyRows(viewport, from, to);
    ++drawCalls_;
    backdropRows_ += static_cast<size_t>(to - from);
    return true;
}

CoveredRows GlRenderer::RowsCoveredBy(std::span<const std::pair<float, const MeshDraw*>> draws, const glm::mat4& viewProj,
                                      bool mirroredView, glm::ivec2 size) {
    // Past this many triangles the count would cost more than the rows it saves copying.
    constexpr size_t kMaxTriangles = 20000;
    // Small triangles are left out (fewer triangles only cover fewer rows): each row costs the
    // count a slice of every triangle crossing it, and a finely cut part such as a kerb would
    // put hundreds there. Slivers, which the driver may also see facing the other way once their
    // corners are snapped, go with them.
    constexpr float kMinDoubleArea = 128.0f;
    coverTriangles_.clear();
    size_t budget = kMaxTriangles;
    const glm::vec2 half = glm::vec2(size) * 0.5f;
    for (const auto& [depth, draw] : draws) {
        GpuMesh* gpu = MeshFor(draw->mesh);
        if (!gpu) continue;
        const glm::mat4 mvp = viewProj * draw->model;
        const bool clockwise = FrontIsClockwise(draw->model, mirroredView);
        bool projected = false;
        for (size_t i = 0; i < gpu->subs.size(); ++i) {
            if (draw->subMesh >= 0 && static_cast<size_t>(draw->subMesh) != i) continue;
            const GpuSubMesh& sub = gpu->subs[i];
            if (sub.indices.size() / 3 > budget) return {};
            budget -= sub.indices.size() / 3;
            if (!projected) {
                clipCorners_.clear();
                for (const glm::vec3& p : draw->mesh->positions) clipCorners_.push_back(mvp * glm::vec4(p, 1.0f));
                projected = true;
            }
            for (size_t t = 0; t + 2 < sub.indices.size(); t += 3) {
                ScreenTriangle triangle;
                bool inside = true;
                for (int k = 0; k < 3 && inside; ++k) {
                    const glm::vec4& c = clipCorners_[sub.indices[t + static_cast<size_t>(k)]];
                    // Wholly between the near and far planes, so the driver clips none of it away.
                    inside = c.w > 0 && c.z >= -c.w && c.z <= c.w;
                    triangle.corners[k] = (glm::vec2(c) / c.w + 1.0f) * half;
                }
                if (!inside) continue;
                const glm::vec2 e1 = triangle.corners[1] - triangle.corners[0],
                                e2 = triangle.corners[2] - triangle.corners[0];
                const float doubleArea = e1.x * e2.y - e1.y * e2.x;  // positive when counter-clockwise
                if (std::abs(doubleArea) < kMinDoubleArea) continue;
                if (sub.oneSided && (doubleArea < 0) != clockwise) continue;  // culled
                coverTriangles_.push_back(triangle);
            }
        }
    }
    return FindCoveredRows(coverTriangles_, size.x, size.y, edgeSnap_);
}

void GlRenderer::DrawMesh(const MeshDraw& draw, const glm::mat4& viewProj, bool mirroredView, glm::vec2 viewport,
                          const Light& light, const std::optional<glm::ivec4>& seeThrough) {
    GpuMesh* gpu = MeshFor(draw.mesh);
    if (!gpu) return;
    const auto& m = draw.material;
    const bool lit = m.shader == ShaderKind::Diffuse || m.shader == ShaderKind::TransparentDiffuse;
    const bool tinted = m.color != glm::vec4(1.0f);
    const ShaderProgram& program = programs_.ForMesh(lit, tinted);
    glUseProgram(program.id);
    const glm::mat4 mvp = viewProj * draw.model;
    glUniformMatrix4fv(program.mvp, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform4f(program.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform4f(program.uvTransform, m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
    if (lit) {
        // Normals go through the inverse transpose so non-uniform scale keeps them perpendicular.
        const glm::mat4 normalMatrix = glm::mat4(glm::transpose(glm::inverse(glm::mat3(draw.model))));
        glUniformMatrix4fv(program.model, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        glUniform3fv(program.lightDir, 1, glm::value_ptr(light.direction));
        glUniform3fv(program.lightColor, 1, glm::value_ptr(light.color));
        glUniform3fv(program.ambient, 1, glm::value_ptr(light.ambient));
    }
    const GLuint texture = TextureId(m.texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Sides facing away are not drawn: on a closed mesh they are hidden anyway, and rasterising
    // them costs a software renderer about as much as the pixels that are seen.
    glFrontFace(FrontIsClockwise(draw.model, mirroredView) ? GL_CW : GL_CCW);
    for (size_t i = 0; i < gpu->subs.size(); ++i) {
        if (draw.subMesh >= 0 && static_cast<size_t>(draw.subMesh) != i) continue;
        const auto& s = gpu->subs[i];
        const bool base = texture == white_ ||
                          ReadsFullSizeLevel(*draw.mesh, draw.mesh->subMeshes[i].indices, mvp,
                                             m.textureScale * glm::vec2(m.texture->width, m.texture->height), viewport);
        glBindSampler(0, base ? repeatBase_ : repeat_);
        // Blended, from the full-size level: only where the picture's visible texels reach.
        const bool trim = seeThrough && base && texture != white_;
        if (trim) {
            const auto& indices = draw.mesh->subMeshes[i].indices;
            drawnCorners_.clear();
            for (uint32_t index : indices)
                drawnCorners_.push_back({mvp * glm::vec4(draw.mesh->positions[index], 1.0f),
                                         draw.mesh->uvs[index] * m.textureScale + m.textureOffset});
            if (!ScissorToShown(m.texture, drawnCorners_, true, *seeThrough)) continue;
        }
        if (s.oneSided) glEnable(GL_CULL_FACE);
        else glDisable(GL_CULL_FACE);
        glBindVertexArray(s.vao);
        glDrawElements(GL_TRIANGLES, s.count, GL_UNSIGNED_INT, nullptr);
        ++drawCalls_;
        if (trim) glScissor(seeThrough->x, seeThrough->y, seeThrough->z, seeThrough->w);
    }
    glBindVertexArray(0);
}

bool GlRenderer::ScissorToShown(const Texture* texture, std::span<const DrawnCorner> corners, bool repeats,
                                glm::ivec4 within, std::optional<glm::ivec4> clip) {
    std::optional<PixelBox> box;
    if (auto it = textures_.find(texture); it != textures_.end())
        box = PixelsShowing(corners, {it->second.width, it->second.height}, it->second.shown, repeats, within);
    if (box) ++trimmedDraws_;
    glm::ivec4 s = box ? glm::ivec4(box->x, box->y, box->width, box->height) : within;
    if (clip) {
        const int x0 = std::max(s.x, clip->x), y0 = std::max(s.y, clip->y);
        const int x1 = std::min(s.x + s.z, clip->x + clip->z), y1 = std::min(s.y + s.w, clip->y + clip->w);
        s = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    if (s.z <= 0 || s.w <= 0) return false;
    glEnable(GL_SCISSOR_TEST);
    glScissor(s.x, s.y, s.z, s.w);
    return true;
}

void GlRenderer::FlushDynamic(GLenum mode) {
    if (dyn_.empty()) return;
    glBindVertexArray(dynVao_);
    glBindBuffer(GL_ARRAY_BUFFER, dynVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(dyn_.size() * sizeof(DynamicVertex)), dyn_.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(mode, 0, static_cast<GLsizei>(dyn_.size()));
    ++drawCalls_;
    glBindVertexArray(0);
    dyn_.clear();
}

void GlRenderer::DrawParticles(const ParticleBatch& batch, const CameraDraw& camera) {
    if (batch.particles.empty()) return;
    glUseProgram(programs_.sprite.id);
    const glm::mat4 viewProj = camera.projection * camera.view;
    glUniformMatrix4fv(programs_.sprite.mvp, 1, GL_FALSE, glm::value_ptr(viewProj));
    const ShaderKind kind = batch.material.shader;
    glUniform1i(programs_.sprite.mode, kind == ShaderKind::ParticleAdditive || kind == ShaderKind::ParticleAlpha ? 0 : 2);
    glActiveTexture(GL_TEXTURE0);
    glBindSampler(0, clamp_);
    glBindTexture(GL_TEXTURE_2D, TextureId(batch.material.texture));
    glEnable(GL_BLEND);
    if (kind == ShaderKind::ParticleAdditive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Camera-facing squares: the view matrix's rows are the camera axes in world space.
    const glm::vec3 right(camera.view[0][0], camera.view[1][0], camera.view[2][0]);
    const glm::vec3 up(camera.view[0][1], camera.view[1][1], camera.view[2][1]);
    const glm::vec4 mc = batch.material.color;
    for (const auto& p : batch.particles) {
        const float c = std::cos(p.rotation) * 0.5f * p.size, s = std::sin(p.rotation) * 0.5f * p.size;
        const glm::vec3 ax = right * c + up * s, ay = up * c - right * s;
        const glm::vec4 col = p.color * mc;
        const glm::vec3 corners[4] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                      p.position - ax + ay};
        const glm::vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k : {0, 1, 2, 0, 2, 3})
            dyn_.push_back({corners[k].x, corners[k].y, corners[k].z, uvs[k].x, uvs[k].y, col.r, col.g, col.b, col.a});
    }
    FlushDynamic(GL_TRIANGLES);
}

void GlRenderer::DrawOverlays(const Frame& frame) {
    if (frame.overlays.empty()) return;
    std::vector<const OverlayDraw*> order;
    order.reserve(frame.overlays.size());
    for (const auto& o : frame.overlays) order.push_back(&o);
    std::stable_sort(order.begin(), order.end(),
                     [](const OverlayDraw* a, const OverlayDraw* b) { return a->order < b->order; });
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(programs_.sprite.id);
    const glm::mat4 ortho = glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f, static_cast<float>(frame.height),
                                       -1.0f, 1.0f);
    glUniformMatrix4fv(programs_.sprite.mvp, 1, GL_FALSE, glm::value_ptr(ortho));
    glActiveTexture(GL_TEXTURE0);
    const glm::ivec4 screen{0, 0, frame.width, frame.height};
    for (const OverlayDraw* o : order) {
        const glm::vec4 t = o->tint;
        if (t.a <= 0) continue;  // blends every pixel back to what it was
        // A clipped overlay is scissored to its clip's pixels (and left out when none show).
        glm::ivec4 within = screen;
        if (o->clip) {
            const glm::vec4 c = *o->clip;
            const int x0 = std::max(0, static_cast<int>(std::ceil(c.x - 0.5f)));
            const int y0 = std::max(0, static_cast<int>(std::ceil(c.y - 0.5f)));
            const int x1 = std::min(frame.width, static_cast<int>(std::ceil(c.x + c.z - 0.5f)));
            const int y1 = std::min(frame.height, static_cast<int>(std::ceil(c.y + c.w - 0.5f)));
            if (x1 <= x0 || y1 <= y0) continue;
            within = {x0, y0, x1 - x0, y1 - y0};
            glEnable(GL_SCISSOR_TEST);
            glScissor(within.x, within.y, within.z, within.w);
        } else {
            glDisable(GL_SCISSOR_TEST);  // a draw left out above may have left one on
        }
        if (o->font) {
            glEnable(GL_BLEND);
            glBindSampler(0, clampBase_);  // the atlas has no mipmaps
            glUniform1i(programs_.sprite.mode, 1);
            glBindTexture(GL_TEXTURE_2D, AtlasTexture(o->font, o->fontSize));
            const float left = o->rect.x, top = o->rect.y + o->rect.w;
            for (const auto& q : o->layout.quads) {
                const float x0 = left + q.min.x, x1 = left + q.max.x, y0 = top + q.min.y, y1 = top + q.max.y;
                const DynamicVertex v[4] = {{x0, y0, 0, q.uvMin.x, q.uvMin.y, t.r, t.g, t.b, t.a},
                                            {x1, y0, 0, q.uvMax.x, q.uvMin.y, t.r, t.g, t.b, t.a},
                                            {x1, y1, 0, q.uvMax.x, q.uvMax.y, t.r, t.g, t.b, t.a},
                                            {x0, y1, 0, q.uvMin.x, q.uvMax.y, t.r, t.g, t.b, t.a}};
                for (int k : {0, 1, 2, 0, 2, 3}) dyn_.push_back(v[k]);
            }
        } else {
            // Pictures wholly off screen (panels parked outside until shown) are not drawn or uploaded.
            const glm::vec4 r = o->rect;
            if (std::max(r.x, r.x + r.z) <= 0 || std::max(r.y, r.y + r.w) <= 0 ||
                std::min(r.x, r.x + r.z) >= static_cast<float>(frame.width) ||
                std::min(r.y, r.y + r.w) >= static_cast<float>(frame.height))
                continue;
            glUniform1i(programs_.sprite.mode, 0);
            const GLuint texture = TextureId(o->texture);
            // A screen-aligned picture spans the same texels per pixel everywhere.
            const bool base = texture == white_ ||
                              (static_cast<float>(o->texture->width) <= kFullSizeTexelsPerPixel * std::abs(o->rect.z) &&
                               static_cast<float>(o->texture->height) <= kFullSizeTexelsPerPixel * std::abs(o->rect.w));
            glBindSampler(0, base ? clampBase_ : clamp_);
            glBindTexture(GL_TEXTURE_2D, texture);
            // An opaque picture at full strength (twice the tint's alpha of at least one) replaces
            // what is behind it: blending would read every pixel back to give the same result.
            const bool blend = !(Opaque(o->texture) && 2.0f * t.a >= 1.0f);
            if (blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            const float x0 = o->rect.x, y0 = o->rect.y, x1 = x0 + o->rect.z, y1 = y0 + o->rect.w;
            const float u0 = o->uv.x, v0 = o->uv.y, u1 = u0 + o->uv.z, v1 = v0 + o->uv.w;
            const DynamicVertex v[4] = {{x0, y0, 0, u0, v0, t.r, t.g, t.b, t.a},
                                        {x1, y0, 0, u1, v0, t.r, t.g, t.b, t.a},
                                        {x1, y1, 0, u1, v1, t.r, t.g, t.b, t.a},
                                        {x0, y1, 0, u0, v1, t.r, t.g, t.b, t.a}};
            if (blend && base && texture != white_) {
                const float W = static_cast<float>(frame.width), H = static_cast<float>(frame.height);
                DrawnCorner corners[6];
                size_t n = 0;
                for (int k : {0, 1, 2, 0, 2, 3})
                    corners[n++] = {{v[k].x / W * 2.0f - 1.0f, v[k].y / H * 2.0f - 1.0f, 0.0f, 1.0f}, {v[k].u, v[k].v}};
                if (!ScissorToShown(o->texture, corners, false, screen,
                                    o->clip ? std::optional<glm::ivec4>(within) : std::nullopt))
                    continue;
            }
            for (int k : {0, 1, 2, 0, 2, 3}) dyn_.push_back(v[k]);
        }
        FlushDynamic(GL_TRIANGLES);
        glDisable(GL_SCISSOR_TEST);
    }
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

ImageData GlRenderer::ReadPixels(int width, int height) const {
    ImageData out;
    if (width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
    for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
    out.version = 1;
    return out;
}

void GlRenderer::Prune() {
    constexpr uint64_t kKeepFrames = 600;
    ++frame_;
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            Release(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = atlases_.begin(); it != atlases_.end();) {
        if (it->second.font.expired()) {
            for (auto& [size, t] : it->second.sizes) glDeleteTextures(1, &t.id);
            it = atlases_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace ll::desktop
