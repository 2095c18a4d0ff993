/*
 * Decodes pictures through stb_image into RGBA8 memory, writes such pictures out as PNG, and
 * computes a mesh's bounding box. Both decoders pass the stb buffer to Adopt, which copies it with
 * the rows flipped, and WritePng undoes that flip by handing the encoder a negative stride.
 * Failures return false, with a message when the caller passed an `error` string.
 */
#include "engine/desktop/assets/ImageData.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

namespace ll::desktop {

namespace {

// Takes ownership of `pixels` and frees them once copied. A null buffer returns before `out` is
// touched, so a failed decode leaves the earlier picture and its version as they were.
bool Adopt(unsigned char* pixels, int w, int h, ImageData& out) {
    if (!pixels) return false;
    out.width = w;
    out.height = h;
    out.rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // With h = 3, file row 0 lands in row 2, row 1 stays put and row 2 lands in row 0.
    for (int y = 0; y < h; ++y)  // file rows are top-first; keep bottom-first
        std::memcpy(out.rgba.data() + static_cast<size_t>(h - 1 - y) * row, pixels + static_cast<size_t>(y) * row, row);
    stbi_image_free(pixels);
    ++out.version;
    return true;
}

}  // namespace

bool LoadImageFile(const std::string& path, ImageData& out, std::string* error) {
    int w = 0, h = 0, n = 0;
    // The final 4 makes stb expand any picture to RGBA, whatever channel count it reports in `n`;
    // the size arithmetic in Adopt relies on that.
    unsigned char* pixels = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (Adopt(pixels, w, h, out)) return true;
    if (error) *error = path + ": cannot decode picture (" + stbi_failure_reason() + ")";
    return false;
}

bool DecodeImage(const uint8_t* bytes, size_t size, ImageData& out, std::string* error) {
    // stb takes the length as an int, so a larger size would not survive the cast below.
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
    // The encoder reads height rows of width * 4 bytes, so the buffer must match exactly: a 2 x 2
    // picture needs 16 bytes.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
        if (error) *error = path + ": empty picture";
        return false;
    }
    const int stride = image.width * 4;
    // Bottom-first rows: start at the last row and walk backwards.
    const uint8_t* last = image.rgba.data() + static_cast<size_t>(image.height - 1) * static_cast<size_t>(stride);
    // Encoded in memory and written by us: stbi_write_png ignores a short write (a full disk) and
    // reports a truncated file as written. The picture goes to a side file first, so a failed write
    // leaves nothing half-made under the name.
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, image.width, image.height, 4, last, -stride)) {
        if (error) *error = path + ": cannot encode PNG";
        return false;
    }
    const std::string part = path + ".part";
    FILE* file = std::fopen(part.c_str(), "wb");
    bool written = file && std::fwrite(png.data(), 1, png.size(), file) == png.size();
    // fclose stands before `written` so that the file is closed even after a short write. Its own
    // result counts too, since buffered bytes may fail only when flushed here.
    written = file && std::fclose(file) == 0 && written;
    if (written && std::rename(part.c_str(), path.c_str()) == 0) return true;
    // Saved first, because std::remove may change errno.
    const int err = errno;
    std::remove(part.c_str());
    if (error) *error = path + ": cannot write PNG (" + std::strerror(err) + ")";
    return false;
}

// The first position found seeds both corners, so bounds left from earlier neither stretch the box
// nor survive; a mesh without positions gets a zero box.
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
