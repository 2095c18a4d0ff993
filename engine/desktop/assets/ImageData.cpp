#include "engine/desktop/assets/ImageData.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>
#include <limits>

namespace ll::desktop {

namespace {

bool Adopt(unsigned char* pixels, int w, int h, ImageData& out) {
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    for (int y = 0; y < h; ++y)  // file rows are top-first; keep bottom-first
        std::memcpy(out.rgba.data() + static_cast<size_t>(h - 1 - y) * row, pixels + static_cast<size_t>(y) * row, row);
    stbi_image_free(pixels);
    ++out.version;
    return true;
}

}  // namespace

bool LoadImageFile(const std::string& path, ImageData& out, std::string* error) {
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (Adopt(pixels, w, h, out)) return true;
    if (error) *error = path + ": cannot decode picture (" + stbi_failure_reason() + ")";
    return false;
}

bool DecodeImage(const uint8_t* bytes, size_t size, ImageData& out, std::string* error) {
    if (size > static_cast<size_t>(std::numeric_limits<int>::max())) {
        if (error) *error = "picture too large";
        return false;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    if (Adopt(pixels, w, h, out)) return true;
    if (error) *error = std::string("cannot decode picture (") + stbi_failure_reason() + ")";
    return false;
}

bool WritePng(const std::string& path, const ImageData& image, std::string* error) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        if (error) *error = path + ": empty picture";
        return false;
    }
    const int stride = image.width * 4;
    // Bottom-first rows: start at the last row and walk backwards.
    const uint8_t* last = image.rgba.data() + static_cast<size_t>(image.height - 1) * static_cast<size_t>(stride);
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, last, -stride)) return true;
    if (error) *error = path + ": cannot write PNG";
    return false;
}

void ComputeBounds(MeshData& mesh) {
    bool first = true;
    for (const auto& sub : mesh.subMeshes) {
        for (const auto& p : sub.positions) {
            if (first) {
                mesh.boundsMin = mesh.boundsMax = p;
                first = false;
            }
            mesh.boundsMin = glm::min(mesh.boundsMin, p);
            mesh.boundsMax = glm::max(mesh.boundsMax, p);
        }
    }
    if (first) mesh.boundsMin = mesh.boundsMax = glm::vec3(0.0f);
}

}  // namespace ll::desktop
