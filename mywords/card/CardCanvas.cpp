/*
 * Draws word cards as float RGBA images and encodes them as PNG. CardBackground makes the framed,
 * coloured square, and PlacePicture scales a picture, which CropToInk can trim beforehand, and
 * lays it over the card with a shadow. Colour is premultiplied by alpha throughout, which lets
 * Resample and DrawOver treat the four channels alike; EncodePng alone turns it back to straight
 * colour. Several steps add into a new Image or fill just part of it, so they need it to start at
 * zero.
 */
#include "mywords/card/CardCanvas.h"

#include <stb_image_write.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace letterlanes::mywords {

namespace {

// The soft colours of the shipped cards (tools/content/cards.py).
constexpr std::array<Rgb, 8> kPalette = {{{255, 214, 165},
                                          {253, 255, 182},
                                          {202, 255, 191},
                                          {155, 246, 255},
                                          {160, 196, 255},
                                          {189, 178, 255},
                                          {255, 198, 255},
                                          {255, 173, 173}}};
constexpr float kFrameRadius = 36.0f;
constexpr float kInset = 12.0f;
constexpr float kShadowAlpha = 40.0f / 255.0f;
constexpr int kShadowDx = 4, kShadowDy = 6;

// Share of the pixel (x, y) inside the rounded rectangle [lo, hi]^2 with corner radius r, from the
// signed distance of the pixel's centre to its edge: the smooth edge of a shape drawn larger and
// reduced, as the shipped cards were.
float RoundedCoverage(int x, int y, float lo, float hi, float r) {
    // `half` is what remains of the half side once the corner radius is taken off. For a square
    // from 0 to 100 with radius 20 it is 30; pixel (0, 50) then has qx 19.5, distance -0.5 and
    // full coverage, while corner pixel (0, 0) lies 7.6 outside and gets none.
    const float centre = (lo + hi) / 2.0f, half = (hi - lo) / 2.0f - r;
    const float qx = std::abs(static_cast<float>(x) + 0.5f - centre) - half;
    const float qy = std::abs(static_cast<float>(y) + 0.5f - centre) - half;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    // Beyond the core square the first term measures the way out to the pixel; inside it that term
    // is 0 and the second gives the negative depth.
    const float distance = outside + std::min(std::max(qx, qy), 0.0f) - r;
    return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

// Both masks depend on constants alone, so one instance serves all cards. `outer` covers the whole
// card with its frame, `inner` the coloured area.
struct FrameMasks {
    std::vector<float> outer, inner;
    FrameMasks() {
        const size_t n = static_cast<size_t>(kCardSize) * kCardSize;
        outer.resize(n);
        inner.resize(n);
        const float size = static_cast<float>(kCardSize);
        for (int y = 0; y < kCardSize; ++y) {
            for (int x = 0; x < kCardSize; ++x) {
                const size_t i = static_cast<size_t>(y) * kCardSize + static_cast<size_t>(x);
                outer[i] = RoundedCoverage(x, y, 0.0f, size, kFrameRadius);
                // The inner radius is 36 - 6 = 30. That is more than the 24 which would run
                // parallel to the outer corner, so the white band widens a little there, from 12
                // to about 14.5 pixels.
                inner[i] = RoundedCoverage(x, y, kInset, size - kInset, kFrameRadius - kInset / 2.0f);
            }
        }
    }
};

// SHA-1 of `s` (FIPS 180-4): the shipped cards' generator chose each word's colour by it, so a word
// typed by a parent gets the colour its shipped card has.
std::array<uint8_t, 20> Sha1(const std::string& s) {
    uint32_t h[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    std::string msg = s;
    // Padding fills the message to 8 bytes short of a 64-byte block, and the length in bits takes
    // those 8. "cat" becomes 3 + 1 + 52 + 8 = 64 bytes, one block; a 56-byte text no longer fits
    // and takes two.
    msg += static_cast<char>(0x80);
    while (msg.size() % 64 != 56) msg += '\0';
    const uint64_t bits = static_cast<uint64_t>(s.size()) * 8;
    for (int i = 7; i >= 0; --i) msg += static_cast<char>((bits >> (i * 8)) & 0xFF);
    auto rotl = [](uint32_t v, int n) { return (v << n) | (v >> (32 - n)); };
    for (size_t block = 0; block < msg.size(); block += 64) {
        uint32_t w[80];
        for (int i = 0; i < 16; ++i) {
            // Bytes are joined high byte first. They pass through uint8_t because a signed char
            // above 127 would otherwise extend its sign over the bytes already placed.
            w[i] = 0;
            for (int b = 0; b < 4; ++b)
                w[i] = (w[i] << 8) | static_cast<uint8_t>(msg[block + static_cast<size_t>(i * 4 + b)]);
        }
        for (int i = 16; i < 80; ++i) w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
        for (int i = 0; i < 80; ++i) {
            uint32_t f, k;
            if (i < 20) f = (b & c) | (~b & d), k = 0x5A827999;
            else if (i < 40) f = b ^ c ^ d, k = 0x6ED9EBA1;
            else if (i < 60) f = (b & c) | (b & d) | (c & d), k = 0x8F1BBCDC;
            else f = b ^ c ^ d, k = 0xCA62C1D6;
            const uint32_t t = rotl(a, 5) + f + e + k + w[i];
            e = d, d = c, c = rotl(b, 30), b = a, a = t;
        }
        h[0] += a, h[1] += b, h[2] += c, h[3] += d, h[4] += e;
    }
    std::array<uint8_t, 20> out;
    // Written high byte first, so the last element is the low byte of h[4], the one that picks the
    // card's colour.
    for (int i = 0; i < 20; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(h[i / 4] >> (24 - 8 * (i % 4)));
    return out;
}

// A sinc under a wider sinc window: 1 at the centre, 0 at the other whole numbers and from 3
// outwards. The centre is answered separately because the formula would divide 0 by 0 there.
double Lanczos3(double x) {
    x = std::abs(x);
    if (x < 1e-9) return 1.0;
    if (x >= 3.0) return 0.0;
    const double px = std::numbers::pi * x;
    return 3.0 * std::sin(px) * std::sin(px / 3.0) / (px * px);
}

// Weights of each output position over the input positions along one axis.
struct Taps {
    // For output position o, weights[o][k] belongs to input position first[o] + k. The lists
    // differ in length where the image's edge cuts them short.
    std::vector<int> first;
    std::vector<std::vector<float>> weights;
};

Taps ComputeTaps(int in, int out) {
    Taps taps;
    const double scale = static_cast<double>(out) / in;
    // When shrinking, the kernel is stretched so that every input pixel contributes and fine
    // detail does not alias. From 400 to 100 the scale is 0.25, widen 4 and support 12; output 0
    // is centred on input 2 and takes inputs 0 to 14. When enlarging, widen stays 1.
    const double widen = std::max(1.0, 1.0 / scale);
    const double support = 3.0 * widen;
    for (int o = 0; o < out; ++o) {
        const double centre = (o + 0.5) / scale;
        const int lo = std::max(0, static_cast<int>(std::floor(centre - support)));
        const int hi = std::min(in - 1, static_cast<int>(std::ceil(centre + support)));
        std::vector<float> w;
        double sum = 0.0;
        for (int i = lo; i <= hi; ++i) {
            const double v = Lanczos3((i + 0.5 - centre) / widen);
            w.push_back(static_cast<float>(v));
            sum += v;
        }
        // Dividing by the sum keeps a flat area at its own value, also at the edges where part of
        // the kernel falls outside the image.
        if (sum != 0.0)
            for (auto& v : w) v = static_cast<float>(v / sum);
        taps.first.push_back(lo);
        taps.weights.push_back(std::move(w));
    }
    return taps;
}

}  // namespace

Image CardBackground(const std::string& key) {
    static const FrameMasks masks;  // the same for every card; made once
    // The digest as one big number modulo 8 is its last byte modulo 8.
    const Rgb c = kPalette[Sha1(key).back() % kPalette.size()];
    const float fill[3] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f};
    Image card(kCardSize, kCardSize);
    for (size_t i = 0; i < masks.outer.size(); ++i) {
        float* p = card.rgba.data() + i * 4;
        const float o = masks.outer[i], in = masks.inner[i];
        // white frame, then the colour over it
        for (int ch = 0; ch < 3; ++ch) p[ch] = o * (1.0f - in) + fill[ch] * in;
        // This is the colour formula with a fill of 1, so no colour channel can exceed alpha and
        // the pixel stays validly premultiplied.
        p[3] = o * (1.0f - in) + in;
    }
    return card;
}

void PlacePicture(Image& card, Image picture, int longerSide) {
    if (picture.empty()) return;
    if (longerSide > 0 && std::max(picture.width, picture.height) != longerSide) {
        // One factor for both sides keeps the proportions: 300 x 150 with a longer side of 200
        // becomes 200 x 100. The lower limit of 1 keeps a very thin picture from rounding to
        // nothing. A longerSide of 0 or less keeps the size.
        const double f = static_cast<double>(longerSide) / std::max(picture.width, picture.height);
        picture = Resample(picture, std::max(1, static_cast<int>(std::lround(picture.width * f))),
                           std::max(1, static_cast<int>(std::lround(picture.height * f))));
    }
    Image shadow(picture.width, picture.height);
    // Starting at 3 and stepping by 4 writes alpha alone; the colours stay 0, which gives a black
    // shadow in the picture's shape.
    for (size_t i = 3; i < picture.rgba.size(); i += 4) shadow.rgba[i] = picture.rgba[i] * kShadowAlpha;
    // A picture larger than the card gives negative offsets, which DrawOver clips evenly on both
    // sides.
    const int x = (card.width - picture.width) / 2, y = (card.height - picture.height) / 2;
    DrawOver(card, shadow, x + kShadowDx, y + kShadowDy);
    DrawOver(card, picture, x, y);
}

Image CropToInk(const Image& image) {
    int x0 = image.width, y0 = image.height, x1 = -1, y1 = -1;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            if (image.at(x, y)[3] <= 0.0f) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    // No pixel with any alpha was found. The empty image returned is one that PlacePicture and
    // Resample accept and pass over.
    if (x1 < 0) return {};
    Image out(x1 - x0 + 1, y1 - y0 + 1);
    for (int y = 0; y < out.height; ++y)
        std::copy_n(image.at(x0, y0 + y), static_cast<size_t>(out.width) * 4, out.at(0, y));
    return out;
}

Image Resample(const Image& image, int w, int h) {
    if (image.empty() || w <= 0 || h <= 0) return {};
    // Widths are resampled first, then heights, so a pixel costs the sum of the two kernel lengths
    // instead of their product.
    const Taps tx = ComputeTaps(image.width, w), ty = ComputeTaps(image.height, h);
    Image across(w, image.height);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < w; ++x) {
            float* out = across.at(x, y);
            const auto& wts = tx.weights[static_cast<size_t>(x)];
            for (size_t k = 0; k < wts.size(); ++k) {
                const float* in = image.at(tx.first[static_cast<size_t>(x)] + static_cast<int>(k), y);
                for (int ch = 0; ch < 4; ++ch) out[ch] += wts[k] * in[ch];
            }
        }
    }
    Image out(w, h);
    for (int y = 0; y < h; ++y) {
        const auto& wts = ty.weights[static_cast<size_t>(y)];
        for (size_t k = 0; k < wts.size(); ++k) {
            // Whole rows are added at a time, which relies on a row's pixels lying one after the
            // other in memory.
            const float* in = across.at(0, ty.first[static_cast<size_t>(y)] + static_cast<int>(k));
            float* o = out.at(0, y);
            for (size_t i = 0; i < static_cast<size_t>(w) * 4; ++i) o[i] += wts[k] * in[i];
        }
    }
    // Lanczos rings below zero and above one at hard edges; premultiplied colour stays within alpha.
    for (size_t i = 0; i < out.rgba.size(); i += 4) {
        float* p = out.rgba.data() + i;
        // Alpha is limited first because it is the upper bound for the colours on the next line.
        p[3] = std::clamp(p[3], 0.0f, 1.0f);
        for (int ch = 0; ch < 3; ++ch) p[ch] = std::clamp(p[ch], 0.0f, p[3]);
    }
    return out;
}

