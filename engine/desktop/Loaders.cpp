/*
 * Teaches the engine to read textures, meshes and sound headers from files. InstallLoaders
 * registers one function per kind; the engine calls them with a file path, and they fill in a
 * resource or report failure. Textures and meshes are loaded whole and draw their version from one
 * shared counter, while a sound gives only its header and is queued with ClipDecoder for its
 * samples.
 */
#include <sndfile.h>

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "engine/core/Audio.h"
#include "engine/core/Reflection.h"
#include "engine/core/render/RenderResources.h"
#include "engine/desktop/Desktop.h"
#include "engine/desktop/al/ClipDecoder.h"
#include "engine/desktop/assets/ImageData.h"

namespace ll::desktop {

namespace {

// Each texture or mesh loaded takes the next number, so a reload at the same address can be told
// from what was there before. Counting starts at 1, and being atomic it stays unique across
// threads.
std::atomic<uint64_t> gVersion{1};

// Failure is thrown as an AssetError carrying the decoder's message, unlike ReadSoundHeader, which
// returns false and fills in a string.
std::unique_ptr<Resource> LoadTexture(const std::string& file, const std::string& assetPath, Engine&) {
    ImageData image;
    std::string error;
    if (!LoadImageFile(file, image, &error)) throw AssetError(file, "", error);
    auto texture = std::make_unique<Texture>();
    texture->width = image.width;
    texture->height = image.height;
    texture->pixels = std::move(image.rgba);
    texture->version = gVersion++;
    texture->path = assetPath;
    texture->file = file;
    return texture;
}

// Joins the file's submeshes into one set of vertex arrays, with one index list for each submesh.
std::unique_ptr<Resource> LoadMesh(const std::string& file, const std::string& assetPath, Engine&) {
    MeshData data;
    std::string error;
    if (!LoadGltfFile(file, data, &error)) throw AssetError(file, "", error);
    auto mesh = std::make_unique<Mesh>();
    int materialIndex = 0;
    for (auto& sub : data.subMeshes) {
        const auto base = static_cast<uint32_t>(mesh->positions.size());
        mesh->positions.insert(mesh->positions.end(), sub.positions.begin(), sub.positions.end());
        mesh->normals.insert(mesh->normals.end(), sub.normals.begin(), sub.normals.end());
        mesh->uvs.insert(mesh->uvs.end(), sub.uvs.begin(), sub.uvs.end());
        SubMesh out;
        out.materialIndex = materialIndex++;
        out.doubleSided = sub.doubleSided;
        out.indices.reserve(sub.indices.size());
        // Indices in the file count from the start of their own submesh; base moves them into the
        // joined array. If the first submesh has 24 vertices, index 0 of the second becomes 24.
        for (uint32_t i : sub.indices) out.indices.push_back(base + i);
        mesh->subMeshes.push_back(std::move(out));
    }
    mesh->boundsMin = data.boundsMin;
    mesh->boundsMax = data.boundsMax;
    mesh->version = gVersion++;
    mesh->path = assetPath;
    mesh->file = file;
    return mesh;
}

// Ogg Vorbis (and anything else libsndfile reads): only the header is read here, for the clip's
// length, rate and channels; the samples are decoded off the scene load (ClipDecoder) and reach
// the sound backend on first play, so loading a scene's clips costs no decoding.
bool ReadSoundHeader(const std::string& file, AudioClip& out, std::string& error) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        error = file + ": cannot read sound (" + sf_strerror(nullptr) + ")";
        return false;
    }
    // This also guards the division below against a zero sample rate.
    if (info.channels < 1 || info.channels > 2 || info.samplerate <= 0) {
        sf_close(f);
        error = file + ": only mono or stereo sound is supported";
        return false;
    }
    sf_close(f);
    out.sampleRate = info.samplerate;
    out.channels = info.channels;
    // Empty samples go with a clip of which only the header is known.
    out.samples.clear();
    // 88200 frames at 44100 Hz give 2 seconds, whatever the number of channels, since a frame
    // holds one sample for each channel.
    out.lengthSeconds = static_cast<double>(info.frames) / info.samplerate;
    ClipDecoder::Shared().Prefetch(file);
    return true;
}

}  // namespace

// May be called repeatedly and from several threads: the loaders are registered once, and later
// callers return after that is done.
void InstallLoaders() {
    static std::once_flag once;
    std::call_once(once, [] {
        Resources::SetLoader<Texture>(ResourceLoader{{".png", ".jpg"}, LoadTexture});
        Resources::SetLoader<Mesh>(ResourceLoader{{".glb", ".gltf"}, LoadMesh});
        AudioClip::SetDecoder(ReadSoundHeader);
    });
}

}  // namespace ll::desktop
