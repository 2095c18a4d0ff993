#pragma once
// Components the renderer reads. Overlays (GUITexture, GUIText) are placed by their object's
// transform in normalised screen coordinates: position.x/y is the centre as a fraction of the
// screen from the bottom-left corner, scale.x/y the size as fractions of the screen, position.z
// the draw order (higher on top). ScreenRect gives the pixel rectangle, the one hit tests use;
// how a picture fills it is GUITexture::fit. A ScreenClip on an
// object clips the overlays of it and its children to a rectangle, for drawing and hit tests.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/render/RenderResources.h"

namespace ll {

class Camera : public Component {
public:
    LL_COMPONENT(Camera)
    float depth = 0;  // drawn in ascending depth
    enum class Clear { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
    Clear clearFlags = Clear::SolidColor;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1};
    float fieldOfView = 60;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // normalised viewport
    int cullingMask = -1;
    // Drawn after the screen overlays instead of before them: a camera for 3D objects that stand
    // on a menu's pictures (it should clear depth only).
    bool drawOverOverlays = false;
    Mat4 ProjectionMatrix(float aspect) const;
    Mat4 ViewMatrix() const;
    static void Describe(Describer<Camera>& d);
};

class MeshFilter : public Component {
public:
    LL_COMPONENT(MeshFilter)
    Mesh* mesh = nullptr;
    std::string primitive;  // built-in shape name when no mesh file is given
    Mesh* sharedMesh() const { return mesh ? mesh : (primitive.empty() ? nullptr : Mesh::Primitive(primitive)); }
    static void Describe(Describer<MeshFilter>& d);
};

class MeshRenderer : public Component {
public:
    LL_COMPONENT(MeshRenderer)
    // Shared materials (assets). material() makes this renderer's own copy on first use, so a
    // colour change touches this object only.
    std::vector<Material*> sharedMaterials;
    Material* sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(Material* m);
    Material* material();
    int layer = 0;
    static void Describe(Describer<MeshRenderer>& d);

private:
    std::vector<std::unique_ptr<Material>> ownMaterials_;
};

// A solid cylinder the opaque meshes of this object and its children fill: centred on the
// object's origin, about its local `axis`, `radius` and `halfLength` in local units. Cameras skip
// whatever lies wholly behind it as they see it (the scenery on the far side of a turning drum).
// It must lie inside the meshes' surface everywhere (below a polygon's inscribed radius), and it
// stands only while every mesh renderer of the object and its children draws, opaque.
class CylinderOccluder : public Component {
public:
    LL_COMPONENT(CylinderOccluder)
    Vec3 axis{1, 0, 0};
    float radius = 0;
    float halfLength = 0;
    static void Describe(Describer<CylinderOccluder>& d);
};

// A screen-overlay texture.
class GUITexture : public Component {
public:
    LL_COMPONENT(GUITexture)
    Texture* texture = nullptr;
    Color color{0.5f, 0.5f, 0.5f, 0.5f};  // 0.5 grey is neutral (drawn at 2x the tint)
    Rect pixelInset{0, 0, 0, 0};          // added to the placement, in pixels
    // How a picture fills its rectangle: Contain draws it whole at its own aspect ratio, centred
    // (the rest stays clear); Cover fills the rectangle at its aspect ratio, cutting the picture's
    // overflowing sides (full-screen backgrounds); Stretch fills it whatever the shapes (plain
    // colours, and pictures that are stretched on purpose). Stretch unless set: the game's screen
    // prefabs set Contain.
    enum class Fit { Contain, Cover, Stretch };
    Fit fit = Fit::Stretch;
    // A frame (a panel with a border): the outer `slice` texels on each side keep the picture's
    // own shape (its corners are drawn at one scale, the largest that fits the rectangle), the
    // edges between them stretch along their length and the middle fills the rest, so the panel
    // fills its whole rectangle. 0: the picture is drawn whole by `fit`.
    float slice = 0;
    Rect ScreenRect(int screenWidth, int screenHeight) const;
    Rect ScreenRect() const;  // on the current engine's screen
    // Where the picture is drawn, in pixels, and the part of it shown (uv, from the bottom-left).
    struct Placement {
        Rect rect;
        Rect uv{0, 0, 1, 1};
    };
    Placement Drawn(int screenWidth, int screenHeight) const;
    // The pieces drawn: the one placement, or the nine of a frame (corners first: bottom-left,
    // bottom-right, top-left, top-right; then the edges and the middle).
    std::vector<Placement> Pieces(int screenWidth, int screenHeight) const;
    // Inside the rectangle and inside any clip over it.
    bool HitTest(Vec2 pixels) const;
    static void Describe(Describer<GUITexture>& d);
};

// Clips the overlays of this object and its children (pictures and texts) to a rectangle: they
// are drawn only inside it, and hit tests of objects under it pass only inside it (a scrolled
// strip of thumbnails inside its frame). The rectangle is `frame`'s picture rectangle when a
// frame is set, otherwise `rect` in fractions of the screen (x, y the bottom-left corner).
class ScreenClip : public Component {
public:
    LL_COMPONENT(ScreenClip)
    Rect rect{0, 0, 1, 1};
    GameObject* frame = nullptr;
    Rect PixelRect(int screenWidth, int screenHeight) const;
    // The clip over `object` in pixels (the intersection of every enabled clip on it and its
    // parents); none when nothing clips it.
    static std::optional<Rect> Of(const GameObject& object, int screenWidth, int screenHeight);
    static std::optional<Rect> Of(const GameObject& object);  // on the current engine's screen
    static void Describe(Describer<ScreenClip>& d);
};

// A screen-overlay text.
class GUIText : public Component {
public:
    LL_COMPONENT(GUIText)
    std::string text;
    Font* font = nullptr;
    int fontSize = 0;  // pixels; 0 = the font's default
    // The screen height fontSize is given for: the text grows and shrinks with the screen's
    // height as screen positions do, and never comes out under kLeastDp. 0: fontSize is fixed.
    int referenceHeight = 0;
    static constexpr float kLeastDp = 16;
    static constexpr int kDefaultSize = 16;  // pixels, for fontSize 0
    // The size drawn on a screen `screenHeight` pixels tall at `dpi` dots per inch.
    int PixelSize(int screenHeight, float dpi) const;
    enum class Anchor {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    Anchor anchor = Anchor::MiddleCenter;
    Color color = Color::White();
    Vec2 pixelOffset{0, 0};
    float lineSpacing = 1;
    static void Describe(Describer<GUIText>& d);
};

void RegisterRenderComponents();

}  // namespace ll
