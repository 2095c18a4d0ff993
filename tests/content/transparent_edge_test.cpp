// The game filters textures (and builds their mipmaps) in straight alpha: a sample at a picture's
// edge mixes in the colour of the fully transparent pixels beside it. Where those pixels are darker
// than the visible edge, a dark fringe shows around the picture (the arcs at a card's rounded
// corners). Every shipped card, interface picture and particle is held to: a fully transparent pixel is not
// darker than the darkest clearly visible pixel next to it.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    const unsigned char* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

Picture Decode(const fs::path& png) {
    Picture p;
    int n = 0;
    unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &n, 4);
    if (!data) return {};
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

int Luma(const unsigned char* px) { return (299 * px[0] + 587 * px[1] + 114 * px[2]) / 1000; }

// A neighbour this opaque carries a visible share of its colour into a filtered sample.
constexpr int kVisibleAlpha = 64;
// How much darker than that neighbour a transparent pixel may be (rounding of an antialiased edge).
constexpr int kDarkerAllowed = 24;

struct Seam {
    int count = 0, x = -1, y = -1, luma = 0, edgeLuma = 0;
};

Seam FindDarkSeam(const Picture& p) {
    Seam s;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const unsigned char* px = p.at(x, y);
            if (px[3] != 0) continue;
            int darkestEdge = 256;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx == 0 && dy == 0) || nx < 0 || ny < 0 || nx >= p.width || ny >= p.height) continue;
                    const unsigned char* n = p.at(nx, ny);
                    if (n[3] >= kVisibleAlpha) darkestEdge = std::min(darkestEdge, Luma(n));
                }
            if (darkestEdge == 256 || Luma(px) + kDarkerAllowed >= darkestEdge) continue;
            if (s.count++ == 0) s = {1, x, y, Luma(px), darkestEdge};
        }
    return s;
}

class TransparentEdge : public testing::TestWithParam<const char*> {};

TEST_P(TransparentEdge, NoPixelBesideAVisibleEdgeIsDarkerThanIt) {
    const fs::path folder = fs::path(LL_TEST_ASSET_DIR) / GetParam();
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    int pictures = 0;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".png") continue;
        const Picture p = Decode(entry.path());
        ASSERT_GT(p.width, 0) << entry.path() << " does not decode";
        ++pictures;
        const Seam s = FindDarkSeam(p);
        EXPECT_EQ(s.count, 0) << entry.path().lexically_relative(folder) << ": " << s.count
                              << " transparent pixels darker than the edge beside them, first at (" << s.x << ", " << s.y
                              << "): luma " << s.luma << " next to " << s.edgeLuma;
    }
    EXPECT_GT(pictures, 0) << "no pictures in " << folder;
}

INSTANTIATE_TEST_SUITE_P(ShippedPictures, TransparentEdge,
                         testing::Values("Images/Cards", "Images/Interfaces", "Texture/Particles"),
                         [](const testing::TestParamInfo<const char*>& param) {
                             return std::string(fs::path(param.param).filename());
                         });

}  // namespace
