#pragma once
// What one frame shows, as plain data the GL renderer draws: the cameras in the order they draw
// (lowest depth first), each with its meshes and particles, then the screen overlays (textures and
// texts) by draw order, then the immediate-mode GUI.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/render/RenderResources.h"
#include "engine/desktop/text/FontFace.h"

struct ImDrawData;

namespace ll::desktop {

enum class ShaderKind {
    Diffuse,             // lit, opaque
    TransparentDiffuse,  // lit, alpha blended, drawn back to front after the opaque meshes
    Unlit,               // colour x texture, opaque
    UnlitTransparent,    // colour x texture, alpha blended
    ParticleAdditive,    // 2 x tint x texture, added
    ParticleAlpha,       // 2 x tint x texture, alpha blended
    Particle,            // colour x texture, alpha blended ("Particles")
};

// Maps an engine shader name ("Diffuse", "Transparent/Diffuse", "Unlit/Texture", "Particles", ...)
// to a kind; unknown names draw as Diffuse.
ShaderKind ShaderKindFromName(const std::string& name);
bool IsParticleShader(ShaderKind kind);
bool IsTransparent(ShaderKind kind);

struct MaterialDraw {
    ShaderKind shader = ShaderKind::Diffuse;
    glm::vec4 color{1.0f};
    const Texture* texture = nullptr;  // none (or no pixels): white
    glm::vec2 textureScale{1.0f};
    glm::vec2 textureOffset{0.0f};
};

struct MeshDraw {
    const Mesh* mesh = nullptr;
    int subMesh = -1;  // -1: every sub-mesh
    glm::mat4 model{1.0f};
    MaterialDraw material;
};

struct ParticleDraw {
    glm::vec3 position{0.0f};  // world space
    float size = 1.0f;         // world units, edge of the camera-facing square
    float rotation = 0.0f;     // radians about the view axis
    glm::vec4 color{1.0f};
};

struct ParticleBatch {
    std::vector<ParticleDraw> particles;
    MaterialDraw material{ShaderKind::ParticleAdditive};
};

// A solid cylinder in world space that opaque meshes the camera draws fill (see CylinderOccluder).
struct CylinderOccluderDraw {
    glm::vec3 centre{0.0f};
    glm::vec3 axis{1.0f, 0.0f, 0.0f};  // unit length
    float radius = 0;
    float halfLength = 0;
};

enum class ClearMode { SkyboxOrColor, DepthOnly, Nothing };

struct CameraDraw {
    glm::mat4 view{1.0f};  // world to eye (GL convention: the eye looks down -z)
    glm::mat4 projection{1.0f};
    glm::vec4 rect{0, 0, 1, 1};  // viewport in fractions of the screen, from the bottom-left
    ClearMode clear = ClearMode::SkyboxOrColor;
    bool overOverlays = false;  // drawn after the overlays
    glm::vec4 clearColor{0.19f, 0.30f, 0.47f, 1.0f};
    std::vector<MeshDraw> meshes;
    std::vector<ParticleBatch> particles;
    std::vector<CylinderOccluderDraw> occluders;
};

struct OverlayDraw {
    float order = 0.0f;  // lower draws first
    glm::vec4 rect{0};   // x, y, width, height in pixels from the bottom-left corner
    glm::vec4 tint{0.5f};
    const Texture* texture = nullptr;  // none: white
    glm::vec4 uv{0, 0, 1, 1};          // the part of the texture shown: u, v, width, height
    // Drawn only inside this box (pixels from the bottom-left: x, y, width, height) when set.
    std::optional<glm::vec4> clip;
    // A text element instead of a texture when `font` is set: `layout` is placed with its
    // top-left corner at (rect.x, rect.y + rect.w) and drawn in `tint` (not doubled).
    std::shared_ptr<FontFace> font;
    int fontSize = 0;
    TextLayout layout;
};

struct Light {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.3f, -1.0f, 0.6f));  // towards which light travels
    glm::vec3 color{0.75f};
    glm::vec3 ambient{0.35f};
};

struct Frame {
    int width = 0;  // drawable size in pixels
    int height = 0;
    std::vector<CameraDraw> cameras;
    std::vector<OverlayDraw> overlays;
    Light light;
    ImDrawData* gui = nullptr;  // drawn last when set
};

}  // namespace ll::desktop
