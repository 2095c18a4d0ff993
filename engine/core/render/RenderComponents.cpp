/*
 * Turns component fields into what a renderer needs: camera matrices, per-renderer materials,
 * overlay rectangles, clips and text sizes. Overlay placement starts from GUITexture::ScreenRect;
 * Drawn fits the picture into that rectangle, Pieces cuts it into a frame, and HitTest and
 * ScreenClip use the same rectangle, so input and drawing share one geometry. Results are computed
 * from the current transforms on each call, and only the material methods of MeshRenderer change
 * state. The Describe methods bind field names to members.
 */
#include "engine/core/render/RenderComponents.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"

namespace ll {

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic)
        return glm::ortho(-orthographicSize * aspect, orthographicSize * aspect, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClipPlane, farClipPlane);
}

// The pose is built from position and rotation alone, so scale on the camera's object or its
// parents does not distort the view.
Mat4 Camera::ViewMatrix() const {
    // The camera looks down its +Z (forward); GL looks down -Z, so flip Z after the inverse pose.
    const Mat4 world = glm::translate(Mat4(1), transform().position()) * glm::mat4_cast(transform().rotation());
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

// Replaces slot 0 only; materials for further submeshes stay as they are.
void MeshRenderer::SetSharedMaterial(Material* m) {
    if (sharedMaterials.empty()) sharedMaterials.push_back(m);
    else sharedMaterials[0] = m;
}

// Puts a private copy in slot 0 and returns it, so the result is never null. The slot then points
// at the copy, which makes sharedMaterial() return it too.
Material* MeshRenderer::material() {
    if (sharedMaterials.empty()) sharedMaterials.push_back(nullptr);
    // A slot that already holds one of this renderer's copies is returned as it is, so repeated
    // calls do not copy again. After SetSharedMaterial installs another material, the next call
    // makes a new copy, while older copies stay owned here and pointers to them remain valid.
    for (auto& own : ownMaterials_)
        if (own.get() == sharedMaterials[0]) return own.get();
    auto copy = std::make_unique<Material>(sharedMaterials[0] ? *sharedMaterials[0] : Material{});
    copy->path = (sharedMaterials[0] ? sharedMaterials[0]->path : std::string()) + " (Instance)";
    // Taken before the move; moving the unique_ptr leaves the material at the same address.
    sharedMaterials[0] = copy.get();
    ownMaterials_.push_back(std::move(copy));
    return sharedMaterials[0];
}

void MeshRenderer::Describe(Describer<MeshRenderer>& d) {
    d.Field("materials", &MeshRenderer::sharedMaterials);
    d.Field("layer", &MeshRenderer::layer);
}

// The transform gives the centre and the inset is added afterwards. At width 800, position 0.5 and
// scale 0.5 give x 200 and width 400; an inset of x 10 and width 20 makes that 210 and 420, so the
// inset width extends the right edge without recentring.
Rect GUITexture::ScreenRect(int screenWidth, int screenHeight) const {
    const Vec3 p = transform().position();
    const Vec3 s = transform().lossyScale();
    const float w = s.x * float(screenWidth), h = s.y * float(screenHeight);
    return {p.x * float(screenWidth) - w / 2 + pixelInset.x, p.y * float(screenHeight) - h / 2 + pixelInset.y,
            w + pixelInset.width, h + pixelInset.height};
}

Rect GUITexture::ScreenRect() const {
    const ScreenState& s = engine().screen();
    return ScreenRect(s.width, s.height);
}

// Contain shrinks the rectangle and keeps the full uv; Cover keeps the rectangle and narrows the
// uv. For a 200 x 100 picture in a 300 x 300 box, Contain gives 300 x 150 moved up by 75, and
// Cover shows the middle half, uv {0.25, 0, 0.5, 1}.
GUITexture::Placement GUITexture::Drawn(int screenWidth, int screenHeight) const {
    Placement out{ScreenRect(screenWidth, screenHeight)};
    const Rect r = out.rect;
    // Zero sizes leave here, before the ratios below divide by them.
    if (fit == Fit::Stretch || !texture || texture->width <= 0 || texture->height <= 0 || r.width == 0 || r.height == 0)
        return out;
    // Signs are kept: a negative size draws the picture mirrored.
    const float picture = float(texture->width) / float(texture->height);
    const float box = std::abs(r.width) / std::abs(r.height);
    if (fit == Fit::Contain) {
        const float w = box > picture ? std::abs(r.height) * picture : std::abs(r.width);
        const float h = box > picture ? std::abs(r.height) : std::abs(r.width) / picture;
        // The drawn size takes the rectangle's signs, so halving the difference centres a mirrored
        // picture as well.
        const float sw = std::copysign(w, r.width), sh = std::copysign(h, r.height);
        out.rect = {r.x + (r.width - sw) / 2, r.y + (r.height - sh) / 2, sw, sh};
    } else if (box > picture) {  // Cover, cutting top and bottom
        const float v = picture / box;
        out.uv = {0, (1 - v) / 2, 1, v};
    } else {  // Cover, cutting the sides
        const float u = box / picture;
        out.uv = {(1 - u) / 2, 0, u, 1};
    }
    return out;
}

// A positive slice overrides fit. A 100 x 100 texture with slice 20 in a 400 x 200 rectangle at x
// 0 gets scale min(4, 2) = 2 and borders of 40 pixels: columns at 0, 40, 360, 400 and u at 0, 0.2,
// 0.8, 1.
std::vector<GUITexture::Placement> GUITexture::Pieces(int screenWidth, int screenHeight) const {
    if (slice <= 0 || !texture || texture->width <= 0 || texture->height <= 0) return {Drawn(screenWidth, screenHeight)};
    const Rect raw = ScreenRect(screenWidth, screenHeight);
    // Made upright first, because the border sums below need positive sizes; unlike in Drawn,
    // negative scales do not mirror a frame.
    const Rect r{std::min(raw.x, raw.xMax()), std::min(raw.y, raw.yMax()), std::abs(raw.width), std::abs(raw.height)};
    const float tw = float(texture->width), th = float(texture->height);
    const float scale = std::min(r.width / tw, r.height / th);
    // Corners may not overlap: at most half the picture and half the rectangle each way.
    const float su = std::min(slice, tw / 2), sv = std::min(slice, th / 2);
    const float bx = std::min(su * scale, r.width / 2), by = std::min(sv * scale, r.height / 2);
    const float xs[4] = {r.x, r.x + bx, r.xMax() - bx, r.xMax()};
    const float ys[4] = {r.y, r.y + by, r.yMax() - by, r.yMax()};
    const float us[4] = {0, su / tw, 1 - su / tw, 1};
    const float vs[4] = {0, sv / th, 1 - sv / th, 1};
    // i is the column from the left and j the row from the bottom. Where the borders meet, the
    // pieces between them have zero size but stay in the list, so a frame always yields nine.
    const auto piece = [&](int i, int j) {
        return Placement{{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                         {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}};
    };
    return {piece(0, 0), piece(2, 0), piece(0, 2), piece(2, 2), piece(1, 0),
            piece(1, 2), piece(0, 1), piece(2, 1), piece(1, 1)};
}

// Tests the whole ScreenRect, not the Drawn one, so the clear bars beside a Contain picture count
// as hits.
bool GUITexture::HitTest(Vec2 pixels) const {
    const ScreenState& s = engine().screen();
    if (!ScreenRect(s.width, s.height).Contains(pixels)) return false;
    const std::optional<Rect> clip = ScreenClip::Of(gameObject(), s.width, s.height);
    return !clip || clip->Contains(pixels);
}

// A frame object without a GUITexture falls back to rect, just as no frame does.
Rect ScreenClip::PixelRect(int screenWidth, int screenHeight) const {
    if (frame)
        if (const auto* picture = frame->GetComponent<GUITexture>()) {
            const Rect r = picture->ScreenRect(screenWidth, screenHeight);
            // Upright, whatever the frame's scale signs.
            return {std::min(r.x, r.xMax()), std::min(r.y, r.yMax()), std::abs(r.width), std::abs(r.height)};
        }
    return {rect.x * float(screenWidth), rect.y * float(screenHeight), rect.width * float(screenWidth),
            rect.height * float(screenHeight)};
}

// Walks from the object up to its root. An empty optional means no clip applies, which differs
// from a zero-sized rectangle, where clips apply but leave nothing visible.
std::optional<Rect> ScreenClip::Of(const GameObject& object, int screenWidth, int screenHeight) {
    std::optional<Rect> out;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        for (const ScreenClip* clip : t->gameObject().GetComponents<ScreenClip>()) {
            if (!clip->enabled()) continue;
            const Rect r = clip->PixelRect(screenWidth, screenHeight);
            if (!out) {
                out = r;
                continue;
            }
            // Spans 0..100 and 60..200 leave 60..100. Disjoint spans such as 0..50 and 80..120
            // would give a width of -30; clamping to 0 keeps the result empty through later
            // intersections.
            const float x0 = std::max(out->x, r.x), y0 = std::max(out->y, r.y);
            const float x1 = std::min(out->xMax(), r.xMax()), y1 = std::min(out->yMax(), r.yMax());
            out = Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
    }
    return out;
}

std::optional<Rect> ScreenClip::Of(const GameObject& object) {
    const ScreenState& s = object.engine().screen();
    return Of(object, s.width, s.height);
}

void ScreenClip::Describe(Describer<ScreenClip>& d) {
    d.Field("rect", &ScreenClip::rect);
    d.Field("frame", &ScreenClip::frame);
}

void GUITexture::Describe(Describer<GUITexture>& d) {
    d.Field("texture", &GUITexture::texture);
    d.Field("color", &GUITexture::color);
    d.Field("pixelInset", &GUITexture::pixelInset);
    d.Field("fit", &GUITexture::fit);
    d.Field("slice", &GUITexture::slice);
}

// With fontSize 20 and referenceHeight 600, a screen 1200 pixels tall gives 40. The floor is
// kLeastDp scaled by dpi / 160, so at 320 dpi nothing comes out below 32; an unknown dpi (0 or
// less) counts as 160. A fixed size, with no referenceHeight, skips the floor too.
int GUIText::PixelSize(int screenHeight, float dpi) const {
    const int size = fontSize > 0 ? fontSize : kDefaultSize;
    if (referenceHeight <= 0) return size;
    const float scaled = float(size) * float(screenHeight) / float(referenceHeight);
    const float least = kLeastDp * (dpi > 0 ? dpi : 160.0f) / 160.0f;
    return static_cast<int>(std::lround(std::max(scaled, least)));
}

void GUIText::Describe(Describer<GUIText>& d) {
    d.Field("text", &GUIText::text);
    d.Field("font", &GUIText::font);
    d.Field("fontSize", &GUIText::fontSize);
    d.Field("referenceHeight", &GUIText::referenceHeight);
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

// Lists every component type defined in this file, so a new one needs its own line here.
void RegisterRenderComponents() {
    RegisterComponent<Camera>();
    RegisterComponent<MeshFilter>();
    RegisterComponent<MeshRenderer>();
    RegisterComponent<CylinderOccluder>();
    RegisterComponent<GUITexture>();
    RegisterComponent<GUIText>();
    RegisterComponent<ScreenClip>();
}

}  // namespace ll
