/*
 * Chooses a face for a screen text, lays the text out and works out its rectangle in pixels with y
 * pointing up. PlaceText gets the face from FontCache, which parses a font's bytes once and falls
 * back to the default face.
 */
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/desktop/text/FontFace.h"

namespace ll::desktop {

std::shared_ptr<FontFace> FontCache::Face(const Font* font) {
    if (!font || font->data.empty()) return FontFace::Default();
    auto& e = faces_[font];
    // A changed address or size of the data means the font was reloaded, so it is parsed again.
    if (!e.face || e.storage != font->data.data() || e.size != font->data.size()) {
        e.face = FontFace::FromBytes(font->data, font->path, nullptr);
        e.storage = font->data.data();
        e.size = font->data.size();
        if (!e.face) e.face = FontFace::Default();
    }
    return e.face;
}

PlacedText PlaceText(const GUIText& text, int screenWidth, int screenHeight, FontCache& fonts) {
    PlacedText out;
    out.face = fonts.Face(text.font);
    // Without even a default face the result has a null face and no quads.
    if (!out.face) return out;
    out.pixelSize = text.PixelSize(screenHeight, text.engine().screen().dpi);
    using A = GUIText::Anchor;
    const int column = static_cast<int>(text.anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(text.anchor) / 3;     // 0 upper, 1 middle, 2 lower
    const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    out.layout = out.face->Layout(text.text, out.pixelSize, text.lineSpacing, align);
    const Vec3 p = text.transform().position();
    const float ax = p.x * static_cast<float>(screenWidth) + text.pixelOffset.x;
    const float ay = p.y * static_cast<float>(screenHeight) + text.pixelOffset.y;
    const float w = out.layout.size.x, h = out.layout.size.y;
    // On an 800 by 600 screen, position (0.5, 1) with an upper centre anchor and a 200 by 40 block
    // gives left 300 and bottom 560.
    const float left = ax - w * 0.5f * static_cast<float>(column);
    const float bottom = ay - h * (row == 0 ? 1.0f : row == 1 ? 0.5f : 0.0f);
    static_assert(static_cast<int>(A::LowerRight) == 8, "anchor order: rows of left, centre, right");
    out.rect = {left, bottom, w, h};
    return out;
}

}  // namespace ll::desktop
