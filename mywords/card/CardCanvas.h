#pragma once
// The pictures a card is made of, and the card itself: the look of assets/Images/Cards (a white
// rounded frame around a soft colour, the picture centred at most 176 px across with a faint
// shadow below right), drawn in premultiplied floating-point RGBA, rows top first.
#include <cstdint>
#include <string>
#include <vector>

namespace letterlanes::mywords {

struct Rgb {
    uint8_t r, g, b;
};

struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> rgba;  // premultiplied, 0..1

    Image() = default;
    Image(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0.0f) {}
    float* at(int x, int y) { return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4; }
    const float* at(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + x) * 4;
    }
    bool empty() const { return width <= 0 || height <= 0; }
};

constexpr int kCardSize = 256;
constexpr int kPictureSize = 176;  // the longer side of a card's picture

// The frame and background in one of the shipped cards' eight colours, chosen by `key` the same
// way on every run.
Image CardBackground(const std::string& key);
// The picture centred on the card with its shadow, first scaled so that its longer side is
// `longerSide` pixels (0 leaves it as it is).
void PlacePicture(Image& card, Image picture, int longerSide);

// The smallest part of `image` holding every pixel that is not fully transparent (empty when none).
Image CropToInk(const Image& image);
// `image` resampled to w x h with a Lanczos filter (3 lobes, widened when shrinking).
Image Resample(const Image& image, int w, int h);
// `src` drawn over `dst` with its top-left corner at (x, y); parts outside `dst` are dropped.
void DrawOver(Image& dst, const Image& src, int x, int y);

// 8-bit RGBA PNG bytes (straight alpha), or empty when the encoder fails.
std::string EncodePng(const Image& image);

}  // namespace letterlanes::mywords
