/*
 * Finds asset files, loads them as Resource objects and caches them. A table maps each resource
 * type to its file extensions and load function; Load searches the asset folder with it, while
 * LoadFile takes a file directly. The cache owns the results and hands out raw pointers. Loaders
 * report failure by throwing, which both calls turn into a logged error and a null pointer. The
 * table and the cache have separate mutexes, and neither is held while a loader runs, because a
 * material loads its texture through the same cache.
 */
#include "engine/core/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/render/RenderResources.h"

namespace ll {

// root starts as a JSON null rather than a null pointer, so LoadPrefab can assign through it.
// Constructor and destructor are defined here because unique_ptr needs the complete json type for
// both.
Prefab::Prefab() : root(std::make_unique<nlohmann::json>()) {}
Prefab::~Prefab() = default;

std::string Resource::name() const {
    // "ui/icons/star" gives "star"; a path without a slash is returned whole.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadFileText(const std::string& file) {
    // Binary mode keeps the bytes unchanged, which LoadFont relies on. An empty file gives an
    // empty string, not an error.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file + ": cannot be read");
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

namespace {

struct LoaderTable {
    std::mutex mutex;
    std::unordered_map<std::type_index, ResourceLoader> loaders;
};

std::unique_ptr<Resource> LoadText(const std::string& file, const std::string&, Engine&) {
    auto t = std::make_unique<TextAsset>();
    t->text = ReadFileText(file);
    return t;
}

std::unique_ptr<Resource> LoadPrefab(const std::string& file, const std::string&, Engine&) {
    auto p = std::make_unique<Prefab>();
    *p->root = ParseAssetJson(ReadFileText(file), file);
    return p;
}

std::unique_ptr<Resource> LoadAudio(const std::string& file, const std::string&, Engine&) {
    auto clip = std::make_unique<AudioClip>();
    std::string error;
    if (!AudioClip::Decode(file, *clip, error)) throw std::runtime_error(file + ": " + error);
    return clip;
}

// Reads the size from a PNG header; pixels are decoded by the video backend's loader.
std::unique_ptr<Resource> LoadTextureHeader(const std::string& file, const std::string&, Engine&) {
    auto tex = std::make_unique<Texture>();
    std::ifstream in(file, std::ios::binary);
    unsigned char header[24] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The 24 bytes cover the signature (8), the first chunk's length and type (8), then width and
    // height (4 each). A JPEG or a shorter file skips this block and keeps the size a new Texture
    // has, without an error.
    if (in.gcount() == 24 && std::equal(kPng, kPng + 8, header)) {
        auto be32 = [&](int at) {
            return int(header[at]) << 24 | int(header[at + 1]) << 16 | int(header[at + 2]) << 8 | int(header[at + 3]);
        };
        // Big-endian: the bytes 00 00 01 00 give 256.
        tex->width = be32(16);
        tex->height = be32(20);
    }
    return tex;
}

std::unique_ptr<Resource> LoadMaterial(const std::string& file, const std::string&, Engine& engine) {
    const Json doc = ParseAssetJson(ReadFileText(file), file);
    if (!doc.is_object()) throw AssetError(file, "", "a material is a JSON object");
    // Every material names both: one without would draw with whatever the defaults happen to be.
    for (const char* needed : {"shader", "color"})
        if (!doc.contains(needed)) throw AssetError(file, needed, "a material needs a shader and a color");
    auto m = std::make_unique<Material>();
    FieldContext ctx;
    ctx.engine = &engine;
    ctx.file = file;
    for (const auto& [key, value] : doc.items()) {
        ctx.field = key;
        if (key == "shader") FieldTraits<std::string>::Read(value, m->shader, ctx);
        else if (key == "color") FieldTraits<Color>::Read(value, m->color, ctx);
        else if (key == "mainTexture") {
            if (!value.is_null()) {
                if (!value.is_string()) ctx.Fail("expected a texture path");
                // Re-enters the cache while this material is still loading. The cache owns the
                // texture and the material borrows it; a texture that cannot be loaded leaves null
                // here instead of failing the material.
                m->mainTexture = static_cast<Texture*>(
                    engine.resources().Load(typeid(Texture), value.get<std::string>()));
            }
        } else if (key == "mainTextureScale") FieldTraits<Vec2>::Read(value, m->mainTextureScale, ctx);
        else if (key == "mainTextureOffset") FieldTraits<Vec2>::Read(value, m->mainTextureOffset, ctx);
        else ctx.Fail("unknown key");
    }
    return m;
}

std::unique_ptr<Resource> LoadFont(const std::string& file, const std::string&, Engine&) {
    auto f = std::make_unique<Font>();
    const std::string bytes = ReadFileText(file);
    f->data.assign(bytes.begin(), bytes.end());
    return f;
}

LoaderTable& Table() {
    static LoaderTable table;
    static std::once_flag filled;
    // The defaults go in before the table is first returned, so a loader given to SetLoaderKind
    // replaces a default and is not overwritten by it later.
    std::call_once(filled, [] {
        LoaderTable& t = table;
        t.loaders[typeid(TextAsset)] = {{".txt"}, LoadText};
        t.loaders[typeid(Prefab)] = {{".prefab.json"}, LoadPrefab};
        t.loaders[typeid(AudioClip)] = {{".ogg", ".wav"}, LoadAudio};
        // Locate tries extensions in this order, so icon.png is chosen over icon.jpg when both
        // exist.
        t.loaders[typeid(Texture)] = {{".png", ".jpg"}, LoadTextureHeader};
        t.loaders[typeid(Material)] = {{".material.json"}, LoadMaterial};
        t.loaders[typeid(Font)] = {{".ttf", ".otf"}, LoadFont};
    });
    return table;
}

}  // namespace

void Resources::SetLoaderKind(std::type_index kind, ResourceLoader loader) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    // Results already cached stay, including the null of a failed Load, so a path loaded earlier
    // does not see the new loader until Clear.
    t.loaders[kind] = std::move(loader);
}

const ResourceLoader* Resources::FindLoader(std::type_index kind) {
    auto& t = Table();
    std::lock_guard lock(t.mutex);
    auto it = t.loaders.find(kind);
    // The pointer is used after the lock is released; unordered_map keeps its elements in place
    // when other kinds are added.
    return it == t.loaders.end() ? nullptr : &it->second;
}

Resource* Resources::LoadKind(std::type_index kind, std::string_view path) {
    return Engine::Current().resources().Load(kind, path);
}

Resource* Resources::LoadFileKind(std::type_index kind, const std::filesystem::path& file) {
    return Engine::Current().resources().LoadFile(kind, file);
}

std::string ResourceCache::Locate(std::type_index kind, std::string_view path) const {
    const ResourceLoader* loader = Resources::FindLoader(kind);
    if (!loader || path.empty()) return {};
    // Asset paths never leave the asset folder.
    const std::filesystem::path rel(path);
    // Joining an absolute path with operator/ would discard assetDir_.
    if (rel.is_absolute()) return {};
    // Refused wherever it appears, even in "ui/../icon", which would resolve inside the folder.
    for (const auto& part : rel)
        if (part == "..") return {};
    for (const std::string& ext : loader->extensions) {
        // The extension is appended to the text, not swapped in, so "icons/v1.2" becomes
        // "icons/v1.2.png".
        const std::filesystem::path full = std::filesystem::path(assetDir_) / (std::string(path) + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(full, ec)) return full.string();
    }
    return {};
}

Resource* ResourceCache::Load(std::type_index kind, std::string_view path) {
    // The type is part of the key, so one path can be cached both as a texture and as a material.
    std::string key = std::string(kind.name()) + "|" + std::string(path);
    {
        std::lock_guard lock(mutex_);
        // A null entry counts as a hit: a path that was missing or failed is not searched for or
        // logged again until Clear.
        if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
    }
    std::unique_ptr<Resource> loaded;
    const std::string file = Locate(kind, path);
    if (!file.empty()) {
        const ResourceLoader* loader = Resources::FindLoader(kind);
        try {
            loaded = loader->load(file, std::string(path), engine_);
            loaded->path = std::string(path);
            loaded->file = file;
        } catch (const std::exception& e) {
            Debug::LogError(std::string("cannot load resource '") + std::string(path) + "': " + e.what());
            loaded.reset();
        }
    }
    std::lock_guard lock(mutex_);
    // If another thread stored this key meanwhile, emplace keeps its entry and this copy is
    // destroyed, so both callers get the same pointer.
    auto [it, inserted] = cache_.emplace(std::move(key), std::move(loaded));
    return it->second.get();
}

Resource* ResourceCache::LoadFile(std::type_index kind, const std::filesystem::path& file) {
    const ResourceLoader* loader = Resources::FindLoader(kind);
    if (!loader || file.empty()) return nullptr;
    const std::string ext = file.extension().string();
    // The match is exact, including case: ".PNG" is not ".png".
    if (std::find(loader->extensions.begin(), loader->extensions.end(), ext) == loader->extensions.end()) {
        Debug::LogError("cannot load '" + file.string() + "': its kind of resource is not read from '" + ext + "' files");
        return nullptr;
    }
    // Kept apart from asset paths, which are relative: a file's key is its absolute path.
    std::error_code ec;
    // Normalising lets "/a/../b.png" and "/b.png" share one entry.
    const std::filesystem::path full = std::filesystem::absolute(file, ec).lexically_normal();
    std::string key = std::string(kind.name()) + "|file:" + full.string();
    {
        std::lock_guard lock(mutex_);
        if (auto it = cache_.find(key); it != cache_.end() && it->second) return it->second.get();
    }
    if (!std::filesystem::is_regular_file(full, ec)) return nullptr;
    std::unique_ptr<Resource> loaded;
    try {
        loaded = loader->load(full.string(), "", engine_);
        loaded->path = full.string();
        loaded->file = full.string();
    } catch (const std::exception& e) {
        Debug::LogError("cannot load '" + full.string() + "': " + e.what());
        // Unlike Load, a failure leaves no entry, so the next call tries the file again.
        return nullptr;
    }
    std::lock_guard lock(mutex_);
    // Another thread may have loaded it meanwhile: the first one stays, so pointers handed out live.
    auto [it, inserted] = cache_.try_emplace(std::move(key), nullptr);
    // try_emplace was given a null value, so loaded is still intact here and moves in only if the
    // slot is empty.
    if (!it->second) it->second = std::move(loaded);
    return it->second.get();
}

// Destroys the cached resources, so pointers handed out earlier, including a material's
// mainTexture, must not be used afterwards. Remembered failures are dropped as well.
void ResourceCache::Clear() {
    std::lock_guard lock(mutex_);
    cache_.clear();
}

}  // namespace ll
