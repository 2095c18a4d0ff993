/*
 * Turns a string into a picture cropped to its ink, either as one colour bitmap glyph or as filled
 * outline text. Opening a font starts a FreeType library, loads the face, sets a size and only
 * then attaches a HarfBuzz shaper, because the shaper takes its scale from the face's current
 * size. Drawing shapes the string into glyph ids and pen positions, loads those glyphs through the
 * same face and copies their pixels into an Image. The face has one current size and one glyph
 * slot, both overwritten while drawing, so each Draw holds its font's lock from start to end.
 */
#include "mywords/card/CardFonts.h"

#include "engine/core/text/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace letterlanes::mywords {

// Handles start null and the destructor skips null ones, so a font that failed halfway releases
// just what it had acquired. The order matters: the shaper refers to the face and the face belongs
// to the library, so the library goes last.
struct FontHandles {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    hb_font_t* shaper = nullptr;
    ~FontHandles() {
        if (shaper) hb_font_destroy(shaper);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Each font gets a library of its own, so two fonts share no FreeType state. On failure the partly
// filled handles are released on return; `error` may be null. No size is set here: the caller has
// to do that before AttachShaper.
std::unique_ptr<FontHandles> OpenFace(const std::filesystem::path& file, std::string* error) {
    auto f = std::make_unique<FontHandles>();
    if (FT_Init_FreeType(&f->library) != 0) {
        f->library = nullptr;
        if (error) *error = file.string() + ": cannot start FreeType";
        return nullptr;
    }
    // The error_code form makes a path that cannot be examined count as no file instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        if (error) *error = file.string() + ": no such font file";
        return nullptr;
    }
    if (FT_New_Face(f->library, file.c_str(), 0, &f->face) != 0) {
        f->face = nullptr;
        if (error) *error = file.string() + ": not a font FreeType can read";
        return nullptr;
    }
    return f;
}

struct Glyph {
    hb_codepoint_t id;
    double x, y;  // pen position in pixels, y up from the baseline
};

// HarfBuzz works in 1/64 pixel here, hence the divisions: an advance of 1600 moves the pen 25
// pixels. Offsets shift one glyph without moving the pen. After shaping, `codepoint` holds a glyph
// index of this font, not a character, and 0 means the font has no glyph. The results are copied
// out because the arrays belong to the buffer.
std::vector<Glyph> Shape(hb_font_t* font, std::string_view utf8) {
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned int n = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &n);
    const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &n);
    std::vector<Glyph> glyphs;
    double pen = 0.0;
    for (unsigned int i = 0; i < n; ++i) {
        glyphs.push_back(Glyph{info[i].codepoint, pen + pos[i].x_offset / 64.0, pos[i].y_offset / 64.0});
        pen += pos[i].x_advance / 64.0;
    }
    hb_buffer_destroy(buffer);
    return glyphs;
}

// The font's HarfBuzz shaper. HarfBuzz fills a few process-wide tables (the default language, the
// shapers) on its first shaping, with atomics, but inside the uninstrumented library: a first
// shaping under call_once gives every later one a plain order, which ThreadSanitizer can see.
void AttachShaper(FontHandles& f) {
    // The shaper takes its own reference to the face, so destroying it and FT_Done_Face each give
    // back one.
    f.shaper = hb_ft_font_create_referenced(f.face);
    static std::once_flag once;
    std::call_once(once, [&f] { Shape(f.shaper, "a"); });
}

// The fully qualified spelling of an emoji whose annotation dropped U+FE0F: the selector after each
// element of a sequence ("🐻‍❄" becomes "🐻‍❄️"), where the font's ligatures may want it.
std::string WithPresentationSelectors(std::string_view emoji) {
    const std::string_view kSelector = "\xEF\xB8\x8F";  // U+FE0F in UTF-8
    std::string out;
    for (size_t i = 0; i < emoji.size();) {
        const size_t start = i;
        const char32_t c = ll::text::NextCodePoint(emoji, i);
        out.append(emoji.substr(start, i - start));
        // Looks one code point ahead through a copy of the index, so `i` stays put for the next
        // round. 0 stands for the end of the string.
        size_t peek = i;
        const char32_t next = i < emoji.size() ? ll::text::NextCodePoint(emoji, peek) : 0;
        const bool endsElement = next == 0 || next == 0x200D;
        // Joiners, flag letters, tag characters and the keycap mark never take a selector. U+2764
        // alone gains one, while U+2764 U+FE0F stays as it is: the heart is not followed by an end
        // or joiner, and the selector itself is excluded.
        const bool selectable = c != 0x200D && c != 0xFE0F && !(c >= 0x1F1E6 && c <= 0x1F1FF) &&
                                !(c >= 0xE0020 && c <= 0xE007F) && c != 0x20E3;
        if (endsElement && selectable) out.append(kSelector);
    }
    return out;
}

}  // namespace

// Defined here, where FontHandles is complete, since unique_ptr needs the full type to delete it.
EmojiFont::~EmojiFont() = default;

