#pragma once
// Draws a Frame with OpenGL (3.3 core here, ES 3.0 on phones). Needs a current GL context for its
// whole life. Uploads pictures, meshes and glyph atlases on first use and refreshes them when their
// version, size or storage changes; copies not drawn for a few seconds' worth of frames are released.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/desktop/assets/ImageData.h"
#include "engine/desktop/gl/Backdrop.h"
#include "engine/desktop/gl/Frame.h"
#include "engine/desktop/gl/Gl.h"
#include "engine/desktop/gl/RowCoverage.h"
#include "engine/desktop/gl/Shaders.h"
#include "engine/desktop/gl/ShownPart.h"

namespace ll::desktop {

class GlRenderer {
public:
    GlRenderer() = default;
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Builds the shader programs and buffers; false with `error` set when the context cannot.
    bool Init(std::string* error);
    void Draw(const Frame& frame);
    // Reads back the drawable (bottom row first) after Draw, before the buffers are swapped.
    ImageData ReadPixels(int width, int height) const;
    // Releases every uploaded copy (for instance when the resource cache was cleared).
    void ForgetResources();

    size_t cachedTextures() const { return textures_.size(); }
    size_t cachedMeshes() const { return meshes_.size(); }
    size_t drawCalls() const { return drawCalls_; }
    // How many backdrops the last frame copied from a kept picture instead of drawing.
    size_t backdropCopies() const { return backdropCopies_; }
    // How many pixel rows those copies wrote (rows the opaque meshes cover wholly are left out).
    size_t backdropRows() const { return backdropRows_; }
    // How many blended draws the last frame held to the part of the screen their pictures' visible
    // texels reach (or left out, reaching none).
    size_t trimmedDraws() const { return trimmedDraws_; }
    // Mesh draws of the last frame left out as wholly behind an occluder.
    size_t occludedDraws() const { return occludedDraws_; }

private:
    struct GpuTexture {
        uint64_t version = 0;
        const void* storage = nullptr;  // the pixel vector's data, to notice a replaced vector
        int width = 0, height = 0;
        uint64_t lastUsed = 0;
        GLuint id = 0;
        bool opaque = false;  // every texel's alpha is 255
        TexelBox shown;       // the texels whose alpha is above 0
    };
    struct GpuSubMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei count = 0;
        bool oneSided = false;          // wound by its normals: the side facing away is culled
        std::vector<uint32_t> indices;  // as uploaded, for finding the rows a mesh covers
    };
    struct GpuMesh {
        uint64_t version = 0;
        const void* storage = nullptr;
        size_t vertices = 0;
        uint64_t lastUsed = 0;
        std::vector<GpuSubMesh> subs;
    };
    struct DynamicVertex {
        float x, y, z, u, v, r, g, b, a;
    };

    GLuint TextureId(const Texture* texture);
    static bool TextureIsWhite(const Texture* texture);
    // Whether the uploaded copy of `texture` has no transparent texel (after TextureId).
    bool Opaque(const Texture* texture) const;
    GLuint AtlasTexture(const std::shared_ptr<FontFace>& font, int pixelSize);
    GpuMesh* MeshFor(const Mesh* mesh);
    static void Release(GpuMesh& mesh);
    // `depthReadLater`: a camera drawn after this one keeps the depth it leaves. `slot`: the
    // camera's place in the drawing order.
    void DrawCamera(const CameraDraw& camera, const Frame& frame, bool depthReadLater, size_t slot);
    // Copies the kept picture of `draw` into the camera's viewport when it shows the same view,
    // making it first when the view has held still since the previous frame; false when the
    // backdrop is to be drawn as any other mesh.
    // `inFront`: the camera's other opaque meshes, which overwrite the rows they cover wholly.
    bool CopyBackdrop(KeptBackdrop& backdrop, const MeshDraw& draw, const CameraDraw& camera, const glm::mat4& viewProj,
                      bool mirroredView, glm::ivec4 viewport, const Light& light,
                      std::span<const std::pair<float, const MeshDraw*>> inFront);
    // The rows of a viewport of `size` that the triangles `draws` draw cover wholly; none when
    // they are too many to be worth the count.
    CoveredRows RowsCoveredBy(std::span<const std::pair<float, const MeshDraw*>> draws, const glm::mat4& viewProj,
                              bool mirroredView, glm::ivec2 size);
    // `seeThrough`: for a blended draw, the camera's rectangle (window pixels x, y, width, height),
    // within which it is scissored to where its picture shows.
    void DrawMesh(const MeshDraw& draw, const glm::mat4& viewProj, bool mirroredView, glm::vec2 viewport,
                  const Light& light, const std::optional<glm::ivec4>& seeThrough = std::nullopt);
    // For a blended draw of `corners` reading `texture` from its full-size level within `within`:
    // false when no pixel can change (nothing to draw); otherwise sets the scissor (enabled) to
    // the pixels that can, or to `within` when that cannot be told.
    // `clip` (pixels), when given, narrows the scissor further (a clipped overlay).
    bool ScissorToShown(const Texture* texture, std::span<const DrawnCorner> corners, bool repeats, glm::ivec4 within,
                        std::optional<glm::ivec4> clip = std::nullopt);
    void DrawParticles(const ParticleBatch& batch, const CameraDraw& camera);
    void DrawOverlays(const Frame& frame);
    void FlushDynamic(GLenum mode);
    void Prune();

    ShaderPrograms programs_;
    GLuint white_ = 0;
    // Samplers: meshes tile their pictures, overlays and sprites do not. The plain ones filter
    // within the nearest mipmap level (on a software rasteriser blending two levels costs about a
    // fifth of a gameplay frame, for a difference hardly seen); the "base" ones read the full-size
    // level only, for draws whose every pixel lies where that is the nearest level (the result is
    // the same, and no level is chosen per pixel) and for the 1 x 1 white picture.
    GLuint repeat_ = 0, clamp_ = 0, repeatBase_ = 0, clampBase_ = 0;
    GLuint dynVao_ = 0, dynVbo_ = 0;
    std::vector<DynamicVertex> dyn_;
    std::unordered_map<const Texture*, GpuTexture> textures_;
    std::unordered_map<const Mesh*, GpuMesh> meshes_;
    uint64_t frame_ = 0;
    struct AtlasKey {
        std::weak_ptr<FontFace> font;
        std::unordered_map<int, GpuTexture> sizes;
    };
    std::unordered_map<const FontFace*, AtlasKey> atlases_;
    std::vector<KeptBackdrop> backdrops_;  // by the camera's place in the drawing order
    size_t drawCalls_ = 0;
    size_t backdropCopies_ = 0;
    size_t backdropRows_ = 0;
    size_t trimmedDraws_ = 0;
    size_t occludedDraws_ = 0;
    std::vector<DrawnCorner> drawnCorners_;       // scratch for a mesh's corners (DrawMesh)
    float edgeSnap_ = 1.0f / 16;                  // how far the driver may move an edge, in pixels (see Init)
    bool keepBackdrops_ = false;                  // a single-sampled drawable (see Init)
    std::vector<glm::vec4> clipCorners_;          // scratch for RowsCoveredBy
    std::vector<ScreenTriangle> coverTriangles_;  // likewise
    bool ready_ = false;
};

}  // namespace ll::desktop
