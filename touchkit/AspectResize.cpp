/*
 * Scales a GUITexture's inset width by 1.6 or swaps a GUIText's font, depending on the screen's
 * pixel size.
 */
#include "touchkit/AspectResize.h"

#include "engine/core/render/RenderComponents.h"

namespace letterlanes {

void AspectResize::Start() {
    auto* texture = GetComponent<ll::GUITexture>();
    auto* text = GetComponent<ll::GUIText>();
    if (!texture && !text) return;
    const int w = ll::Screen::width();
    const int h = ll::Screen::height();
    const bool wide = static_cast<float>(w) / static_cast<float>(h) > ASPECT_THRESHOLD;
    // 1280 x 720 (ratio 1.78, under 768 high) stops here; 1920 x 1080 is just as wide but goes on.
    if (wide && (w < 1024 || h < 768)) return;
    if (texture) texture->pixelInset.width *= ASPECT_THRESHOLD;
    if (text) text->font = ll::Resources::Load<ll::Font>("Fonts/CardFont_72");
}

}  // namespace letterlanes