std::unique_ptr<EmojiFont> EmojiFont::Open(const std::filesystem::path& file, std::string* error) {
    auto f = OpenFace(file, error);
    if (!f) return nullptr;
    if (!FT_HAS_COLOR(f->face) || f->face->num_fixed_sizes <= 0) {
        if (error) *error = file.string() + ": not a colour bitmap emoji font";
        return nullptr;
    }
    int strike = 0;  // the largest bitmaps the font has
    for (int i = 1; i < f->face->num_fixed_sizes; ++i)
        if (f->face->available_sizes[i].y_ppem > f->face->available_sizes[strike].y_ppem) strike = i;
    if (FT_Select_Size(f->face, strike) != 0) {
        if (error) *error = file.string() + ": cannot select its bitmap size";
        return nullptr;
    }
    // Comes after the strike is selected, so that the shaper picks up that strike's scale.
    AttachShaper(*f);
    std::unique_ptr<EmojiFont> font(new EmojiFont());
    font->font_ = std::move(f);
    return font;
}

Image EmojiFont::Draw(std::string_view emoji) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto glyphs = Shape(font_->shaper, emoji);
    // The string is tried as given first, and with selectors only if that did not give exactly one
    // known glyph. Several glyphs mean the font has no ligature for the sequence, and drawing its
    // parts would show a different picture.
    if (glyphs.size() != 1 || glyphs[0].id == 0) glyphs = Shape(font_->shaper, WithPresentationSelectors(emoji));
    if (glyphs.size() != 1 || glyphs[0].id == 0) return {};
    FT_Face face = font_->face;
    if (FT_Load_Glyph(face, glyphs[0].id, FT_LOAD_COLOR) != 0) return {};
    const FT_Bitmap& bm = face->glyph->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_BGRA || bm.width == 0 || bm.rows == 0) return {};
    Image image(static_cast<int>(bm.width), static_cast<int>(bm.rows));
    for (int y = 0; y < image.height; ++y) {
        // Rows are `pitch` bytes apart, which need not equal width * 4. Colour bytes are swapped
        // from BGRA to RGBA and need no multiplying by alpha, as Image is premultiplied too.
        const uint8_t* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* s = row + static_cast<ptrdiff_t>(x) * 4;  // premultiplied BGRA
            float* d = image.at(x, y);
            d[0] = s[2] / 255.0f;
            d[1] = s[1] / 255.0f;
            d[2] = s[0] / 255.0f;
            d[3] = s[3] / 255.0f;
        }
    }
    return CropToInk(image);
}

TextFont::~TextFont() = default;

std::unique_ptr<TextFont> TextFont::Open(const std::filesystem::path& file, std::string* error) {
    auto f = OpenFace(file, error);
    if (!f) return nullptr;
    // 100 pixels is also the probe size Draw measures at and returns to.
    if (!FT_IS_SCALABLE(f->face) || FT_Set_Pixel_Sizes(f->face, 0, 100) != 0) {
        if (error) *error = file.string() + ": not an outline font";
        return nullptr;
    }
    AttachShaper(*f);
    std::unique_ptr<TextFont> font(new TextFont());
    font->font_ = std::move(f);
    return font;
}

