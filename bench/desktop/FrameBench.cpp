// Frames per second of a scene the size of the gameplay scene, and the time from the process's
// start to its first drawn frame, in a real window (1280 x 800 unless --size says otherwise).
//
// The scene is the game's own gameplay scene file with only the engine's drawing components kept
// (cameras, meshes with their materials, overlays, texts, particles), plus a row of letters on the
// road; the road drum turns every frame. Vsync is off so the figure is what the renderer can do.
// --screenshot writes the first frame as a PNG, to compare pictures across renderer changes.
//   ll_bench_desktop [--seconds S] [--size WxH] [--assets DIR] [--screenshot FILE]
#include <epoxy/gl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "engine/core/particles/ParticleEmitter.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/desktop/Desktop.h"
#include "engine/desktop/DesktopVideo.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Seconds since this process started (from the kernel's start time, so loading counts too).
double ProcessAge() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    for (int i = 3; i < 22 && rest >> field; ++i) {}
    unsigned long long startTicks = 0;
    rest >> startTicks;
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return uptime - static_cast<double>(startTicks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// Keeps the engine's drawing components of a scene object tree; drops game components.
void Filter(Json& object, const std::set<std::string>& keep) {
    if (object.contains("components")) {
        Json kept = Json::array();
        for (auto& c : object["components"])
            if (keep.count(c.value("type", ""))) kept.push_back(c);
        object["components"] = kept;
    }
    if (object.contains("children"))
        for (auto& child : object["children"]) Filter(child, keep);
}

// A folder that looks like the asset folder, with the bench scene added.
fs::path MakeAssets(const fs::path& assets, const Json& scene) {
    const fs::path dir = fs::temp_directory_path() / ("ll_bench_assets_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Scenes");
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.path().filename() != "Scenes") fs::create_directory_symlink(fs::absolute(entry.path()), dir / entry.path().filename());
    std::ofstream(dir / "Scenes" / "Bench.scene.json") << scene.dump();
    return dir;
}

struct Counts {
    size_t meshes = 0, triangles = 0, overlays = 0, texts = 0, cameras = 0, particles = 0;
};

