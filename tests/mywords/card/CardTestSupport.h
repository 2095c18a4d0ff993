/*
 * Brings a card file on disk and a card in memory to the same Pixels form, so that tests can
 * compare them byte by byte, and runs each test in a folder of its own.
 */
#pragma once
// A temporary cache folder per test, and the decoded pixels of a card file.
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mywords/card/CardMaker.h"

namespace letterlanes::mywords::test {

namespace fs = std::filesystem;

struct Pixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;  // straight alpha, rows top first
    const unsigned char* at(int x, int y) const { return rgba.data() + (static_cast<size_t>(y) * width + x) * 4; }
};

// The last argument of stbi_load asks for four channels whatever the file has. A file that cannot
// be decoded gives width and height 0 and no pixels.
inline Pixels Decode(const fs::path& png) {
    Pixels p;
    int n = 0;
    unsigned char* data = stbi_load(png.c_str(), &p.width, &p.height, &n, 4);
    if (!data) return {};
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
}

// The card as a PNG file would hold it.
inline Pixels ToPixels(const Image& image) {
    Pixels p;
    p.width = image.width;
    p.height = image.height;
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        // Colours are stored multiplied by alpha, so 0.25 at alpha 0.5 becomes 0.5 and is written
        // as 128. Full transparency would divide by zero and is written as white.
        const float a = image.rgba[i + 3];
        for (int ch = 0; ch < 3; ++ch)
            p.rgba.push_back(static_cast<unsigned char>(a > 0 ? image.rgba[i + ch] / a * 255.0f + 0.5f : 255));
        p.rgba.push_back(static_cast<unsigned char>(a * 255.0f + 0.5f));
    }
    return p;
}

inline bool InstalledSourcesPresent() {
    const auto s = CardSources::Installed();
    return fs::exists(s.annotations) && fs::exists(s.emojiFont);
}

class CacheFolder : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("ll-card-" + std::to_string(::getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        // A run that crashed may have left a folder under the same process id.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

}  // namespace letterlanes::mywords::test
