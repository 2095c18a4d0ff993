// Frame times of the gameplay scene, and the time from the process's start to its first drawn
// frame, in a real window (1280 x 800 unless --size says otherwise).
//
// By default the scene is the game's own gameplay scene file with only the engine's drawing
// components kept (cameras, meshes with their materials, occluders, overlays, texts, particles), plus a row of
// letters on the road and the instruction pictures always shown; the road drum turns every frame.
// With --game it is the game itself: the gameplay scene of mode 0, level 1 with every component,
// the bot steering; --game SCENE opens another of the game's scenes the same way (Title, Garage,
// LevelSelection...), to time or picture it. Vsync is off so the figures are what the renderer can do. Besides the wall
// time between frames (p50, p95) it prints the CPU time a frame takes over all threads (the software rasteriser's
// included), which stays steady on a machine shared with other work. The game runs on the virtual clock, a sixtieth of a
// second a frame, so every run draws the same frames: --screenshot writes the frame at game time --at (default the first)
// as a PNG, to compare pictures across renderer changes.
// --record (with --game) plays as a child whose learning record is kept, in a fresh preference file, as the game
// does; without it the same child store is used with no record, so the two runs side by side show what recording costs
// a frame.
// --frames N draws N frames instead of running for a time, the same work on any machine (for counting
// instructions under a profiler while other work loads the machine).
//   ll_bench_desktop [--game [SCENE] [--record]] [--seconds S | --frames N] [--size WxH] [--assets DIR] [--screenshot
//   FILE [--at S]]
//                   [--frame-times FILE]   (each frame's game time, wall ms, draw calls, backdrop copies, the
//                   rows they wrote, the blended draws held to where their pictures show and the mesh draws
//                   left out behind an occluder, tab-separated)
#include <epoxy/gl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "children/ChildPrefs.h"
#include "engine/core/Engine.h"
#include "engine/core/Registration.h"
#include "engine/core/particles/ParticleEmitter.h"
#include "engine/core/render/RenderComponents.h"
#include "engine/desktop/Desktop.h"
#include "engine/desktop/DesktopVideo.h"
#include "engine/prefs/SqlitePrefsStore.h"
#include "gameplay/GameManagerController.h"
#include "gameplay/Gameplay.h"
#include "screens/GameComponents.h"
#include "screens/Screens.h"
#include "shell/GlobalManager.h"
#include "shell/ShellComponents.h"
#include "touchkit/TouchKit.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Clock = std::chrono::steady_clock;

// Keeps the engine's drawing components of a scene object tree; drops game components. A prefab
// instance is replaced by the prefab's own tree (its name and transform kept, field overrides
// dropped with the game components they mostly set), so what it draws stays.
void Filter(Json& object, const std::set<std::string>& keep, const fs::path& assetDir) {
    if (object.contains("prefab")) {
        std::ifstream in(assetDir / (object["prefab"].get<std::string>() + ".prefab.json"));
        Json prefab = Json::parse(in);
        for (const char* key : {"name", "transform"})
            if (object.contains(key)) prefab[key] = object[key];
        object = std::move(prefab);
    }
    if (object.contains("components")) {
        Json kept = Json::array();
        for (auto& c : object["components"])
            if (keep.count(c.value("type", ""))) kept.push_back(c);
        object["components"] = kept;
    }
    if (object.contains("children"))
        for (auto& child : object["children"]) Filter(child, keep, assetDir);
}

// A folder that looks like the asset folder, with the bench scene added.
fs::path MakeAssets(const fs::path& assets, const Json& scene) {
    const fs::path dir = fs::temp_directory_path() / ("ll_bench_assets_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "Scenes");
    for (const auto& entry : fs::directory_iterator(assets))
        if (entry.path().filename() != "Scenes")
            fs::create_directory_symlink(fs::absolute(entry.path()), dir / entry.path().filename());
    std::ofstream(dir / "Scenes" / "Bench.scene.json") << scene.dump();
    return dir;
}

struct Counts {
    size_t meshes = 0, triangles = 0, overlays = 0, texts = 0, cameras = 0, particles = 0;
};

class ProblemsToStderr final : public ll::LogSink {
public:
    void Write(ll::LogLevel level, std::string_view line) override {
        if (level != ll::LogLevel::Info) std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
    }
};

// CPU seconds this process has used, every thread included.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The q-quantile (0..1) of `samples`, nearest rank.
double Quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(samples.size())));
    const size_t i = std::min(samples.size() - 1, rank > 0 ? rank - 1 : 0);
    std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(i), samples.end());
    return samples[i];
}