Counts Count(ll::Engine& engine) {
    Counts c;
    for (auto* r : engine.FindObjectsOfType<ll::MeshRenderer>()) {
        const auto* f = r->GetComponent<ll::MeshFilter>();
        const ll::Mesh* m = f ? f->sharedMesh() : nullptr;
        if (!m) continue;
        ++c.meshes;
        for (const auto& s : m->subMeshes) c.triangles += s.indices.size() / 3;
    }
    c.overlays = engine.FindObjectsOfType<ll::GUITexture>().size();
    c.texts = engine.FindObjectsOfType<ll::GUIText>().size();
    for (auto* cam : engine.FindObjectsOfType<ll::Camera>()) c.cameras += cam->enabled() ? 1 : 0;
    for (auto* e : engine.FindObjectsOfType<ll::ParticleEmitter>()) c.particles += e->particleCount();
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    double seconds = 5;
    int width = 1280, height = 800;
    std::string assetDir = LL_BENCH_ASSET_DIR, screenshot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (a == "--assets" && i + 1 < argc) assetDir = argv[++i];
        else if (a == "--screenshot" && i + 1 < argc) screenshot = argv[++i];
        else {
            std::fprintf(stderr, "usage: ll_bench_desktop [--seconds S] [--size WxH] [--assets DIR] [--screenshot FILE]\n");
            return 2;
        }
    }
    std::string why;
    if (!ll::desktop::DisplayAvailable(&why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 3;
    }

    const auto t0 = Clock::now();
    Json scene;
    try {
        std::ifstream in(fs::path(assetDir) / "Scenes" / "Gameplay.scene.json");
        scene = Json::parse(in);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "ll_bench_desktop: cannot read the gameplay scene in %s: %s\n", assetDir.c_str(), e.what());
        return 1;
    }
    const std::set<std::string> keep{"Camera", "MeshFilter", "MeshRenderer", "GUITexture", "GUIText", "ParticleEmitter"};
    for (auto& o : scene["objects"]) Filter(o, keep);
    // Ten letters ahead of the car, in three lanes, as a word in play has.
    Json letters = Json::array();
    const char* word = "alphabetic";
    for (int i = 0; i < 10; ++i) {
        Json letter = {{"name", std::string("Letter") + word[i]},
                       {"transform", {{"position", {-0.35 + 0.35 * (i % 3), 3.3, 0.6 + 0.45 * i}}, {"scale", {0.3, 0.3, 0.3}}}},
                       {"components",
                        {{{"type", "MeshFilter"}, {"fields", {{"mesh", std::string("FBXs/Letter/letter01_") + word[i]}}}},
                         {{"type", "MeshRenderer"}, {"fields", {{"materials", {"Materials/Gameplay/Letter"}}}}}}}};
        letters.push_back(letter);
    }
    scene["objects"].push_back({{"name", "Letters"}, {"children", letters}});
    const fs::path assets = MakeAssets(assetDir, scene);

    ll::desktop::InstallLoaders();
    ll::desktop::DesktopOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.audio = false;
    auto backends = ll::desktop::CreateBackends(options);
    if (!backends.ok()) {
        std::fprintf(stderr, "ll_bench_desktop: %s\n", backends.error.c_str());
        fs::remove_all(assets);
        return 3;
    }
    auto* video = static_cast<ll::desktop::DesktopVideo*>(backends.video.get());
    const auto tWindow = Clock::now();
    ll::EngineConfig config;
    backends.MoveInto(config);
    config.assetDir = assets.string();
    ll::RegisterEngineComponents();
    ll::RegisterComponent<ll::ParticleEmitter>();
    ll::Engine engine(std::move(config));
    if (!engine.LoadSceneNow("Bench")) {
        std::fprintf(stderr, "ll_bench_desktop: the gameplay scene did not load (see the log)\n");
        fs::remove_all(assets);
        return 1;
    }
    const auto tScene = Clock::now();
    engine.Step();
    glFinish();
    const double firstFrameAge = ProcessAge();
    const auto tFirst = Clock::now();
    if (!screenshot.empty()) {
        std::string error;
        if (!video->SaveScreenshot(screenshot, error)) std::fprintf(stderr, "ll_bench_desktop: %s\n", error.c_str());
    }

    ll::GameObject* drum = engine.Find("Scene");
    int64_t frames = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    while (elapsed < seconds && !engine.quitRequested()) {
        if (drum) drum->transform().Rotate(ll::Vec3(1, 0, 0), 20.0f * engine.deltaTime());
        engine.Step();
        ++frames;
        elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    }
    glFinish();
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const Counts counts = Count(engine);
    const double fps = static_cast<double>(frames) / elapsed;
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };

    std::printf("renderer: %s, %s; window %dx%d; %u hardware threads\n", glGetString(GL_RENDERER), glGetString(GL_VERSION),
                engine.screen().width, engine.screen().height, std::thread::hardware_concurrency());
    std::printf("scene: %zu meshes (%zu triangles), %zu overlays, %zu texts, %zu cameras, %zu particles; %zu draw calls a frame\n",
                counts.meshes, counts.triangles, counts.overlays, counts.texts, counts.cameras, counts.particles,
                video->renderer().drawCalls());
    std::printf("start-up: window and GL %.0f ms, scene load %.0f ms, first frame %.0f ms\n", ms(t0, tWindow),
                ms(tWindow, tScene), ms(tScene, tFirst));
    std::printf("\n%-40s %12s   %s\n", "figure", "measured", "aim");
    std::printf("%-40s %10.1f fps   >= 60 fps  %s\n", "frames per second (gameplay scene)", fps, fps >= 60 ? "met" : "MISSED");
    std::printf("%-40s %10.3f s     < 0.5 s    %s\n", "process start to first drawn frame", firstFrameAge,
                firstFrameAge < 0.5 ? "met" : "MISSED");
    fs::remove_all(assets);
    return 0;
}
