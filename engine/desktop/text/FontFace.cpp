/*
 * Loads a font through FreeType and turns UTF-8 text into positioned quads that point into a glyph
 * atlas. Layout picks the atlas for the pixel size, and asks Glyph for each character, which
 * rasterises and packs it on first use. Metrics, glyph records and pixels stay in the atlas, so
 * later layouts reuse them. The one FreeType face serves all sizes, so the size it is currently
 * set to is tracked and switched before a glyph is loaded.
 */
#include "engine/desktop/text/FontFace.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "engine/core/text/Utf8.h"

namespace ll::desktop {

struct FontFace::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::vector<uint8_t> bytes;  // FreeType reads the face from this memory for its whole life
    int currentSize = 0;
    ~Impl() {
        // The face belongs to the library and goes first. The bytes are a member, so they are
        // freed only after this body has run.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

// Defined here because the unique_ptr needs the complete Impl to delete it.
FontFace::~FontFace() = default;

std::shared_ptr<FontFace> FontFace::LoadFile(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + ": cannot open font";
        return nullptr;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return FromBytes(std::move(bytes), path, error);
}

std::shared_ptr<FontFace> FontFace::FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string* error) {
    // The constructor is private, so make_shared cannot reach it.
    std::shared_ptr<FontFace> font(new FontFace());
    font->impl_ = std::make_unique<Impl>();
    font->name_ = name;
    auto& impl = *font->impl_;
    // The bytes move into their final place before FreeType gets a pointer to them.
    impl.bytes = std::move(bytes);
    if (FT_Init_FreeType(&impl.library) != 0) {
        if (error) *error = name + ": cannot start FreeType";
        return nullptr;
    }
    if (FT_New_Memory_Face(impl.library, impl.bytes.data(), static_cast<FT_Long>(impl.bytes.size()), 0, &impl.face) !=
        0) {
        // Keeps ~Impl from releasing a face that was never opened; the library is still released
        // as font goes out of scope.
        impl.face = nullptr;
        if (error) *error = name + ": not a font file FreeType can read";
        return nullptr;
    }
    return font;
}

std::shared_ptr<FontFace> FontFace::Default() {
    static std::mutex mutex;
    // Callers share one face while any of them holds it, and the weak pointer lets it go
    // afterwards. A failed load leaves it empty, so the next call tries the file again.
    static std::weak_ptr<FontFace> cached;
    std::lock_guard<std::mutex> lock(mutex);
    if (auto f = cached.lock()) return f;
    auto f = LoadFile("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", nullptr);
    cached = f;
    return f;
}

GlyphAtlas& FontFace::Atlas(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    // The map holds atlases by pointer, so a reference returned earlier stays valid when other
    // sizes are added.
    auto& slot = atlases_[pixelSize];
    if (!slot) {
        slot = std::make_unique<GlyphAtlas>();
        slot->pixelSize = pixelSize;
        slot->height = 64;
        slot->alpha.assign(static_cast<size_t>(slot->width) * static_cast<size_t>(slot->height), 0);
        FT_Set_Pixel_Sizes(impl_->face, 0, static_cast<FT_UInt>(pixelSize));
        impl_->currentSize = pixelSize;
        const auto& m = impl_->face->size->metrics;
        // FreeType gives these in 1/64 pixel: 1216 becomes 19. The descender is normally negative.
        slot->ascender = static_cast<float>(m.ascender) / 64.0f;
        slot->descender = static_cast<float>(m.descender) / 64.0f;
        slot->lineHeight = static_cast<float>(m.height) / 64.0f;
    }
    return *slot;
}

// Finds the glyph or rasterises it into the next free spot, filling rows from left to right with a
// one pixel gap so that neighbours do not bleed into each other. Failures are stored too, as an
// empty glyph with no advance, so they are not tried again.
const GlyphAtlas::Glyph& FontFace::Glyph(GlyphAtlas& atlas, char32_t code) {
    if (auto it = atlas.glyphs.find(code); it != atlas.glyphs.end()) return it->second;
    GlyphAtlas::Glyph g;
    FT_Face face = impl_->face;
    if (impl_->currentSize != atlas.pixelSize) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(atlas.pixelSize));
        impl_->currentSize = atlas.pixelSize;
    }
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) == 0) {
        const FT_Bitmap& bm = face->glyph->bitmap;
        g.w = static_cast<int>(bm.width);
        g.h = static_cast<int>(bm.rows);
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        // A glyph wider than 510 pixels cannot fit a 512 pixel row with its margins; it is stored
        // without pixels but keeps its advance, so the text after it stays in place.
        if (g.w > 0 && g.h > 0 && g.w + 2 <= atlas.width) {
            if (atlas.penX + g.w + 1 > atlas.width) {
                atlas.penX = 1;
                atlas.penY += atlas.rowHeight + 1;
                atlas.rowHeight = 0;
            }
            // Only the height grows, from 64 to 128 and so on. The width is fixed, so pixels
            // already stored keep their offsets and glyph positions stay right.
            while (atlas.penY + g.h + 1 > atlas.height) {
                atlas.height *= 2;
                atlas.alpha.resize(static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height), 0);
            }
            g.x = atlas.penX;
            g.y = atlas.penY;
            for (int row = 0; row < g.h; ++row)
                std::memcpy(atlas.alpha.data() + static_cast<size_t>(g.y + row) * static_cast<size_t>(atlas.width) +
                                static_cast<size_t>(g.x),
                            bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch, static_cast<size_t>(g.w));
            atlas.penX += g.w + 1;
            atlas.rowHeight = std::max(atlas.rowHeight, g.h);
            // Counts changes to the pixels, so a reader can tell that an earlier copy is out of
            // date.
            ++atlas.version;
        } else {
            g.w = g.h = 0;
        }
    }
    return atlas.glyphs.emplace(code, g).first->second;
}