// The drawing-only copy of the gameplay scene, as a scene file's JSON.
Json BenchScene(const fs::path& assetDir) {
    std::ifstream in(assetDir / "Scenes" / "Gameplay.scene.json");
    Json scene = Json::parse(in);
    const std::set<std::string> keep{"Camera",     "MeshFilter", "MeshRenderer",   "CylinderOccluder",
                                     "GUITexture", "GUIText",    "ParticleEmitter"};
    for (auto& o : scene["objects"]) Filter(o, keep, assetDir);
    // Ten letters ahead of the car, in three lanes, as a word in play has.
    Json letters = Json::array();
    const char* word = "alphabetic";
    for (int i = 0; i < 10; ++i) {
        Json letter = {
            {"name", std::string("Letter") + word[i]},
            {"transform", {{"position", {-0.35 + 0.35 * (i % 3), 3.3, 0.6 + 0.45 * i}}, {"scale", {0.3, 0.3, 0.3}}}},
            {"components",
             {{{"type", "MeshFilter"}, {"fields", {{"mesh", std::string("FBXs/Letter/letter01_") + word[i]}}}},
              {{"type", "MeshRenderer"}, {"fields", {{"materials", {"Materials/Gameplay/Letter"}}}}}}}};
        letters.push_back(letter);
    }
    scene["objects"].push_back({{"name", "Letters"}, {"children", letters}});
    return scene;
}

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
    long frames = -1;  // none: run for `seconds`
    int width = 1280, height = 800;
    bool game = false, record = false;
    std::string gameScene = "Gameplay";
    double shotAt = 0;
    std::string assetDir = LL_BENCH_ASSET_DIR, screenshot, frameTimes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--seconds" && i + 1 < argc) seconds = std::atof(argv[++i]);
        else if (a == "--frames" && i + 1 < argc) frames = std::atol(argv[++i]);
        else if (a == "--size" && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &width, &height);
        else if (a == "--assets" && i + 1 < argc) assetDir = argv[++i];
        else if (a == "--screenshot" && i + 1 < argc) screenshot = argv[++i];
        else if (a == "--at" && i + 1 < argc) shotAt = std::atof(argv[++i]);
        else if (a == "--frame-times" && i + 1 < argc) frameTimes = argv[++i];
        else if (a == "--record") record = true;
        else if (a == "--game") {
            game = true;
            if (i + 1 < argc && argv[i + 1][0] != '-') gameScene = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: ll_bench_desktop [--game [SCENE] [--record]] [--seconds S | --frames N] [--size WxH] "
                         "[--assets DIR] "
                         "[--screenshot FILE [--at S]] [--frame-times FILE]\n");
            return 2;
        }
    }
    // Warnings and errors reach stderr (a scene that does not load says why); the game's chatter does not.
    ll::Debug::AddSink(std::make_shared<ProblemsToStderr>());
    std::string why;
    if (!ll::desktop::DisplayAvailable(&why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 3;
    }

    const auto t0 = Clock::now();
    fs::path assets = assetDir;
    if (!game) {
        try {
            assets = MakeAssets(assetDir, BenchScene(assetDir));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "ll_bench_desktop: cannot read the gameplay scene in %s: %s\n", assetDir.c_str(),
                         e.what());
            return 1;
        }
    }
    // The game's preference file and its children, in a folder of the run's own.
    const fs::path prefsDir = fs::temp_directory_path() / ("ll-bench-desktop-" + std::to_string(::getpid()));
    const std::string prefsPath = (prefsDir / "prefs.sqlite").string();
    auto cleanUp = [&] {
        if (!game) fs::remove_all(assets);
        fs::remove_all(prefsDir);
    };

    ll::desktop::InstallLoaders();
    ll::desktop::DesktopOptions options;
    options.width = width;
    options.height = height;
    options.vsync = false;
    options.audio = false;
    auto backends = ll::desktop::CreateBackends(options);
    if (!backends.ok()) {
        std::fprintf(stderr, "ll_bench_desktop: %s\n", backends.error.c_str());
        cleanUp();
        return 3;
    }
    auto* video = static_cast<ll::desktop::DesktopVideo*>(backends.video.get());
    const auto tWindow = Clock::now();
    ll::EngineConfig config;
    backends.MoveInto(config);
    config.realClock = false;
    config.fixedStep = 1.0f / 60;
    config.assetDir = assets.string();
    letterlanes::children::ChildPrefsStore* childPrefs = nullptr;
    if (game) {
        fs::create_directories(prefsDir);
        auto store = std::make_unique<letterlanes::children::ChildPrefsStore>(
            ll::SqlitePrefsStore::Open(prefsPath), letterlanes::children::ChildStore::Open(prefsPath));
        store->SelectOrAdd("Bench");
        if (record) store->UseRecord(letterlanes::children::LearningRecord::Open(prefsPath));
        childPrefs = store.get();
        config.prefs = std::move(store);
    }
    ll::RegisterEngineComponents();
    ll::RegisterComponent<ll::ParticleEmitter>();
    if (game) {
        letterlanes::RegisterGameComponents();
        letterlanes::SetGameplayAutoplay(true);
    }
    ll::Engine engine(std::move(config));
    if (game) {
        letterlanes::GlobalManager::Main().currentGameMode = letterlanes::GameMode::First;
        letterlanes::GlobalManager::Main().currentLevel = 0;
    }
    if (!engine.LoadSceneNow(game ? gameScene : "Bench")) {
        std::fprintf(stderr, "ll_bench_desktop: the scene did not load (see the log)\n");
        cleanUp();
        return 1;
    }
    const auto tScene = Clock::now();
    engine.Step();
    glFinish();
    const double firstFrameAge = ll::desktop::ProcessAgeSeconds();
    const auto tFirst = Clock::now();
    auto shoot = [&] {
        if (screenshot.empty() || engine.time() + 1e-9 < shotAt) return;
        std::string error;
        if (!video->SaveScreenshot(screenshot, error)) std::fprintf(stderr, "ll_bench_desktop: %s\n", error.c_str());
        screenshot.clear();
    };
    shoot();

    ll::GameObject* drum = game ? nullptr : engine.Find("Scene");
    std::vector<double> frameMs;
    struct FrameNote {
        double gameTime;
        size_t drawCalls, backdropCopies, backdropRows, trimmedDraws, occludedDraws;
    };
    std::vector<FrameNote> notes;
    // The frames in which a word ended, when a word's letters go to the record.
    std::vector<double> wordEndMs;
    int lastWord = -1;
    const auto start = Clock::now();
    const double cpuStart = CpuSeconds();
    auto last = start;
    double elapsed = 0;
    auto more = [&] { return frames >= 0 ? static_cast<long>(frameMs.size()) < frames : elapsed < seconds; };
    while ((more() || !screenshot.empty()) && !engine.quitRequested()) {
        if (drum) drum->transform().Rotate(ll::Vec3(1, 0, 0), 20.0f * engine.deltaTime());
        engine.Step();
        const auto now = Clock::now();
        frameMs.push_back(std::chrono::duration<double, std::milli>(now - last).count());
        if (game)
            if (auto* director = engine.FindObjectOfType<letterlanes::GameManagerController>()) {
                if (director->_nCurrentWordIndex != lastWord && lastWord >= 0) wordEndMs.push_back(frameMs.back());
                lastWord = director->_nCurrentWordIndex;
            }
        if (!frameTimes.empty())
            notes.push_back({engine.time(), video->renderer().drawCalls(), video->renderer().backdropCopies(),
                             video->renderer().backdropRows(), video->renderer().trimmedDraws(),
                             video->renderer().occludedDraws()});
        shoot();
        last = Clock::now();
        elapsed = std::chrono::duration<double>(last - start).count();
    }
    glFinish();
    const double cpuMs = (CpuSeconds() - cpuStart) * 1000.0 / static_cast<double>(std::max<size_t>(1, frameMs.size()));
    elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    const Counts counts = Count(engine);
    const double fps = static_cast<double>(frameMs.size()) / elapsed;
    const double p50 = Quantile(frameMs, 0.5), p95 = Quantile(frameMs, 0.95);
    auto ms = [](auto a, auto b) { return std::chrono::duration<double, std::milli>(b - a).count(); };
    std::string what = game ? "(letterlanes " + gameScene + ")" : "(gameplay scene)";
    size_t recorded = 0;
    if (childPrefs && childPrefs->record()) {
        childPrefs->record()->Drain();
        std::vector<letterlanes::children::LetterEvent> rows;
        std::string error;
        if (letterlanes::children::LearningRecord::Read(prefsPath, childPrefs->currentSlot(), rows, error))
            recorded = rows.size();
        what += " recording";
    }

    std::printf("renderer: %s, %s; window %dx%d; %u hardware threads\n", glGetString(GL_RENDERER),
                glGetString(GL_VERSION), engine.screen().width, engine.screen().height,
                std::thread::hardware_concurrency());
    std::printf(
        "scene: %zu meshes (%zu triangles), %zu overlays, %zu texts, %zu cameras, %zu particles; %zu draw calls a "
        "frame\n",
        counts.meshes, counts.triangles, counts.overlays, counts.texts, counts.cameras, counts.particles,
        video->renderer().drawCalls());
    std::printf(
        "start-up: window and GL %.0f ms, scene load %.0f ms, first frame %.0f ms; %zu frames in %.1f s (%.1f fps)\n",
        ms(t0, tWindow), ms(tWindow, tScene), ms(tScene, tFirst), frameMs.size(), elapsed, fps);
    std::printf("\n%-48s %10s   %s\n", "figure", "measured", "aim");
    std::printf("%-48s %7.1f ms\n", ("frame time p50 " + what).c_str(), p50);
    std::printf("%-48s %7.1f ms   <= 12 ms   %s\n", ("frame time p95 " + what).c_str(), p95,
                p95 <= 12 ? "met" : "MISSED");
    std::printf("%-48s %7.1f ms   (all threads; steady under load)\n", "CPU time a frame", cpuMs);
    if (record) std::printf("%-48s %7zu\n", "letters recorded", recorded);
    if (!wordEndMs.empty())
        std::printf("%-48s %7.1f ms   (%zu frames; max %.1f ms)\n", ("frame time p50 at a word end " + what).c_str(),
                    Quantile(wordEndMs, 0.5), wordEndMs.size(), *std::max_element(wordEndMs.begin(), wordEndMs.end()));
    if (!game)
        std::printf("%-48s %7.3f s    <= 0.5 s   %s\n", "bench start to first drawn frame", firstFrameAge,
                    firstFrameAge <= 0.5 ? "met" : "MISSED");
    if (!frameTimes.empty()) {
        std::ofstream out(frameTimes);
        out << "game_time_s\tframe_ms\tdraw_calls\tbackdrop_copies\tbackdrop_rows\ttrimmed_draws\toccluded_draws\n";
        for (size_t i = 0; i < notes.size(); ++i)
            out << notes[i].gameTime << '\t' << frameMs[i] << '\t' << notes[i].drawCalls << '\t'
                << notes[i].backdropCopies << '\t' << notes[i].backdropRows << '\t' << notes[i].trimmedDraws << '\t'
                << notes[i].occludedDraws << '\n';
        if (!out) std::fprintf(stderr, "ll_bench_desktop: cannot write %s\n", frameTimes.c_str());
    }
    cleanUp();
    return 0;
}