Image TextFont::Draw(std::string_view text, int maxWidth, int maxHeight, int maxPixelSize, Rgb colour) {
    std::lock_guard<std::mutex> lock(mutex_);
    FT_Face face = font_->face;
    constexpr FT_Int32 kLoad = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;  // outlines scale evenly
    // HarfBuzz caches the face's scale, so a size change without hb_ft_font_changed would leave
    // glyphs spaced for the old size.
    auto setSize = [&](int px) {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
        hb_ft_font_changed(font_->shaper);
    };
    struct Placed {
        std::vector<Glyph> glyphs;
        double originX = 0.0, baseline = 0.0;  // pixels, y down
    };
    // Starts inside out, so the first inked glyph sets all four edges; a box that got none reports
    // zero width and height.
    struct Box {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        double w() const { return x1 > x0 ? x1 - x0 : 0.0; }
        double h() const { return y1 > y0 ? y1 - y0 : 0.0; }
    };
    // Lines centred on one another, line after line; the ink box from the glyphs' outline metrics.
    auto layout = [&](const std::vector<std::string_view>& lines, std::vector<Placed>& placed) {
        placed.clear();
        Box box;
        const double lineStep = face->size->metrics.height / 64.0;
        std::vector<Box> lineBoxes;
        for (size_t l = 0; l < lines.size(); ++l) {
            Placed p;
            p.glyphs = Shape(font_->shaper, lines[l]);
            p.baseline = lineStep * static_cast<double>(l);
            Box lb;
            for (const auto& g : p.glyphs) {
                if (FT_Load_Glyph(face, g.id, kLoad) != 0) continue;
                const auto& m = face->glyph->metrics;
                // Spaces have no ink: they move the pen during shaping but do not widen the box.
                if (m.width == 0 || m.height == 0) continue;
                lb.x0 = std::min(lb.x0, g.x + m.horiBearingX / 64.0);
                lb.x1 = std::max(lb.x1, g.x + (m.horiBearingX + m.width) / 64.0);
                lb.y0 = std::min(lb.y0, p.baseline - g.y - m.horiBearingY / 64.0);
                lb.y1 = std::max(lb.y1, p.baseline - g.y + (m.height - m.horiBearingY) / 64.0);
            }
            lineBoxes.push_back(lb);
            placed.push_back(std::move(p));
        }
        double widest = 0.0;
        for (const auto& lb : lineBoxes) widest = std::max(widest, lb.w());
        for (size_t l = 0; l < placed.size(); ++l) {
            const Box& lb = lineBoxes[l];
            if (lb.w() <= 0.0) continue;
            placed[l].originX = (widest - lb.w()) / 2.0 - lb.x0;
            box.x0 = std::min(box.x0, 0.0);
            box.x1 = std::max(box.x1, widest);
            box.y0 = std::min(box.y0, lb.y0);
            box.y1 = std::max(box.y1, lb.y1);
        }
        return box;
    };

    // One line, or two broken at whichever space lets the text be largest.
    std::vector<std::vector<std::string_view>> choices = {{text}};
    // The space at the break is dropped. "a b c" gives three choices: the whole text, "a" over "b
    // c", and "a b" over "c".
    for (size_t i = text.find(' '); i != std::string_view::npos; i = text.find(' ', i + 1))
        choices.push_back({text.substr(0, i), text.substr(i + 1)});
    constexpr int kProbe = 100;
    setSize(kProbe);
    std::vector<Placed> placed;
    size_t bestChoice = 0;
    double bestSize = 0.0;
    for (size_t c = 0; c < choices.size(); ++c) {
        const Box box = layout(choices[c], placed);
        if (box.w() <= 0.0 || box.h() <= 0.0) continue;
        // Unhinted outlines grow in proportion to the pixel size, so one measurement at the probe
        // size is enough. A 400 x 80 box in a 208 x 150 area gives 100 * min(0.52, 1.875) = 52
        // pixels.
        const double size = kProbe * std::min(maxWidth / box.w(), maxHeight / box.h());
        // Strictly greater, so on a tie the earlier choice stays, and the single line is the
        // earliest.
        if (size > bestSize) bestSize = size, bestChoice = c;
    }
    if (bestSize <= 0.0) return {};
    // Rounded down so the text does not outgrow the area. `maxPixelSize` must be at least 4, as
    // std::clamp needs ordered bounds.
    int px = std::clamp(static_cast<int>(std::floor(bestSize)), 4, maxPixelSize);
    setSize(px);
    // Laid out again because `placed` holds the last choice tried, at the probe size.
    Box box = layout(choices[bestChoice], placed);

    const int margin = 2;
    // The margin takes up antialiased edges and rounding that spill past the measured box;
    // CropToInk removes what stays blank.
    Image image(static_cast<int>(std::ceil(box.w())) + 2 * margin, static_cast<int>(std::ceil(box.h())) + 2 * margin);
    const float fill[3] = {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f};
    for (const auto& line : placed) {
        for (const auto& g : line.glyphs) {
            const double gx = line.originX + g.x - box.x0 + margin;
            const double gy = line.baseline - g.y - box.y0 + margin;
            if (FT_Load_Glyph(face, g.id, kLoad) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) continue;
            // Keep the fraction of the pen position, so letters sit where the shaper put them.
            const double fx = gx - std::floor(gx), fy = gy - std::floor(gy);
            // Must happen before rendering, while the glyph is still an outline. For gx = 10.3 the
            // outline moves 19/64 right and the bitmap is then placed from column 10. The vertical
            // shift is negated because outlines run y up and the image y down.
            FT_Outline_Translate(&face->glyph->outline, static_cast<FT_Pos>(std::lround(fx * 64.0)),
                                 static_cast<FT_Pos>(-std::lround(fy * 64.0)));
            if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
            const FT_Bitmap& bm = face->glyph->bitmap;
            const int left = static_cast<int>(std::floor(gx)) + face->glyph->bitmap_left;
            const int top = static_cast<int>(std::floor(gy)) - face->glyph->bitmap_top;
            for (int y = 0; y < static_cast<int>(bm.rows); ++y) {
                const int iy = top + y;
                if (iy < 0 || iy >= image.height) continue;
                for (int x = 0; x < static_cast<int>(bm.width); ++x) {
                    const int ix = left + x;
                    if (ix < 0 || ix >= image.width) continue;
                    const float a = bm.buffer[static_cast<ptrdiff_t>(y) * bm.pitch + x] / 255.0f;
                    float* d = image.at(ix, iy);
                    const float keep = 1.0f - a;
                    // Premultiplied source-over, so overlapping glyphs build up: half coverage
                    // over half coverage gives 0.5 + 0.5 * 0.5 = 0.75 alpha.
                    for (int ch = 0; ch < 3; ++ch) d[ch] = fill[ch] * a + d[ch] * keep;
                    d[3] = a + d[3] * keep;
                }
            }
        }
    }
    // Leaves face and shaper at the size Open gave them.
    setSize(kProbe);
    return CropToInk(image);
}

}  // namespace letterlanes::mywords
