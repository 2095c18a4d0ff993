#pragma once
// Resources by asset path without extension, cached per engine; nullptr when nothing matches.
//   auto* clip = ll::Resources::Load<ll::AudioClip>("Voice/a");   // assets/Voice/a.ogg or .wav
// Each resource kind has a loader (extensions in lookup order + a load function); backends may
// replace a loader (for instance to decode pixels), see SetLoader.
// Files made at run time outside the asset folder (a clip or picture written to a cache) load by
// their full path through the same loaders:
//   auto* card = ll::Resources::LoadFile<ll::Texture>("/home/me/.cache/game/cards/cat.png");
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace ll {

class Engine;

class Resource {
public:
    virtual ~Resource() = default;
    // Asset path without extension, e.g. "Voice/a"; the full file path for a resource loaded by
    // LoadFile; empty for resources made at run time.
    std::string path;
    // File it was read from.
    std::string file;
    std::string name() const;  // last path component
};

class TextAsset : public Resource {
public:
    std::string text;
};

// An object template: the parsed object tree of a prefab file (same shape as a scene object).
class Prefab : public Resource {
public:
    Prefab();
    ~Prefab() override;
    std::unique_ptr<nlohmann::json> root;  // never null
};

struct ResourceLoader {
    std::vector<std::string> extensions;  // with the dot, in lookup order
    // Reads `file` (which exists); throws AssetError or std::exception when the file is broken.
    std::function<std::unique_ptr<Resource>(const std::string& file, const std::string& assetPath, Engine&)> load;
};

class ResourceCache {
public:
    explicit ResourceCache(Engine& engine, std::string assetDir) : engine_(engine), assetDir_(std::move(assetDir)) {}
    Resource* Load(std::type_index kind, std::string_view path);
    // Full path of the first file that matches, or empty.
    std::string Locate(std::type_index kind, std::string_view path) const;
    // A file anywhere on disk, read by the loader of `kind` when its extension is one of the
    // loader's. Only a resource that loaded is cached: a file that is missing or broken now gives
    // none (with one log line when broken) and is tried again on the next call, since files made
    // at run time may appear later.
    Resource* LoadFile(std::type_index kind, const std::filesystem::path& file);
    const std::string& assetDir() const { return assetDir_; }
    void Clear();

private:
    Engine& engine_;
    std::string assetDir_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::unique_ptr<Resource>> cache_;  // kind name + path; null = missing
};

class Resources {
public:
    template <class T>
    static T* Load(std::string_view path) {
        return static_cast<T*>(LoadKind(typeid(T), path));
    }
    static Resource* LoadKind(std::type_index kind, std::string_view path);
    template <class T>
    static T* LoadFile(const std::filesystem::path& file) {
        return static_cast<T*>(LoadFileKind(typeid(T), file));
    }
    static Resource* LoadFileKind(std::type_index kind, const std::filesystem::path& file);

    template <class T>
    static void SetLoader(ResourceLoader loader) {
        SetLoaderKind(typeid(T), std::move(loader));
    }
    static void SetLoaderKind(std::type_index kind, ResourceLoader loader);
    static const ResourceLoader* FindLoader(std::type_index kind);
};

// Reads a whole file; throws std::runtime_error naming the file when it cannot be read.
std::string ReadFileText(const std::string& file);

}  // namespace ll
