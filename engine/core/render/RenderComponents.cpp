/*
 * Turns component fields into what drawing and hit tests need: camera matrices, a renderer's
 * private material copy, and overlay rectangles in pixels. Matrices and rectangles are computed
 * from the transform on each call, so nothing has to be refreshed after a move. The material copy
 * is the one lasting state: material() swaps it into the first shared slot and the renderer owns
 * it. The Describe methods tie file keys to fields, and RegisterRenderComponents registers the
 * types.
 */
#include "engine/core/render/RenderComponents.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace ll {

// orthographicSize is half the visible height: size 5 with aspect 2 shows 20 units across and 10
// up. The perspective angle is converted because glm expects radians.
Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

Mat4 Camera::ViewMatrix() const {
    // The camera looks down its +Z (forward); GL looks down -Z, so flip Z after the inverse pose.
    const Mat4 world = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
    // Only position and rotation enter the pose, so scaling the camera's object does not distort
    // the view. For an unrotated camera at the origin, a point at z 5 ends up at z -5, in front of
    // a GL camera.
    return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

void Camera::Describe(Describer<Camera>& d) {
    d.Field("depth", &Camera::depth);
    d.Field("clearFlags", &Camera::clearFlags);
    d.Field("backgroundColor", &Camera::backgroundColor);
    d.Field("fieldOfView", &Camera::fieldOfView);
    d.Field("orthographic", &Camera::orthographic);
    d.Field("orthographicSize", &Camera::orthographicSize);
    d.Field("nearClipPlane", &Camera::nearClipPlane);
    d.Field("farClipPlane", &Camera::farClipPlane);
    d.Field("rect", &Camera::rect);
    d.Field("cullingMask", &Camera::cullingMask);
    d.Field("drawOverOverlays", &Camera::drawOverOverlays);
}

void MeshFilter::Describe(Describer<MeshFilter>& d) {
    d.Field("mesh", &MeshFilter::mesh);
    d.Field("primitive", &MeshFilter::primitive);
}

void MeshRenderer::SetSharedMaterial(Material* m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(m);
    else sharedMaterials[0] = m;
}

Material* MeshRenderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
    // A slot that already holds one of this renderer's copies is returned as it is, so repeated
    // calls do not copy again. A null slot never matches and gets a default Material below.
    for (auto& own : ownMaterials_)
        if (own.get() == sharedMaterials[0]) return own.get();
    auto copy = std::make_unique<Material>(sharedMaterials[0] ? *sharedMaterials[0] : Material{});
    copy->path = (sharedMaterials[0] ? sharedMaterials[0]->path : std::string()) + " (Instance)";
    // The raw pointer is taken before the move empties `copy`. Copies are kept until the renderer
    // goes, so one replaced through SetSharedMaterial stays valid and is recognised if it is set
    // again.
    sharedMaterials[0] = copy.get();
    ownMaterials_.push_back(std::move(copy));
    return sharedMaterials[0];
}

void MeshRenderer::Describe(Describer<MeshRenderer>& d) {
    d.Field("materials", &MeshRenderer::sharedMaterials);
    d.Field("layer", &MeshRenderer::layer);
}

Rect GUITexture::ScreenRect(int screenWidth, int screenHeight) const {
    const Vec3 p = transform().position();
    const Vec3 s = transform().lossyScale();
    const float w = s.x * float(screenWidth), h = s.y * float(screenHeight);
    // Half the size is subtracted before the inset is added, so the inset's width grows the right
    // side only. At width 800, position 0.5 and scale 0.25 give x 300 and width 200; an inset of x
    // -10 and width 20 makes that 290 and 220, still centred.
    return {p.x * float(screenWidth) - w / 2 + pixelInset.x, p.y * float(screenHeight) - h / 2 + pixelInset.y,
            w + pixelInset.width, h + pixelInset.height};
}

Rect GUITexture::ScreenRect() const {
    const ScreenState& s = engine().screen();
    return ScreenRect(s.width, s.height);
}

void GUITexture::Describe(Describer<GUITexture>& d) {
    d.Field("texture", &GUITexture::texture);
    d.Field("color", &GUITexture::color);
    d.Field("pixelInset", &GUITexture::pixelInset);
}

void GUIText::Describe(Describer<GUIText>& d) {
    d.Field("text", &GUIText::text);
    d.Field("font", &GUIText::font);
    d.Field("fontSize", &GUIText::fontSize);
    d.Field("anchor", &GUIText::anchor);
    d.Field("color", &GUIText::color);
    d.Field("pixelOffset", &GUIText::pixelOffset);
    d.Field("lineSpacing", &GUIText::lineSpacing);
}

void CylinderOccluder::Describe(Describer<CylinderOccluder>& d) {
    d.Field("axis", &CylinderOccluder::axis);
    d.Field("radius", &CylinderOccluder::radius);
    d.Field("halfLength", &CylinderOccluder::halfLength);
}

void RegisterRenderComponents() {
    RegisterComponent<Camera>();
    RegisterComponent<MeshFilter>();
    RegisterComponent<MeshRenderer>();
    RegisterComponent<CylinderOccluder>();
    RegisterComponent<GUITexture>();
    RegisterComponent<GUIText>();
}

}  // namespace ll