TextLayout FontFace::Layout(std::string_view utf8, int pixelSize, float lineSpacing, TextAlign align) {
    TextLayout out;
    GlyphAtlas& atlas = Atlas(pixelSize);
    const std::u32string text = text::Utf8ToUtf32(utf8);
    const float lineStep = atlas.lineHeight * lineSpacing;
    float penY = -atlas.ascender;  // baseline of the first line
    size_t lineStart = 0;
    float maxWidth = 0;
    std::vector<float> lineWidths;
    std::vector<size_t> lineStarts;
    float penX = 0;
    // Closes a line: notes its width and first quad, then moves the pen down, which is negative
    // because y points up.
    auto endLine = [&]() {
        lineWidths.push_back(penX);
        lineStarts.push_back(lineStart);
        maxWidth = std::max(maxWidth, penX);
        lineStart = out.quads.size();
        penX = 0;
        penY -= lineStep;
        ++out.lines;
    };
    for (char32_t c : text) {
        if (c == U'\r') continue;
        if (c == U'\n') {
            endLine();
            continue;
        }
        const auto& g = Glyph(atlas, c);
        if (g.w > 0) {
            GlyphQuad q;
            // With the baseline at -15, a top of 12 and a height of 14, the quad runs from y -17
            // to -3. Its lower edge takes the larger atlas row, since bitmaps are stored top row
            // first.
            q.min = {penX + static_cast<float>(g.left), penY + static_cast<float>(g.top - g.h)};
            q.max = {q.min.x + static_cast<float>(g.w), penY + static_cast<float>(g.top)};
            out.quads.push_back(q);
            // uv filled below, once the atlas has its final height
            out.quads.back().uvMin = {static_cast<float>(g.x), static_cast<float>(g.y + g.h)};
            out.quads.back().uvMax = {static_cast<float>(g.x + g.w), static_cast<float>(g.y)};
        }
        penX += g.advance;
    }
    // The last line has no line break to close it. Empty text therefore counts as one line, and a
    // trailing break adds an empty one.
    endLine();
    const float w = static_cast<float>(atlas.width), h = static_cast<float>(atlas.height);
    for (auto& q : out.quads) {
        q.uvMin /= glm::vec2(w, h);
        q.uvMax /= glm::vec2(w, h);
    }
    // Alignment needs the widest line, so it comes last. Beside a line of 100, a line of 60 moves
    // by 20 when centred and by 40 when aligned right.
    for (size_t line = 0; line < lineStarts.size(); ++line) {
        const float shift = align == TextAlign::Left     ? 0.0f
                            : align == TextAlign::Center ? (maxWidth - lineWidths[line]) * 0.5f
                                                         : maxWidth - lineWidths[line];
        const size_t end = line + 1 < lineStarts.size() ? lineStarts[line + 1] : out.quads.size();
        for (size_t i = lineStarts[line]; i < end; ++i) {
            out.quads[i].min.x += shift;
            out.quads[i].max.x += shift;
        }
    }
    // Three lines with ascender 15, descender -4 and a step of 19 give 19 + 38 = 57.
    out.size = {maxWidth, atlas.ascender - atlas.descender + lineStep * static_cast<float>(out.lines - 1)};
    return out;
}

}  // namespace ll::desktop