void DrawOver(Image& dst, const Image& src, int x, int y) {
    // Both loops visit just the overlap: with y = -5 they begin at source row 5, and they stop at
    // whichever image ends first.
    for (int sy = std::max(0, -y); sy < src.height && y + sy < dst.height; ++sy) {
        for (int sx = std::max(0, -x); sx < src.width && x + sx < dst.width; ++sx) {
            const float* s = src.at(sx, sy);
            float* d = dst.at(x + sx, y + sy);
            // The source covers its own share of what is below: with alpha 0.25, three quarters of
            // the target remains.
            const float keep = 1.0f - s[3];
            for (int ch = 0; ch < 4; ++ch) d[ch] = s[ch] + d[ch] * keep;
        }
    }
}

// An empty result means the image was empty or the encoder failed. A stored colour of 0.25 at
// alpha 0.5 comes out as 0.5, written as 128.
std::string EncodePng(const Image& image) {
    if (image.empty()) return {};
    std::vector<uint8_t> bytes(static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const float* p = image.rgba.data() + i;
        const float a = std::clamp(p[3], 0.0f, 1.0f);
        for (int ch = 0; ch < 3; ++ch) {
            // Fully transparent pixels (outside the rounded corners) are white, like the frame beside
            // them, so a texture filtered without premultiplying shows no dark seam there.
            const float straight = a > 0.0f ? std::clamp(p[ch] / a, 0.0f, 1.0f) : 1.0f;
            bytes[i + static_cast<size_t>(ch)] = static_cast<uint8_t>(std::lround(straight * 255.0f));
        }
        bytes[i + 3] = static_cast<uint8_t>(std::lround(a * 255.0f));
    }
    std::string png;
    // The encoder takes a plain function pointer, so the lambda captures nothing and gets the
    // string through `context`. It appends, so output arriving in several pieces is joined in
    // order.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, bytes.data(), image.width * 4)) return {};
    return png;
}

}  // namespace letterlanes::mywords
