#pragma once
// The two fonts a card is drawn with, through FreeType and HarfBuzz. A FreeType face is not safe to
// use from two threads at once, so each font guards its face with its own lock.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "mywords/card/CardCanvas.h"

namespace letterlanes::mywords {

struct FontHandles;  // FreeType library and face, HarfBuzz font

// A colour bitmap emoji font (Noto Color Emoji: BGRA bitmaps at its one strike size).
class EmojiFont {
public:
    // Null, with `error` naming the file and what is wrong, when it cannot be opened or has no
    // colour bitmaps.
    static std::unique_ptr<EmojiFont> Open(const std::filesystem::path& file, std::string* error);
    ~EmojiFont();

    // The emoji (UTF-8, with or without U+FE0F) drawn as one glyph at the font's own size, cropped to
    // its ink; empty when the font has no single glyph for it.
    Image Draw(std::string_view emoji);

private:
    EmojiFont() = default;
    std::mutex mutex_;
    std::unique_ptr<FontHandles> font_;
};

// An outline font for the text card.
class TextFont {
public:
    static std::unique_ptr<TextFont> Open(const std::filesystem::path& file, std::string* error);
    ~TextFont();

    // `text` in `colour` as large as fits in maxWidth x maxHeight, up to maxPixelSize, on one line or
    // broken at a space onto two, whichever lets it be larger; cropped to its ink.
    Image Draw(std::string_view text, int maxWidth, int maxHeight, int maxPixelSize, Rgb colour);

private:
    TextFont() = default;
    std::mutex mutex_;
    std::unique_ptr<FontHandles> font_;
};

}  // namespace letterlanes::mywords
