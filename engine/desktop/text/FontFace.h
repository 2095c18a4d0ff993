#pragma once
// Fonts for the screen texts: FreeType rasterises glyphs on demand into one alpha atlas per pixel
// size; layout and measurement are CPU-only, so they work without a window.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

namespace ll::desktop {

enum class TextAlign { Left, Center, Right };

struct GlyphQuad {
    glm::vec2 min, max;      // pixels, y up, relative to the text block's top-left corner
    glm::vec2 uvMin, uvMax;  // in the atlas
};

struct TextLayout {
    std::vector<GlyphQuad> quads;
    glm::vec2 size{0.0f};  // block width and height in pixels
    int lines = 0;
};

// One atlas per pixel size: alpha bytes, row 0 first (the first row uploaded).
struct GlyphAtlas {
    int pixelSize = 0;
    int width = 512;
    int height = 0;
    std::vector<uint8_t> alpha;
    uint64_t version = 0;
    float ascender = 0, descender = 0, lineHeight = 0;

    struct Glyph {
        int x = 0, y = 0, w = 0, h = 0;
        int left = 0, top = 0;  // bearing from the pen position (top is up from the baseline)
        float advance = 0;
    };
    std::unordered_map<char32_t, Glyph> glyphs;
    int penX = 1, penY = 1, rowHeight = 0;
};

class FontFace {
public:
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    static std::shared_ptr<FontFace> LoadFile(const std::string& path, std::string* error);
    static std::shared_ptr<FontFace> FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string* error);
    // The font shipped with the system for texts without one (DejaVu Sans); nullptr when missing.
    static std::shared_ptr<FontFace> Default();

    const std::string& name() const { return name_; }
    // Lays out UTF-8 text (lines split at '\n') at a pixel size; `lineSpacing` multiplies the line height.
    TextLayout Layout(std::string_view utf8, int pixelSize, float lineSpacing, TextAlign align);
    GlyphAtlas& Atlas(int pixelSize);

private:
    FontFace() = default;
    const GlyphAtlas::Glyph& Glyph(GlyphAtlas& atlas, char32_t code);

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string name_;
    std::unordered_map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace ll::desktop

namespace ll {
class Font;
class GUIText;
}  // namespace ll

namespace ll::desktop {

// Faces for the engine's Font resources (by their bytes), and the default face for texts without one.
class FontCache {
public:
    std::shared_ptr<FontFace> Face(const Font* font);
    void Clear() { faces_.clear(); }

private:
    struct Entry {
        const void* storage = nullptr;
        size_t size = 0;
        std::shared_ptr<FontFace> face;
    };
    std::unordered_map<const Font*, Entry> faces_;
};

// Pixel size used for a text whose fontSize is 0.
inline constexpr int kDefaultFontSize = 16;  // as GUIText::kDefaultSize

struct PlacedText {
    std::shared_ptr<FontFace> face;
    int pixelSize = kDefaultFontSize;
    TextLayout layout;
    glm::vec4 rect{0};  // the text block: x, y (bottom-left), width, height in pixels
};

// Lays a screen text out and places it: its object's position is the anchor point in fractions of
// the screen, moved by pixelOffset; the anchor says which point of the block sits there.
PlacedText PlaceText(const GUIText& text, int screenWidth, int screenHeight, FontCache& fonts);

}  // namespace ll::desktop
